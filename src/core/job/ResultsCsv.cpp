/*
 * Turns one file's measurement result into comma-separated text, and supplies the column tables
 * and names that go with it. FigureColumns drives the per-figure header, the figure rows and the
 * polygon rows, so its order is the order of the cells in all three. ForEachFigureAtLeast numbers
 * and filters the figures, and WriteMeasureCsvRecord builds rows from what it hands over. The
 * header takes its optional columns from flags while the rows look at the result itself, so a
 * caller has to pass a realUnits flag that agrees with whether the result has units.
 */
#include "core/job/ResultsCsv.h"

#include "core/image/FileMessages.h"

#include <QLocale>
#include <QStringList>

namespace arealyx {

namespace {

// Joins without quoting, so free text must have gone through CsvField first. An empty string keeps
// its place: "a", "" and "b" give "a,,b" and a line feed.
QByteArray Line(const QStringList& fields)
{
    return (fields.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
}

} // namespace

// An index other than millimetres or inches reads as centimetres, unknown ones included.
QString UnitName(int unitIndex)
{
    switch (unitIndex) {
    case kUnitMillimetres:
        return QStringLiteral("mm");
    case kUnitInches:
        return QStringLiteral("in");
    default:
        return QStringLiteral("cm");
    }
}

QString ExactNumber(double value)
{
    // QString::number ignores the user's locale, so a decimal comma can't split a cell in two. The
    // 'g' format may use an exponent, as in 1e+20.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString CsvField(const QString& text)
{
    // Quotes do not stop a spreadsheet from running "=1+1.png" as a formula; a leading ' does.
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    QString cell = text;
    // Done before the quoting below so that the ' ends up inside the quotes: =a,b becomes "'=a,b".
    // Put on afterwards, it would stand before the opening quote and break the cell.
    if (!cell.isEmpty() && kFormulaStarts.contains(cell.front())) cell.prepend(QLatin1Char('\''));
    if (!cell.contains(QLatin1Char(',')) && !cell.contains(QLatin1Char('"')) &&
        !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')))
        return cell;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too: a"b becomes "a""b".
    cell.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

QList<NumberedFigure> FiguresAtLeast(const MeasureJobResult& r, double minArea)
{
    QList<NumberedFigure> shown;
    // Each numbered figure is copied into the list, since the one handed over lives only for the
    // call.
    ForEachFigureAtLeast(r, minArea,
                         [&](const NumberedFigure& numbered, const Figure&) { shown << numbered; });
    return shown;
}

void ForEachFigureAtLeast(const MeasureJobResult& r, double minArea,
                          const std::function<void(const NumberedFigure&, const Figure&)>& shown)
{
    // Without an analysis the callback never runs, which WriteMeasureCsvRecord answers with a
    // single row of empty figure cells.
    if (!r.figuresAnalyzed) return;
    int number = 0;
    for (const Figure& f : r.figures.Figures) {
        // Counted before the filter, so a figure keeps its number whatever minArea is. If the
        // second of three is too small, the numbers given are 1 and 3.
        ++number;
        const FigureResults v = FigureResultsOf(r, f);
        // The area compared is already converted to the result's unit, and one equal to minArea is
        // kept.
        if (v.AreaValue >= minArea) shown({number, v}, f);
    }
}

double ContourPerimeterOf(const MeasureJobResult& r)
{
    // The calculation's row therefore shows 0 here, not an empty cell, when the figures were not
    // analysed.
    if (!r.figuresAnalyzed) return 0;
    return r.Scale().ContourPerimeter(r.figures);
}

QString ResolutionSourceName(ResolutionSource source)
{
    switch (source) {
    case ResolutionSource::BmpHeader:
        return QStringLiteral("BMP header");
    case ResolutionSource::JfifDensity:
        return QStringLiteral("JFIF density");
    case ResolutionSource::Exif:
        return QStringLiteral("EXIF");
    case ResolutionSource::Scanner:
        return QStringLiteral("scanner");
    case ResolutionSource::CalibrationBar:
        return QStringLiteral("calibration bar");
    case ResolutionSource::SpinButtons:
        return QStringLiteral("spin buttons");
    case ResolutionSource::KnownLength:
        return QStringLiteral("known length");
    case ResolutionSource::PngPhys:
        return QStringLiteral("PNG pHYs");
    case ResolutionSource::TiffTags:
        return QStringLiteral("TIFF tags");
    case ResolutionSource::PdfPage:
        return QStringLiteral("PDF page");
    case ResolutionSource::ReferenceMarks:
        return QStringLiteral("reference marks");
    case ResolutionSource::ReferenceSquare:
        return QStringLiteral("reference square");
    case ResolutionSource::Default:
        break;
    }
    // Reached by Default through its break, and by a value that has no case above.
    return QStringLiteral("default");
}

const QList<const char*>& CalculationColumns()
{
    // WriteMeasureCsvRecord and PolygonFigureCsvRows write these cells by hand in this order, so a
    // change here needs the same change in both.
    static const QList<const char*> columns = {"file", "dpi_x", "dpi_y", "unit", "source"};
    return columns;
}

const std::vector<FigureColumn>& FigureColumns()
{
    using N = NumberedFigure;
    // Lengths and areas come from the numbered figure's values, in the result's unit, while the
    // bounds and the pixel count come from the figure in pixels. The bounds are inclusive: a
    // figure over columns 3 to 7 has left 3 and right 7, and its width is that of 5 pixels.
    // PolygonFigureCsvRows finds six of these columns by name, so renaming one of them there
    // unnoticed would leave its polygon cells empty.
    static const std::vector<FigureColumn> columns = {
        {"figure", [](const Figure&, const N& n) { return QJsonValue(n.number); }},
        {"area", [](const Figure&, const N& n) { return QJsonValue(n.values.AreaValue); }},
        {"perimeter",
         [](const Figure&, const N& n) { return QJsonValue(n.values.PerimeterValue); }},
        {"height", [](const Figure&, const N& n) { return QJsonValue(n.values.HeightValue); }},
        {"width", [](const Figure&, const N& n) { return QJsonValue(n.values.WidthValue); }},
        {"holes", [](const Figure& f, const N&) { return QJsonValue(f.HoleCount); }},
        {"hole_area", [](const Figure&, const N& n) { return QJsonValue(n.values.HoleAreaValue); }},
        {"centroid_x",
         [](const Figure&, const N& n) { return QJsonValue(n.values.CentroidXValue); }},
        {"centroid_y",
         [](const Figure&, const N& n) { return QJsonValue(n.values.CentroidYValue); }},
        {"left", [](const Figure& f, const N&) { return QJsonValue(f.Bounds.left()); }},
        {"top", [](const Figure& f, const N&) { return QJsonValue(f.Bounds.top()); }},
        {"right", [](const Figure& f, const N&) { return QJsonValue(f.Bounds.right()); }},
        {"bottom", [](const Figure& f, const N&) { return QJsonValue(f.Bounds.bottom()); }},
        {"fill_pixel_count",
         [](const Figure& f, const N&) { return QJsonValue(qint64(f.PixelCount)); }},
        {"touches_edge", [](const Figure& f, const N&) { return QJsonValue(f.TouchesEdge); }},
        {"feret_max", [](const Figure&, const N& n) { return QJsonValue(n.values.FeretMaxValue); }},
        {"feret_angle", [](const Figure&, const N& n) { return QJsonValue(n.values.FeretAngle); }},
        {"feret_min", [](const Figure&, const N& n) { return QJsonValue(n.values.FeretMinValue); }},
        {"major_axis",
         [](const Figure&, const N& n) { return QJsonValue(n.values.MajorAxisValue); }},
        {"minor_axis",
         [](const Figure&, const N& n) { return QJsonValue(n.values.MinorAxisValue); }},
        {"orientation", [](const Figure&, const N& n) { return QJsonValue(n.values.Orientation); }},
        {"convex_area",
         [](const Figure&, const N& n) { return QJsonValue(n.values.ConvexAreaValue); }},
        {"solidity", [](const Figure&, const N& n) { return QJsonValue(n.values.Solidity); }},
        {"circularity", [](const Figure&, const N& n) { return QJsonValue(n.values.Circularity); }},
        {"aspect_ratio",
         [](const Figure&, const N& n) { return QJsonValue(n.values.AspectRatio); }},
        {"equivalent_diameter",
         [](const Figure&, const N& n) { return QJsonValue(n.values.EquivalentDiameterValue); }},
    };
    return columns;
}

namespace {

QString CsvValue(const QJsonValue& value)
{
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isString()) return CsvField(value.toString());
    return ExactNumber(value.toDouble());
}

} // namespace

QByteArray MeasureCsvHeader(bool perFigure, bool realUnits, bool polygons)
{
    // The unit columns come before the polygon column, the order in which the rows add them. The
    // per-figure header below does not use this text and adds the same names to its list.
    const QByteArray extra = QByteArray(realUnits ? ",area_unit,map_scale" : "") +
                             QByteArray(polygons && !perFigure ? ",polygon" : "");
    // These eleven names are matched by position with the cells of the calculation row in
    // WriteMeasureCsvRecord, so the two change together.
    if (!perFigure)
        return "file,dpi_x,dpi_y,unit,area,perimeter,height,width,fill_pixel_count,"
               "edge_pixel_count,contour_perimeter" +
               extra + "\n";
    QStringList names;
    for (const char* name : CalculationColumns())
        names << QLatin1String(name);
    for (const FigureColumn& column : FigureColumns())
        names << QLatin1String(column.name);
    if (realUnits) names << QStringLiteral("area_unit") << QStringLiteral("map_scale");
    if (polygons) names << QStringLiteral("polygon");
    return Line(names);
}

QByteArray MeasureCsvRecord(const QString& file, const MeasureJobResult& r, bool perFigure,
                            double minArea)
{
    QByteArray out;
    // Holds all the rows in memory at once; WriteMeasureCsvRecord avoids that for a result with
    // very many figures.
    WriteMeasureCsvRecord(file, r, perFigure, minArea,
                          [&out](const QByteArray& row) { out += row; });
    return out;
}

void WriteMeasureCsvRecord(const QString& file, const MeasureJobResult& r, bool perFigure,
                           double minArea, const std::function<void(const QByteArray&)>& write)
{
    QStringList units;
    // Stays empty when the result has no units, so appending it to a row then adds no cells. A map
    // scale of 1:500 is written as 500.
    if (r.units) units << CsvField(r.units->AreaLabel()) << ExactNumber(r.units->mapScale);
    if (!perFigure) {
        const MeasureResults& v = r.measurement.results;
        QStringList row = {CsvField(file),
                           QString::number(r.resolution.dpiX),
                           QString::number(r.resolution.dpiY),
                           LengthLabelOf(r),
                           ExactNumber(v.AreaValue),
                           ExactNumber(v.PerimeterValue),
                           ExactNumber(v.HeightValue),
                           ExactNumber(v.WidthValue),
                           QString::number(r.measurement.scan.FillPixelCount),
                           QString::number(r.measurement.scan.EdgePixelCount),
                           ExactNumber(ContourPerimeterOf(r))};
        row << units;
        // Depends on whether polygons were asked for, not on whether there are any, so the cell is
        // there even with no regions.
        if (r.polygonsAsked) row << QString();
        write(Line(row));
        int number = 0;
        for (const PolygonRegion& region : r.polygons.regions) {
            const PolygonSize& s = region.size;
            // The three empty strings stand for fill_pixel_count, edge_pixel_count and
            // contour_perimeter. Without them the unit cells and the polygon's number would slide
            // under the wrong names.
            QStringList polygon = {CsvField(file),
                                   QString::number(r.resolution.dpiX),
                                   QString::number(r.resolution.dpiY),
                                   LengthLabelOf(r),
                                   ExactNumber(s.area),
                                   ExactNumber(s.perimeter),
                                   ExactNumber(s.height),
                                   ExactNumber(s.width),
                                   QString(),
                                   QString(),
                                   QString()};
            polygon << units << QString::number(++number);
            write(Line(polygon));
        }
        return;
    }
    // Kept in the order of CalculationColumns().
    const QStringList calculation = {CsvField(file), QString::number(r.resolution.dpiX),
                                     QString::number(r.resolution.dpiY), LengthLabelOf(r),
                                     CsvField(ResolutionSourceName(r.resolution.source))};
    bool any = false;
    // Rows are written as the figures are visited, so none are collected. Each starts from a copy
    // of the calculation's cells, which stay unchanged for the next row.
    ForEachFigureAtLeast(r, minArea, [&](const NumberedFigure& numbered, const Figure& figure) {
        QStringList row = calculation;
        for (const FigureColumn& column : FigureColumns())
            row << CsvValue(column.value(figure, numbered));
        write(Line(row << units));
        any = true;
    });
    if (!any) {
        QStringList row = calculation;
        // One empty cell for each figure column, counted from the table so that the unit cells
        // still fall in their own columns when a column is added.
        for (std::size_t i = 0; i < FigureColumns().size(); ++i)
            row << QString();
        write(Line(row << units));
    }
}

QByteArray PolygonFigureCsvRows(const QString& file, const MeasureJobResult& r,
                                const QList<double>& cutOutAreas)
{
    QByteArray out;
    int number = 0;
    for (const PolygonRegion& region : r.polygons.regions) {
        const PolygonSize& s = region.size;
        // Here number is still the region's index from 0; it goes up only when the row is
        // finished. A region past the end of cutOutAreas gets 0: with two regions and one area,
        // the second's hole_area is 0.
        const double cutOut = number < cutOutAreas.size() ? cutOutAreas[number] : 0;
        QStringList row = {CsvField(file), QString::number(r.resolution.dpiX),
                           QString::number(r.resolution.dpiY), LengthLabelOf(r),
                           CsvField(ResolutionSourceName(r.resolution.source))};
        // Goes through the whole table, so a polygon row has as many cells as a figure row, and a
        // column not named here stays empty.
        for (const FigureColumn& column : FigureColumns()) {
            const QLatin1String name(column.name);
            if (name == QLatin1String("area"))
                row << ExactNumber(s.area);
            else if (name == QLatin1String("perimeter"))
                row << ExactNumber(s.perimeter);
            else if (name == QLatin1String("height"))
                row << ExactNumber(s.height);
            else if (name == QLatin1String("width"))
                row << ExactNumber(s.width);
            else if (name == QLatin1String("holes"))
                row << QString::number(region.cutOuts.size());
            else if (name == QLatin1String("hole_area"))
                row << ExactNumber(cutOut);
            else
                row << QString();
        }
        if (r.units) row << CsvField(r.units->AreaLabel()) << ExactNumber(r.units->mapScale);
        // The increment gives the polygon its number from 1 and moves the index on to the next
        // region's cut-out area.
        out += Line(row << QString::number(++number));
    }
    return out;
}

void SaveTextFile(const QString& path, const QByteArray& content)
{
    AtomicFile file(path); // the old file stays whole until the new one is complete
    if (!file.open(QIODevice::WriteOnly)) ThrowCannotWrite(file);
    // A short write and an error value both differ from the content's size, so either one ends
    // here before the commit.
    if (file.write(content) != content.size()) ThrowCannotWrite(file);
    // The last step can fail as well, so the file counts as saved only once this succeeds.
    if (!file.commit()) ThrowCannotWrite(file);
}

} // namespace arealyx
