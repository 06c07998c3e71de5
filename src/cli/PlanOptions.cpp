#include "cli/PlanOptions.h"

#include <QRegularExpression>
#include <cmath>

namespace arealyx::cli {

namespace {

std::optional<int> WholeNumber(const QString& text, int min, int max)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value < min || value > max) return std::nullopt;
    return int(value);
}

// The real-world units, made from the window's unit when the first option asks for them.
ResultUnits& UnitsOf(MeasureJob& job)
{
    if (!job.units) job.units = ResultUnits{LengthUnitOfIndex(job.unitIndex)};
    return *job.units;
}

PlacedPolygon ParsePolygon(const QString& name, const QString& text, bool cutOut)
{
    PlacedPolygon polygon;
    polygon.cutOut = cutOut;
    const QStringList points =
        text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    bool good = points.size() >= 3;
    for (const QString& point : points) {
        const QStringList xy = point.split(QLatin1Char(','));
        bool okX = false;
        bool okY = false;
        const double x = xy.size() == 2 ? xy[0].toDouble(&okX) : 0;
        const double y = xy.size() == 2 ? xy[1].toDouble(&okY) : 0;
        if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0) {
            good = false;
            break;
        }
        polygon.vertices << QPointF(x, y);
    }
    if (good && ShoelaceArea(polygon.vertices) > 0) return polygon;
    throw UsageError(QStringLiteral("%1 wants three or more vertices \"X1,Y1 X2,Y2 X3,Y3 ...\" in "
                                    "picture pixels, 0 or more, enclosing some area, like "
                                    "\"100,100 1280,100 1280,980 100,980\" (got \"%2\")")
                         .arg(name, text));
}

bool IsPlanMeasureOption(const QString& name)
{
    return name == QLatin1String("--map-scale") || name == QLatin1String("--area-unit") ||
           name == QLatin1String("--polygon") || name == QLatin1String("--cut-out");
}

} // namespace

void ParseUnitOption(const QString& text, MeasureJob& job)
{
    static const QStringList windowUnits = {"cm", "mm", "in"};
    const std::optional<LengthUnit> unit = LengthUnitNamed(text);
    if (!unit)
        throw UsageError(QStringLiteral("--unit wants one of %1 (got \"%2\")")
                             .arg(LengthUnitNames().join(QLatin1Char('|')), text));
    if (windowUnits.contains(text)) {
        job.unitIndex = int(windowUnits.indexOf(text));
        if (job.units) job.units->length = *unit;
    } else {
        UnitsOf(job).length = *unit;
    }
}

bool ParsePlanOption(const QString& name, const std::function<QString()>& value,
                     CliOptions& options)
{
    MeasureJob& job = options.job;
    if (options.command == Command::Info && IsPlanMeasureOption(name))
        throw UsageError(QStringLiteral("%1 is an option of measure, not of info").arg(name));
    if (name == QLatin1String("--page")) {
        const QString text = value();
        const auto page = WholeNumber(text, 1, INT_MAX);
        if (!page)
            throw UsageError(
                QStringLiteral("--page wants a page number from 1 (got \"%1\")").arg(text));
        job.pdf.page = *page;
    } else if (name == QLatin1String("--pdf-dpi")) {
        const QString text = value();
        const auto dpi = WholeNumber(text, kMinPdfDpi, kMaxPdfDpi);
        if (!dpi)
            throw UsageError(QStringLiteral("--pdf-dpi wants a resolution from %1 to %2 dots per "
                                            "inch (got \"%3\")")
                                 .arg(kMinPdfDpi)
                                 .arg(kMaxPdfDpi)
                                 .arg(text));
        job.pdf.dpi = *dpi;
    } else if (name == QLatin1String("--map-scale")) {
        const QString text = value();
        const auto scale = ParseMapScale(text);
        if (!scale)
            throw UsageError(QStringLiteral("--map-scale wants the drawing's scale 1:N, N at least "
                                            "1, like 1:100 or 1:2500 (got \"%1\")")
                                 .arg(text));
        UnitsOf(job).mapScale = *scale;
    } else if (name == QLatin1String("--area-unit")) {
        const QString text = value();
        const auto unit = AreaUnitNamed(text);
        if (!unit)
            throw UsageError(QStringLiteral("--area-unit wants one of %1 (got \"%2\")")
                                 .arg(AreaUnitNames().join(QLatin1Char('|')), text));
        UnitsOf(job).area = *unit;
    } else if (name == QLatin1String("--polygon") || name == QLatin1String("--cut-out")) {
        job.polygons << ParsePolygon(name, value(), name == QLatin1String("--cut-out"));
    } else {
        return false;
    }
    return true;
}

void CheckPlanOptions(const CliOptions& options)
{
    if (options.perFigure && !options.job.polygons.isEmpty())
        throw UsageError(QStringLiteral("--polygon and --cut-out give rows of their own; they do "
                                        "not go with --per-figure"));
    const bool anyOuter = std::any_of(options.job.polygons.begin(), options.job.polygons.end(),
                                      [](const PlacedPolygon& p) { return !p.cutOut; });
    if (!options.job.polygons.isEmpty() && !anyOuter)
        throw UsageError(QStringLiteral("--cut-out needs a --polygon to cut it out of"));
}

QString PlanHelpText()
{
    return QStringLiteral(
        "\n"
        "Plans and maps:\n"
        "  --page N              the page of a PDF to measure (default 1); info shows the\n"
        "                        page count and the page's size\n"
        "  --pdf-dpi D           draw the PDF page at D dots per inch, 72 to 1200 (default\n"
        "                        300); the resolution is then exact. A page too large at D\n"
        "                        is refused with the largest resolution that fits\n"
        "  --map-scale 1:N       the drawing's scale: every length and area is the real-world\n"
        "                        one, N times the paper's (areas N\u00B2 times)\n"
        "  --area-unit U         the unit of areas: squared (the length unit squared, the\n"
        "                        default), mm2, cm2, m2, km2, ha, in2, ft2, yd2, acre, mi2\n"
        "  --polygon \"X1,Y1 X2,Y2 X3,Y3 ...\"\n"
        "                        a polygon in picture pixels (decimals allowed); its area\n"
        "                        (shoelace over the vertices) and perimeter (its straight\n"
        "                        sides) are exact. Repeat for more: one row each\n"
        "  --cut-out \"X1,Y1 ...\" a polygon subtracted from the smallest --polygon holding it\n"
        "                        (a room less a column); its sides add to the perimeter\n"
        "--min-area is in the area unit when one of these is given.\n"
        "With --map-scale or --area-unit, or a unit the window lacks, CSV rows end in\n"
        "area_unit and map_scale; with polygons in polygon (the polygon's number, empty on\n"
        "the file's own row), and JSON gets the same keys and a \"polygons\" array.\n");
}

} // namespace arealyx::cli
