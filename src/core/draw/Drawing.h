#pragma once

#include "core/Color.h"

#include <QImage>
#include <QPainterPath>
#include <QPoint>

namespace arealyx {

// The point a drawing tool draws at: the crosshair centre of its cursor, in image pixels.
QPoint DrawnPoint(QPoint displayed, double zoomFactor);

// The outlines of the three figures between a drag's start and end point, in image pixels. A
// figure whose end is its start is empty: a line to its own start point sets no pixel.
QPainterPath LinePath(QPoint start, QPoint end);
// Move to the start, then along the four sides back to it.
QPainterPath RectanglePath(QPoint start, QPoint end);
// The ellipse inscribed in the box with these two corners, in either order.
QPainterPath EllipsePath(QPoint start, QPoint end);

struct DrawingPen {
    Color color = kBlack;
    int width = 0; // image pixels; 0 and 1 both draw one-pixel lines
};

enum class PenMode {
    Copy,   // the pen colour replaces the pixels
    NotXor, // each pixel becomes NOT (pen XOR pixel): stroking the same path twice restores it
};

// Strokes the outline of `path` (never its inside) on an Format_RGB32 picture, clipped to it.
void StrokePath(QImage& picture, const QPainterPath& path, DrawingPen pen, PenMode mode);

// The figure tools' strokes between a drag's start and end point. The line is drawn as a "line to"
// draws it: a one-pixel line leaves out its end pixel (a wider one ends in the pen's round cap).
// The rectangle and the ellipse are closed, so every pixel of their outline is drawn.
void StrokeLine(QImage& picture, QPoint start, QPoint end, DrawingPen pen, PenMode mode);
void StrokeRectangle(QImage& picture, QPoint start, QPoint end, DrawingPen pen, PenMode mode);
void StrokeEllipse(QImage& picture, QPoint start, QPoint end, DrawingPen pen, PenMode mode);

// The freehand pen: a dot of the pen's width at `point`, and a segment between two points.
void StrokeDot(QImage& picture, QPoint point, DrawingPen pen);
void StrokeSegment(QImage& picture, QPoint from, QPoint to, DrawingPen pen);

} // namespace arealyx
