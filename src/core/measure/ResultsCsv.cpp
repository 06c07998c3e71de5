/*
 * Builds the CSV text of a measurement and writes text to disk. A record is one line of totals,
 * followed on request by a line for each figure that is large enough, and the header has a line
 * for each of these two kinds. Header and records therefore need the same perFigure, and their
 * columns must be kept in the same order by hand.
 */
#include "core/measure/ResultsCsv.h"

#include "core/image/FileMessages.h"

#include <QLocale>
#include <QStringList>

namespace arealyx {

namespace {

// Joins the fields as they are, so free text such as a file name has to pass through CsvField
// first.
QByteArray Line(const QStringList& fields)
{
    return (fields.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
}

} // namespace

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

// Gives the fewest digits that read back as the same double. The decimal sign is a point in every
// locale, so a number never needs quoting.
QString ExactNumber(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString CsvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer ones are added, which would otherwise be doubled
    // too: 5" pipe becomes "5"" pipe".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QList<NumberedFigure> FiguresAtLeast(const MeasureJobResult& r, double minArea)
{
    QList<NumberedFigure> shown;
    if (!r.figuresAnalyzed) return shown;
    int number = 0;
    for (const Figure& f : r.figures.Figures) {
        // Counts before the area is tested, so a figure keeps its number whatever minArea is.
        // Areas 5, 1 and 7 with a minimum of 2 give the numbers 1 and 3.
        ++number;
        const FigureResults v = ComputeFigureResults(f, r.unitIndex, r.dpiX, r.dpiY);
        if (v.AreaValue >= minArea) shown.append({number, v});
    }
    return shown;
}

double ContourPerimeterOf(const MeasureJobResult& r)
{
    // Without a figure analysis the column still gets a value, 0, so each record has the same
    // number of fields.
    return r.figuresAnalyzed ? ContourPerimeterValue(r.figures, r.unitIndex, r.dpiX) : 0;
}

QByteArray MeasureCsvHeader(bool perFigure)
{
    QByteArray header = "file,dpi_x,dpi_y,unit,area,perimeter,height,width,fill_pixel_count,"
                        "edge_pixel_count,contour_perimeter\n";
    if (perFigure)
        header += "file,figure,area,perimeter,height,width,holes,hole_area,centroid_x,centroid_y,"
                  "left,top,right,bottom,fill_pixel_count,touches_edge\n";
    return header;
}

QByteArray MeasureCsvRecord(const QString& file, const MeasureJobResult& r, bool perFigure,
                            double minArea)
{
    const MeasureResults& v = r.measurement.results;
    QByteArray out = Line(
        {CsvField(file), QString::number(r.dpiX), QString::number(r.dpiY), UnitName(r.unitIndex),
         ExactNumber(v.AreaValue), ExactNumber(v.PerimeterValue), ExactNumber(v.HeightValue),
         ExactNumber(v.WidthValue), QString::number(r.measurement.scan.FillPixelCount),
         QString::number(r.measurement.scan.EdgePixelCount), ExactNumber(ContourPerimeterOf(r))});
    if (!perFigure) return out;
    for (const auto& [number, f] : FiguresAtLeast(r, minArea)) {
        // Numbers start at 1 and count the skipped figures too, so number - 1 finds the figure in
        // the full list.
        const Figure& figure = r.figures.Figures[std::size_t(number - 1)];
        // QRect's right and bottom are the last column and row inside it: a left of 10 and a width
        // of 5 give a right of 14.
        const QRect& b = figure.Bounds;
        out += Line({CsvField(file), QString::number(number), ExactNumber(f.AreaValue),
                     ExactNumber(f.PerimeterValue), ExactNumber(f.HeightValue),
                     ExactNumber(f.WidthValue), QString::number(figure.HoleCount),
                     ExactNumber(f.HoleAreaValue), ExactNumber(f.CentroidXValue),
                     ExactNumber(f.CentroidYValue), QString::number(b.left()),
                     QString::number(b.top()), QString::number(b.right()),
                     QString::number(b.bottom()), QString::number(figure.PixelCount),
                     figure.TouchesEdge ? QStringLiteral("true") : QStringLiteral("false")});
    }
    return out;
}

void SaveTextFile(const QString& path, const QByteArray& content)
{
    AtomicFile file(path); // the old file stays whole until the new one is complete
    if (!file.open(QIODevice::WriteOnly)) ThrowCannotWrite(file);
    // A short write counts as a failure just as an error does, so commit() is reached only with
    // the whole content written.
    if (file.write(content) != content.size()) ThrowCannotWrite(file);
    if (!file.commit()) ThrowCannotWrite(file);
}

} // namespace arealyx
