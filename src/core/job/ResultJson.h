#pragma once

#include "core/detect/Threshold.h"
#include "core/job/ResultsCsv.h"

#include <QJsonObject>
#include <QString>

namespace arealyx {

// The JSON objects of one file's result, shared by arealyx-cli's JSON and the Python module, so
// the two give the same keys and the same numbers.

// The names the outputs give the measure and the side of a threshold: "luma" or "darkest
// channel", "darker" or "lighter".
QString ThresholdMeasureName(InkMeasure measure);
QString ObjectToneName(ObjectTone tone);

// What info says about a file: its size, depth, resolutions and, for a PDF, its page.
QJsonObject InfoJson(const QString& file, const MeasureJobResult& result);

// A measured file's object without its figures: the totals, what finding did, the units, the
// polygons.
QJsonObject MeasureFileJson(const QString& file, const MeasureJobResult& result);

// One figure's row, its columns as FigureColumns names them.
QJsonObject FigureJson(const NumberedFigure& numbered, const Figure& figure);

// The measured file's whole object: with perFigure, a `figures` array of the figures of at least
// minArea (in the unit squared) among its keys.
QJsonObject MeasureJson(const QString& file, const MeasureJobResult& result, bool perFigure,
                        double minArea = 0);

} // namespace arealyx
