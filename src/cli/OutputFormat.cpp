/*
 * Renders results as text, CSV or JSON, and words the notes and warnings that go with them. A
 * caller sends Begin, then Record for each file with Separator between records, then End;
 * SetPlanColumns has to come before Begin, as the CSV header depends on it. Record picks the
 * format's method, which hands its pieces to the sink, and with per-figure output
 * ForEachShownFigure feeds Text and Json one figure at a time. Record changes nothing in the
 * writer, so keeping the pieces in order is up to the caller.
 */
#include "cli/OutputFormat.h"

#include "core/NumberFormat.h"
#include "core/job/ResultJson.h"
#include "core/job/ResultsCsv.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace arealyx::cli {

namespace {

// What the window shows in its result fields, with a '.' for the decimal point.
QString Shown(double value)
{
    return FormatGeneral(value, QLatin1Char('.'));
}

// Fields are joined as they come, so free text must go through CsvField first, or a comma in it
// would start a new column.
QByteArray Line(const QStringList& fields)
{
    return (fields.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
}

// A PDF page: which of how many, and its size on paper.
QString PdfPageText(const MeasureJobResult& r)
{
    if (!r.pdf) return {};
    // A point is 1/72 inch and an inch 25.4 mm: 595 x 842 points read as 209.9 x 297.0 mm.
    const auto mm = [](double points) { return QString::number(points * 25.4 / 72, 'f', 1); };
    return QStringLiteral(", page %1 of %2, %3 x %4 mm")
        .arg(QString::number(r.pdf->page), QString::number(r.pdf->pageCount),
             mm(r.pdf->sizePoints.width()), mm(r.pdf->sizePoints.height()));
}

} // namespace

// Just 1 takes the singular, so 0 gives "0 figures".
QString Counted(long long count, const char* one, const char* many)
{
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? one : many);
}

QString FoundText(const FoundFigures& found)
{
    QString text =
        QStringLiteral("found %1 at threshold %2 (%3, %4)")
            .arg(Counted(found.count, "figure", "figures"),
                 Shown(ShownThresholdValue(found.threshold)),
                 ThresholdMeasureName(found.threshold.measure),
                 found.threshold.automatic ? QStringLiteral("automatic") : QStringLiteral("given"));
    // The tone is named for objects alone, and the two counts of figures left out appear when
    // above 0, so a plain search ends after the brackets.
    if (found.kind == FigureKind::Objects)
        text +=
            QStringLiteral(", objects %1 than the paper").arg(ObjectToneName(found.threshold.tone));
    if (found.leftOutAtEdge > 0)
        text += QStringLiteral("; %1 at the edge left out").arg(found.leftOutAtEdge);
    if (found.leftOutForSize > 0)
        text += QStringLiteral("; %1 under the smallest size left out (see --min-area)")
                    .arg(found.leftOutForSize);
    return text;
}

int FiguresBelow(const MeasureJobResult& result, double minArea)
{
    int below = 0;
    // Each comparison adds 0 or 1. A figure of exactly minArea is not counted, and a result
    // without a figure analysis gives 0.
    if (result.figuresAnalyzed)
        for (const Figure& f : result.figures.Figures)
            below += FigureResultsOf(result, f).AreaValue < minArea;
    return below;
}

void ResultWriter::ForEachShownFigure(
    const MeasureJobResult& r,
    const std::function<void(const NumberedFigure&, const Figure&)>& shown) const
{
    // Without per-figure output nothing is called back, so Text prints no figure rows.
    if (perFigure_) ForEachFigureAtLeast(r, minArea_, shown);
}

// specksLeftOut is a fraction: 0.034 reads as 3.4 %, and a missing one as 0.0 %.
QString SpecksWarningText(const MeasureJobResult& result)
{
    return QStringLiteral("the fill left out many specks of up to %1 pixels (%2 % of the "
                          "figures' area), so the area reads short; try --black-white or "
                          "--border, or find the figures with --find")
        .arg(kSpeckPixels)
        .arg(100 * result.specksLeftOut.value_or(0), 0, 'f', 1);
}

QString ResolutionWarningText(const MeasureJobResult& result)
{
    return ResolutionSourceLine(result.resolution.source, result.resolution.dpiX,
                                result.resolution.dpiY, QStringLiteral("eng")) +
           QStringLiteral(" (probably not the drawing's scale; give --dpi or --scale-line)");
}

QByteArray ResultWriter::Begin() const
{
    if (format_ == OutputFormat::Json) return "[\n";
    if (format_ != OutputFormat::Csv) return {};
    // These ten names must keep the order in which Csv writes an info row.
    if (command_ == Command::Info)
        return "file,width,height,bits_per_pixel,dpi_x,dpi_y,file_dpi_x,file_dpi_y,source,"
               "resolution_warning\n";
    return MeasureCsvHeader(perFigure_, realUnits_, polygons_);
}

void ResultWriter::Record(const QString& file, const MeasureJobResult& result,
                          const Sink& write) const
{
    switch (format_) {
    case OutputFormat::Text:
        Text(file, result, write);
        break;
    case OutputFormat::Csv:
        Csv(file, result, write);
        break;
    case OutputFormat::Json:
        Json(file, result, write);
        break;
    }
}

QByteArray ResultWriter::Separator() const
{
    return format_ == OutputFormat::Json ? ",\n" : "";
}

// A JSON record ends without a line break, so the closing bracket brings one along. With no
// record, the break after the opening bracket already serves and the output is an empty but valid
// array.
QByteArray ResultWriter::End(bool anyRecord) const
{
    if (format_ != OutputFormat::Json) return {};
    return anyRecord ? "\n]\n" : "]\n";
}

void ResultWriter::Text(const QString& file, const MeasureJobResult& r, const Sink& write) const
{
    const auto n = [](auto value) { return QString::number(value); };
    // One pass of arg(), so a '%' in a file name is never taken for a placeholder.
    if (command_ == Command::Info) {
        const QString warning = r.resolutionWarning
                                    ? QStringLiteral("; warning: ") + ResolutionWarningText(r)
                                    : QString();
        write(QStringLiteral("%1: %2 x %3 pixels, %4 bits per pixel, %5 x %6 dpi (%7; in the "
                             "file %8 x %9 dpi)%10%11\n")
                  .arg(file, n(r.width), n(r.height), n(r.bitsPerPixel), n(r.resolution.dpiX),
                       n(r.resolution.dpiY), ResolutionSourceName(r.resolution.source),
                       n(r.resolution.fileDpiX), n(r.resolution.fileDpiY), PdfPageText(r), warning)
                  .toUtf8());
        return;
    }
    const MeasureResults& v = r.measurement.results;
    const QString unit = LengthLabelOf(r);
    const QString area = AreaLabelOf(r);
    // Placeholders are numbered by argument, not by their place in the text: the length unit is %3
    // and appears four times, while the area unit is the twelfth argument though it is shown
    // early. An argument inserted in the middle shifts the numbers of those after it.
    QString text =
        QStringLiteral("%1: area %2 %12, perimeter %4 %3, height %5 %3, width %6 "
                       "%3 (%7 x %8 dpi, %9 fill pixels, %10 edge pixels); contour "
                       "perimeter %11 %3%13\n")
            .arg(file, Shown(v.AreaValue), unit, Shown(v.PerimeterValue), Shown(v.HeightValue),
                 Shown(v.WidthValue), n(r.resolution.dpiX), n(r.resolution.dpiY),
                 n(r.measurement.scan.FillPixelCount), n(r.measurement.scan.EdgePixelCount),
                 Shown(ContourPerimeterOf(r)), area,
                 r.units && r.units->mapScale != 1
                     ? QStringLiteral("; drawing scale ") + MapScaleText(r.units->mapScale)
                     : QString());
    // Polygons are numbered from 1. Their rows and the note on found figures are added to the
    // file's row and go out with it in a single write; the figures then follow with a write each.
    int polygon = 0;
    for (const PolygonRegion& region : r.polygons.regions)
        text += QStringLiteral("  polygon %1: area %2 %3, perimeter %4 %5, height %6 %5, width "
                               "%7 %5%8\n")
                    .arg(n(++polygon), Shown(region.size.area), area, Shown(region.size.perimeter),
                         unit, Shown(region.size.height), Shown(region.size.width),
                         region.cutOuts.isEmpty()
                             ? QString()
                             : QStringLiteral(", less %1")
                                   .arg(Counted(region.cutOuts.size(), "cut-out", "cut-outs")));
    if (r.found) text += QStringLiteral("  ") + FoundText(*r.found) + QLatin1Char('\n');
    write(text.toUtf8());
    ForEachShownFigure(r, [&](const NumberedFigure& numbered, const Figure& figure) {
        const FigureResults& f = numbered.values;
        write(QStringLiteral("  figure %1: area %2 %12, perimeter %4 %3, height %5 %3, "
                             "width %6 %3, %7 of %8 %12, centroid %9, %10 %3%11\n")
                  .arg(n(numbered.number), Shown(f.AreaValue), unit, Shown(f.PerimeterValue),
                       Shown(f.HeightValue), Shown(f.WidthValue),
                       Counted(figure.HoleCount, "hole", "holes"), Shown(f.HoleAreaValue),
                       Shown(f.CentroidXValue), Shown(f.CentroidYValue),
                       figure.TouchesEdge ? QStringLiteral(", touches the edge") : QString(), area)
                  .toUtf8());
    });
}

void ResultWriter::Csv(const QString& file, const MeasureJobResult& r, const Sink& write) const
{
    if (command_ == Command::Info) {
        // The name and the source are the free text in this row, so those two go through CsvField.
        write(Line({CsvField(file), QString::number(r.width), QString::number(r.height),
                    QString::number(r.bitsPerPixel), QString::number(r.resolution.dpiX),
                    QString::number(r.resolution.dpiY), QString::number(r.resolution.fileDpiX),
                    QString::number(r.resolution.fileDpiY),
                    CsvField(ResolutionSourceName(r.resolution.source)),
                    r.resolutionWarning ? QStringLiteral("true") : QStringLiteral("false")}));
        return;
    }
    WriteMeasureCsvRecord(file, r, perFigure_, minArea_, write);
}

void ResultWriter::Json(const QString& file, const MeasureJobResult& r, const Sink& write) const
{
    const QJsonObject o = command_ == Command::Info ? InfoJson(file, r) : MeasureFileJson(file, r);
    // An info record has no figures to list, so it is written whole even when per-figure output is
    // on.
    if (!perFigure_ || command_ == Command::Info) {
        write("  " + QJsonDocument(o).toJson(QJsonDocument::Compact));
        return;
    }
    // The figures array is written a row at a time in its place among the keys, which compact
    // JSON sorts: the same bytes as the whole object would give, without holding it.
    QJsonObject before;
    QJsonObject after;
    // Keys are compared as strings: "area" goes before, while "file" goes after, as l sorts behind
    // g. A "figures" key already in the object would land in `after` and appear twice.
    for (auto it = o.begin(); it != o.end(); ++it)
        (it.key() < QLatin1String("figures") ? before : after).insert(it.key(), it.value());
    const auto inner = [](const QJsonObject& part) {
        // Strips the braces: {"a":1} becomes "a":1, and an empty object becomes nothing, which is
        // why the commas around the array are conditional.
        return QJsonDocument(part).toJson(QJsonDocument::Compact).chopped(1).mid(1);
    };
    QByteArray head = "  {" + inner(before);
    write(head + (before.isEmpty() ? "" : ",") + "\"figures\":[");
    // If no figure reaches minArea_, the array stays empty but its key is still written.
    bool first = true;
    ForEachShownFigure(r, [&](const NumberedFigure& numbered, const Figure& figure) {
        write((first ? QByteArray() : QByteArray(",")) +
              QJsonDocument(FigureJson(numbered, figure)).toJson(QJsonDocument::Compact));
        first = false;
    });
    // No line break ends the record; Separator or End supplies it.
    write("]" + (after.isEmpty() ? QByteArray() : "," + inner(after)) + "}");
}

} // namespace arealyx::cli
