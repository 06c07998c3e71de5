#include "cli/OutputFormat.h"

#include "core/NumberFormat.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace arealyx::cli {

namespace {

// The shortest text that reads back as exactly the same double, in the C locale.
QString Exact(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// What the window shows in its result fields, with a '.' for the decimal point.
QString Shown(double value)
{
    return FormatGeneral(value, QLatin1Char('.'));
}

QString CsvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray Line(const QStringList& fields)
{
    return (fields.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
}

} // namespace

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
    case ResolutionSource::Default:
        break;
    }
    return QStringLiteral("default");
}

QString ResolutionWarningText(const MeasureJobResult& result)
{
    return ResolutionSourceLine(result.source, result.dpiX, result.dpiY, QStringLiteral("eng")) +
           QStringLiteral(" (probably not the drawing's scale; give --dpi or --scale-line)");
}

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

QByteArray ResultWriter::Begin() const
{
    if (format_ == OutputFormat::Json) return "[\n";
    if (format_ != OutputFormat::Csv) return {};
    if (command_ == Command::Info)
        return "file,width,height,bits_per_pixel,dpi_x,dpi_y,file_dpi_x,file_dpi_y,source,"
               "resolution_warning\n";
    return "file,dpi_x,dpi_y,unit,area,perimeter,height,width,fill_pixel_count,edge_pixel_count\n";
}

QByteArray ResultWriter::Record(const QString& file, const MeasureJobResult& result)
{
    QByteArray out;
    switch (format_) {
    case OutputFormat::Text:
        out = Text(file, result);
        break;
    case OutputFormat::Csv:
        out = Csv(file, result);
        break;
    case OutputFormat::Json:
        out = (first_ ? QByteArray() : QByteArray(",\n")) + Json(file, result);
        break;
    }
    first_ = false;
    return out;
}

QByteArray ResultWriter::End() const
{
    if (format_ != OutputFormat::Json) return {};
    return first_ ? "]\n" : "\n]\n";
}

QByteArray ResultWriter::Text(const QString& file, const MeasureJobResult& r) const
{
    const auto n = [](auto value) { return QString::number(value); };
    // One pass of arg(), so a '%' in a file name is never taken for a placeholder.
    if (command_ == Command::Info) {
        const QString warning = r.resolutionWarning
                                    ? QStringLiteral("; warning: ") + ResolutionWarningText(r)
                                    : QString();
        return QStringLiteral("%1: %2 x %3 pixels, %4 bits per pixel, %5 x %6 dpi (%7; in the "
                              "file %8 x %9 dpi)%10\n")
            .arg(file, n(r.width), n(r.height), n(r.bitsPerPixel), n(r.dpiX), n(r.dpiY),
                 ResolutionSourceName(r.source), n(r.fileDpiX), n(r.fileDpiY), warning)
            .toUtf8();
    }
    const MeasureResults& v = r.measurement.results;
    return QStringLiteral("%1: area %2 %3\u00B2, perimeter %4 %3, height %5 %3, width %6 %3 "
                          "(%7 x %8 dpi, %9 fill pixels, %10 edge pixels)\n")
        .arg(file, Shown(v.AreaValue), UnitName(r.unitIndex), Shown(v.PerimeterValue),
             Shown(v.HeightValue), Shown(v.WidthValue), n(r.dpiX), n(r.dpiY),
             n(r.measurement.scan.FillPixelCount), n(r.measurement.scan.EdgePixelCount))
        .toUtf8();
}

QByteArray ResultWriter::Csv(const QString& file, const MeasureJobResult& r) const
{
    if (command_ == Command::Info)
        return Line({CsvField(file), QString::number(r.width), QString::number(r.height),
                     QString::number(r.bitsPerPixel), QString::number(r.dpiX),
                     QString::number(r.dpiY), QString::number(r.fileDpiX),
                     QString::number(r.fileDpiY), CsvField(ResolutionSourceName(r.source)),
                     r.resolutionWarning ? QStringLiteral("true") : QStringLiteral("false")});
    const MeasureResults& v = r.measurement.results;
    return Line({CsvField(file), QString::number(r.dpiX), QString::number(r.dpiY),
                 UnitName(r.unitIndex), Exact(v.AreaValue), Exact(v.PerimeterValue),
                 Exact(v.HeightValue), Exact(v.WidthValue),
                 QString::number(r.measurement.scan.FillPixelCount),
                 QString::number(r.measurement.scan.EdgePixelCount)});
}

QByteArray ResultWriter::Json(const QString& file, const MeasureJobResult& r) const
{
    QJsonObject o;
    o[QStringLiteral("file")] = file;
    o[QStringLiteral("dpi_x")] = r.dpiX;
    o[QStringLiteral("dpi_y")] = r.dpiY;
    if (command_ == Command::Info) {
        o[QStringLiteral("width")] = r.width;
        o[QStringLiteral("height")] = r.height;
        o[QStringLiteral("bits_per_pixel")] = r.bitsPerPixel;
        o[QStringLiteral("file_dpi_x")] = r.fileDpiX;
        o[QStringLiteral("file_dpi_y")] = r.fileDpiY;
        o[QStringLiteral("source")] = ResolutionSourceName(r.source);
        o[QStringLiteral("resolution_warning")] = r.resolutionWarning;
    } else {
        const MeasureResults& v = r.measurement.results;
        o[QStringLiteral("unit")] = UnitName(r.unitIndex);
        o[QStringLiteral("area")] = v.AreaValue;
        o[QStringLiteral("perimeter")] = v.PerimeterValue;
        o[QStringLiteral("height")] = v.HeightValue;
        o[QStringLiteral("width")] = v.WidthValue;
        o[QStringLiteral("fill_pixel_count")] = qint64(r.measurement.scan.FillPixelCount);
        o[QStringLiteral("edge_pixel_count")] = qint64(r.measurement.scan.EdgePixelCount);
    }
    return "  " + QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace arealyx::cli
