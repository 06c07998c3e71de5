#pragma once

#include "core/Color.h"
#include "core/draw/FigureEdges.h"
#include "core/job/MeasureResult.h"
#include "core/measure/Polygon.h"
#include "core/photo/PhotoReference.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

namespace arealyx {

// A figure's number and where it is written: its centroid, as the view and the rows name it.
struct NumberedCentre {
    int number = 0;
    QPointF centre;
};

// What a picture of the outlines shows over the picture as measured.
struct OverlayContent {
    Color fillColor = kLime; // the measured pixels: every edge of their regions is outlined
    QList<NumberedCentre> numbers;
    QList<PlacedPolygon> polygons; // outlined, cut-outs dashed
    ReferenceOutline reference;    // circled
    QString caption;               // one line along the bottom
};

// The outlines' width and the numbers' height in pixels, growing with the picture so both still
// read when it is scaled down to a screen (about a thousand pixels for the longer side).
int OverlayLineWidth(QSize size);
int OverlayTextPixels(QSize size);

// Draws the content on `picture` (Format_RGB32) in place, at its own size. Text needs a
// QGuiApplication (its fonts); the rest needs none.
void DrawOverlay(QImage& picture, const OverlayContent& content);

// The figures whose area is at least minArea (in the unit squared), numbered as their rows are.
QList<NumberedCentre> NumberedCentres(const MeasureJobResult& result, double minArea);

// The caption's line: the file, the resolution and its source, the unit, the figures found and
// the threshold of finding them (or that the fill colour was measured), in the language.
QString OverlayCaption(const QString& file, const MeasureJobResult& result, int figures,
                       const QString& langCode);

// The whole picture of one measured file: its figures (at least minArea) numbered, its
// polygons, its reference and its caption, over result.picture, which it takes.
QImage OverlayOfResult(MeasureJobResult& result, const QString& file,
                       const QList<PlacedPolygon>& polygons, Color fillColor, double minArea,
                       const QString& langCode);

} // namespace arealyx
