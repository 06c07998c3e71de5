#pragma once

#include "core/job/MeasureJob.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace arealyx {

// The measurement's rows as comma-separated values, shared by arealyx-cli and the Results
// window so the two files can never differ. Numbers use '.' whatever the locale, at full
// precision.

// The label of a unit index: "cm", "mm" or "in".
QString UnitName(int unitIndex);

// The shortest text that reads back as exactly the same double, in the C locale.
QString ExactNumber(double value);

// A text cell of every CSV the program writes: one starting with =, +, -, @, a tab or a carriage
// return gets a leading ' so a spreadsheet shows it as text instead of running it as a formula;
// quoted when it holds a comma, a quote or a line break. Numbers never pass through it.
QString CsvField(const QString& text);

// A figure with its number in reading order (from 1) and its results in the result's unit.
struct NumberedFigure {
    int number = 0;
    FigureResults values;
};

// The analysed figures whose area is at least minArea (in the unit squared); none when the
// figures were not analysed.
QList<NumberedFigure> FiguresAtLeast(const MeasureJobResult& result, double minArea);

// The same figures handed to `shown` one at a time, in order, with their records: a picture of
// millions of figures is written without a second list of them.
void ForEachFigureAtLeast(const MeasureJobResult& result, double minArea,
                          const std::function<void(const NumberedFigure&, const Figure&)>& shown);

// The total contour perimeter in the result's unit; 0 when the figures were not analysed.
double ContourPerimeterOf(const MeasureJobResult& result);

// The name scripts see for where a resolution came from ("EXIF", "PNG pHYs", "default", ...).
QString ResolutionSourceName(ResolutionSource source);

// The per-figure table has one row per figure: first the columns of its calculation, then the
// figure's own. Both lists are read by the command line's CSV and JSON and by the Results
// window's CSV, so a column added here reaches every output.
const QList<const char*>& CalculationColumns(); // file, dpi_x, dpi_y, unit, source

// A figure column: its name and the figure's value (a number, or a bool for a yes/no column).
struct FigureColumn {
    const char* name;
    QJsonValue (*value)(const Figure& figure, const NumberedFigure& numbered);
};
const std::vector<FigureColumn>& FigureColumns();

// The header line: without perFigure the calculation rows' (one row per calculation with the
// window's four fields), with perFigure the per-figure table's. With realUnits two columns
// follow, area_unit and map_scale (the N of 1:N); with polygons one more, polygon: empty on a
// calculation's or a figure's row, the polygon's number on each polygon's row.
QByteArray MeasureCsvHeader(bool perFigure, bool realUnits = false, bool polygons = false);

// One calculation: without perFigure its row, then a row for each polygon region; with perFigure
// a row for each figure of at least minArea, or a single row with empty figure columns when none
// is left, so no file disappears. The extra columns follow the result's units and polygons.
QByteArray MeasureCsvRecord(const QString& file, const MeasureJobResult& result, bool perFigure,
                            double minArea = 0);
// The same rows handed to `write` one row at a time as they are made.
void WriteMeasureCsvRecord(const QString& file, const MeasureJobResult& result, bool perFigure,
                           double minArea, const std::function<void(const QByteArray&)>& write);

// The per-figure table's rows of the result's polygon regions, to follow its figures' rows in a
// table whose header has the polygon column: the figure columns empty but area, perimeter,
// height and width, holes (the region's cut-outs) and hole_area (their area, from cutOutAreas,
// one per region); then the unit columns and the polygon's number.
QByteArray PolygonFigureCsvRows(const QString& file, const MeasureJobResult& result,
                                const QList<double>& cutOutAreas);

// Replaces the file at path with content in one step. Throws UserError naming the file and the
// reason when it cannot be written; a file already there is then left as it was.
void SaveTextFile(const QString& path, const QByteArray& content);

} // namespace arealyx
