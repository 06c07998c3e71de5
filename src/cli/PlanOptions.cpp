/*
 * Reads the options for PDF pages, drawing scale, units and polygons into the measuring job.
 * Checking has two stages: a row's parser tests its own value and stores it while the arguments
 * are read, and CheckPlanOptions tests the rules between options once they are all in, because
 * options may come in any order. The real-world units in job.units are shared by --unit,
 * --map-scale and --area-unit, and stay unset until one of them needs them. A refused value ends
 * in a UsageError that names the option and, for a single bad value, quotes it.
 */
#include "cli/PlanOptions.h"

#include "cli/ParsedOptions.h"
#include "cli/UsageError.h"

#include <QRegularExpression>
#include <climits>
#include <cmath>

namespace arealyx::cli {

namespace {

// Digits alone are accepted, so "+5", "1.5" and an empty text give nullopt. Ten digits always fit
// a qint64, so a number such as 9999999999 is read correctly and then refused by the range, and
// the cast to int loses nothing.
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
    // Made once: a later option finds the units there and changes its own field, so --map-scale
    // and --area-unit work together in either order.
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
        // Without exactly two parts the ok flags stay false, so "5" and "1,2,3" are refused by the
        // same test as text that is no number.
        const double x = xy.size() == 2 ? xy[0].toDouble(&okX) : 0;
        const double y = xy.size() == 2 ? xy[1].toDouble(&okY) : 0;
        if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0) {
            good = false;
            break;
        }
        polygon.vertices << QPointF(x, y);
    }
    // A bow tie's loops cancel in the shoelace: said as what it is, not as a flat polygon.
    if (good && CrossesItself(polygon.vertices))
        throw UsageError(QStringLiteral("%1 \"%2\" crosses or touches itself, so it encloses no "
                                        "single area; give its vertices in order around it")
                             .arg(name, text));
    // The four vertices in the message below enclose 1180 x 880 = 1038400 square pixels and pass;
    // an area of 0 falls through to the general error.
    if (good && ShoelaceArea(polygon.vertices) > 0) return polygon;
    throw UsageError(QStringLiteral("%1 wants three or more vertices \"X1,Y1 X2,Y2 X3,Y3 ...\" in "
                                    "picture pixels, 0 or more, enclosing some area, like "
                                    "\"100,100 1280,100 1280,980 100,980\" (got \"%2\")")
                         .arg(name, text));
}

// A polygon as its option reads: --cut-out "10,10 50,10 50,50".
QString PolygonOptionText(const PlacedPolygon& polygon)
{
    QStringList points;
    // Fifteen significant digits give back a typed 0.1 as 0.1, where seventeen would show
    // 0.10000000000000001.
    for (const QPointF& v : polygon.vertices)
        points << QStringLiteral("%1,%2").arg(v.x(), 0, 'g', 15).arg(v.y(), 0, 'g', 15);
    return QStringLiteral("%1 \"%2\"")
        .arg(polygon.cutOut ? QStringLiteral("--cut-out") : QStringLiteral("--polygon"),
             points.join(QLatin1Char(' ')));
}

} // namespace

void ParseUnitOption(const QString& text, MeasureJob& job)
{
    static const QStringList windowUnits = {"cm", "mm", "in"};
    const std::optional<LengthUnit> unit = LengthUnitNamed(text);
    if (!unit)
        throw UsageError(QStringLiteral("--unit wants one of %1 (got \"%2\")")
                             .arg(LengthUnitNames().join(QLatin1Char('|')), text));
    // The place in windowUnits becomes the unitIndex (mm gives 1), so the list has to keep the
    // order LengthUnitOfIndex counts in.
    if (windowUnits.contains(text)) {
        job.unitIndex = int(windowUnits.indexOf(text));
        // Units made by an earlier option hold the window unit of that moment, so their length
        // must follow. If there are none yet, UnitsOf takes the new unitIndex when it makes them.
        if (job.units) job.units->length = *unit;
    } else {
        UnitsOf(job).length = *unit;
    }
}

void CheckPlanOptions(const MeasureJob& job, bool perFigure)
{
    if (perFigure && !job.polygons.isEmpty())
        throw UsageError(QStringLiteral("--polygon and --cut-out give rows of their own; they do "
                                        "not go with --per-figure"));
    // Asked here and not while parsing, as a --cut-out may be typed before its --polygon.
    const bool anyOuter = std::any_of(job.polygons.begin(), job.polygons.end(),
                                      [](const PlacedPolygon& p) { return !p.cutOut; });
    if (!job.polygons.isEmpty() && !anyOuter)
        throw UsageError(QStringLiteral("--cut-out needs a --polygon to cut it out of"));
    // Where a cut-out lies does not depend on the picture: refused before any file is read.
    const QList<PlacedPolygon>& polygons = job.polygons;
    // Just `refused` is read, and its first entry reported; the sizes worked out with these 1s are
    // dropped.
    const PolygonRegions regions = MeasurePolygons(polygons, 1, 1);
    if (!regions.refused.isEmpty())
        throw UsageError(PolygonRefusalText(regions.refused.first(), [&](int index) {
            // The index counts through job.polygons, outer ones and cut-outs together in the order
            // typed, so the message can quote the option concerned.
            return PolygonOptionText(polygons[index]);
        }));
}

// The parsers capture nothing, which lets them convert to the plain function pointer OptionParser;
// what they need comes through `state`. Each one throws before it stores anything, and a repeated
// option overwrites the earlier value, except that polygons add up.
OptionSection PlanOptionSection()
{
    return {
        QStringLiteral("Plans and maps"),
        {
            {"--page", "N", Takers::Both,
             [](const QString& name, const QString& text, ParseState& state) {
                 // There is no check against the page count here, because no PDF has been opened
                 // yet.
                 const auto page = WholeNumber(text, 1, INT_MAX);
                 if (!page)
                     throw UsageError(
                         QStringLiteral("--page wants a page number from 1 (got \"%1\")")
                             .arg(text));
                 state.options.job.pdf.page = *page;
                 state.options.pdfOptionsGiven << name;
             },
             "the page of a PDF to measure (default 1); info shows the\n"
             "page count and the page's size"},
            {"--pdf-dpi", "D", Takers::Both,
             [](const QString& name, const QString& text, ParseState& state) {
                 // The help below spells out this range in digits, so a change to either constant
                 // needs that text changed as well. The typed text is filled in last, so a "%2" in
                 // it is not taken for a placeholder.
                 const auto dpi = WholeNumber(text, kMinPdfDpi, kMaxPdfDpi);
                 if (!dpi)
                     throw UsageError(QStringLiteral("--pdf-dpi wants a resolution from %1 to "
                                                     "%2 dots per inch (got \"%3\")")
                                          .arg(kMinPdfDpi)
                                          .arg(kMaxPdfDpi)
                                          .arg(text));
                 state.options.job.pdf.dpi = *dpi;
                 state.options.pdfOptionsGiven << name;
             },
             "draw the PDF page at D dots per inch, 72 to 1200 (default\n"
             "300); the resolution is then exact. A page too large at D\n"
             "is refused with the largest resolution that fits"},
            {"--pdf-time-limit", "S", Takers::Both,
             [](const QString& name, const QString& text, ParseState& state) {
                 const auto seconds = WholeNumber(text, 1, kMaxPdfTimeLimitSeconds);
                 if (!seconds)
                     throw UsageError(QStringLiteral("--pdf-time-limit wants whole seconds from "
                                                     "1 to %1 (got \"%2\")")
                                          .arg(kMaxPdfTimeLimitSeconds)
                                          .arg(text));
                 state.options.job.pdf.timeLimitSeconds = *seconds;
                 state.options.pdfOptionsGiven << name;
             },
             QStringLiteral("stop drawing a PDF page after S seconds, 1 to %1\n"
                            "(default %2); the file fails with the reason, the next goes\n"
                            "on. info reads the page's size without drawing it")
                 .arg(kMaxPdfTimeLimitSeconds)
                 .arg(kDefaultPdfTimeLimitSeconds)},
            {"--map-scale", "1:N", Takers::Measure,
             [](const QString&, const QString& text, ParseState& state) {
                 // At 1:100 a line of 25 mm on paper counts as 2.5 m, and 1 cm² as 100 x 100 cm²,
                 // which is 1 m².
                 const auto scale = ParseMapScale(text);
                 if (!scale)
                     throw UsageError(
                         QStringLiteral("--map-scale wants the drawing's scale, like 1:100, "
                                        "1:2500 or 2:1 for an enlarged detail, from %1 to %2 "
                                        "(got \"%3\")")
                             .arg(MapScaleText(kMinMapScale), MapScaleText(kMaxMapScale), text));
                 UnitsOf(state.options.job).mapScale = *scale;
             },
             "the drawing's scale: every length and area is the real-world\n"
             "one, N times the paper's (areas N\u00B2 times); N:1 for an\n"
             "enlarged detail, like 2:1; from 1000000:1 to 1:1000000000"},
            {"--area-unit", "U", Takers::Measure,
             [](const QString&, const QString& text, ParseState& state) {
                 const auto unit = AreaUnitNamed(text);
                 if (!unit)
                     throw UsageError(QStringLiteral("--area-unit wants one of %1 (got \"%2\")")
                                          .arg(AreaUnitNames().join(QLatin1Char('|')), text));
                 UnitsOf(state.options.job).area = *unit;
             },
             "the unit of areas: squared (the length unit squared, the\n"
             "default), mm2, cm2, m2, km2, ha, in2, ft2, yd2, acre, mi2"},
            {"--polygon", "\"X1,Y1 X2,Y2 X3,Y3 ...\"", Takers::Measure,
             [](const QString& name, const QString& text, ParseState& state) {
                 state.options.job.polygons << ParsePolygon(name, text, false);
             },
             "a polygon in picture pixels (decimals allowed); its area\n"
             "(shoelace over the vertices) and perimeter (its straight\n"
             "sides) are exact. Repeat for more: one row each"},
            {"--cut-out", "\"X1,Y1 ...\"", Takers::Measure,
             [](const QString& name, const QString& text, ParseState& state) {
                 // Goes into the same list as the outer polygons, told apart by the flag alone;
                 // whether a polygon holds it is settled in CheckPlanOptions.
                 state.options.job.polygons << ParsePolygon(name, text, true);
             },
             "a polygon subtracted from the smallest --polygon holding it\n"
             "(a room less a column); its sides add to the perimeter"},
        },
        QStringLiteral(
            "--min-area is in the area unit when one of these is given.\n"
            "With --map-scale or --area-unit, or a unit the window lacks, CSV rows end in\n"
            "area_unit and map_scale; with polygons in polygon (the polygon's number, empty on\n"
            "the file's own row), and JSON gets the same keys and a \"polygons\" array.\n"),
    };
}

} // namespace arealyx::cli
