#pragma once

#include "core/measure/MeasureJob.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace arealyx {

// The measurement's rows as comma-separated values, shared by arealyx-cli and the Results
// window so the two files can never differ. Numbers use '.' whatever the locale, at full
// precision.

// The label of a unit index: "cm", "mm" or "in".
QString UnitName(int unitIndex);

// The shortest text that reads back as exactly the same double, in the C locale.
QString ExactNumber(double value);

// A field quoted when it holds a comma, a quote or a line break.
QString CsvField(const QString& text);

// A figure with its number in reading order (from 1) and its results in the result's unit.
struct NumberedFigure {
    int number = 0;
    FigureResults values;
};

// The analysed figures whose area is at least minArea (in the unit squared); none when the
// figures were not analysed.
QList<NumberedFigure> FiguresAtLeast(const MeasureJobResult& result, double minArea);

// The total contour perimeter in the result's unit; 0 when the figures were not analysed.
double ContourPerimeterOf(const MeasureJobResult& result);

// The header line of the calculation rows, and with perFigure the one of the figure rows.
QByteArray MeasureCsvHeader(bool perFigure);

// One calculation: its row, then with perFigure a row for each figure of at least minArea.
QByteArray MeasureCsvRecord(const QString& file, const MeasureJobResult& result, bool perFigure,
                            double minArea = 0);

// Replaces the file at path with content in one step. Throws UserError naming the file and the
// reason when it cannot be written; a file already there is then left as it was.
void SaveTextFile(const QString& path, const QByteArray& content);

} // namespace arealyx
