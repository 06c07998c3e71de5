/*
 * Builds the JSON objects for one file from a finished MeasureJobResult, without measuring
 * anything itself. InfoJson describes the picture and its resolution, while MeasureJson starts
 * from MeasureFileJson's totals and adds a row for each figure when asked. Optional parts are left
 * out as keys and never written as null, so a reader has to test for their presence. Lengths and
 * areas are in the result's units, except the page size, which is in millimetres.
 */
#include "core/job/ResultJson.h"

#include <QJsonArray>

namespace arealyx {

namespace {

// Its "figures" is a count, unlike the array of the same name that MeasureJson adds to the outer
// object.
QJsonObject FoundJson(const FoundFigures& found)
{
    QJsonObject o{
        {QStringLiteral("figures"), found.count},
        {QStringLiteral("touching_edge"), found.touchingEdge},
        {QStringLiteral("left_out_at_edge"), found.leftOutAtEdge},
        {QStringLiteral("left_out_for_size"), found.leftOutForSize},
        {QStringLiteral("threshold"), ShownThresholdValue(found.threshold)},
        {QStringLiteral("threshold_measure"), ThresholdMeasureName(found.threshold.measure)},
        {QStringLiteral("threshold_automatic"), found.threshold.automatic}};
    // The tone is written only for objects; for another kind the key is absent.
    if (found.kind == FigureKind::Objects)
        o[QStringLiteral("objects")] = ObjectToneName(found.threshold.tone);
    return o;
}

QJsonArray PolygonsJson(const PolygonRegions& regions)
{
    QJsonArray polygons;
    // Raised before use, so polygons count from 1 in the order of the regions. Cut-outs get no
    // entry of their own, only a count in the region holding them.
    int number = 0;
    for (const PolygonRegion& region : regions.regions)
        polygons.append(QJsonObject{{QStringLiteral("polygon"), ++number},
                                    {QStringLiteral("area"), region.size.area},
                                    {QStringLiteral("perimeter"), region.size.perimeter},
                                    {QStringLiteral("height"), region.size.height},
                                    {QStringLiteral("width"), region.size.width},
                                    {QStringLiteral("cut_outs"), int(region.cutOuts.size())}});
    return polygons;
}

} // namespace

QString ThresholdMeasureName(InkMeasure measure)
{
    // Every measure other than Luma gets the second name, so a new InkMeasure value would need its
    // own case here.
    return measure == InkMeasure::Luma ? QStringLiteral("luma") : QStringLiteral("darkest channel");
}

QString ObjectToneName(ObjectTone tone)
{
    // Every tone other than Lighter reads as darker.
    return tone == ObjectTone::Lighter ? QStringLiteral("lighter") : QStringLiteral("darker");
}

QJsonObject InfoJson(const QString& file, const MeasureJobResult& r)
{
    QJsonObject o{{QStringLiteral("file"), file},
                  {QStringLiteral("dpi_x"), r.resolution.dpiX},
                  {QStringLiteral("dpi_y"), r.resolution.dpiY},
                  {QStringLiteral("width"), r.width},
                  {QStringLiteral("height"), r.height},
                  {QStringLiteral("bits_per_pixel"), r.bitsPerPixel},
                  {QStringLiteral("file_dpi_x"), r.resolution.fileDpiX},
                  {QStringLiteral("file_dpi_y"), r.resolution.fileDpiY},
                  {QStringLiteral("source"), ResolutionSourceName(r.resolution.source)},
                  {QStringLiteral("resolution_warning"), r.resolutionWarning}};
    if (r.pdf) {
        o[QStringLiteral("page")] = r.pdf->page;
        o[QStringLiteral("pages")] = r.pdf->pageCount;
        // A point is 1/72 inch and an inch 25.4 mm, so 595 points become about 209.9 mm.
        o[QStringLiteral("page_width_mm")] = r.pdf->sizePoints.width() * 25.4 / 72;
        o[QStringLiteral("page_height_mm")] = r.pdf->sizePoints.height() * 25.4 / 72;
    }
    return o;
}

// The part every measured file has, with or without figure rows. "unit" is the length's label; the
// area's own label and the map scale are added only with real-world units.
QJsonObject MeasureFileJson(const QString& file, const MeasureJobResult& r)
{
    const MeasureResults& v = r.measurement.results;
    QJsonObject o{{QStringLiteral("file"), file},
                  {QStringLiteral("dpi_x"), r.resolution.dpiX},
                  {QStringLiteral("dpi_y"), r.resolution.dpiY},
                  {QStringLiteral("unit"), LengthLabelOf(r)},
                  {QStringLiteral("area"), v.AreaValue},
                  {QStringLiteral("perimeter"), v.PerimeterValue},
                  {QStringLiteral("height"), v.HeightValue},
                  {QStringLiteral("width"), v.WidthValue},
                  {QStringLiteral("fill_pixel_count"), qint64(r.measurement.scan.FillPixelCount)},
                  {QStringLiteral("edge_pixel_count"), qint64(r.measurement.scan.EdgePixelCount)},
                  {QStringLiteral("contour_perimeter"), ContourPerimeterOf(r)},
                  {QStringLiteral("source"), ResolutionSourceName(r.resolution.source)}};
    if (r.found) o[QStringLiteral("found")] = FoundJson(*r.found);
    if (r.units) {
        o[QStringLiteral("area_unit")] = r.units->AreaLabel();
        o[QStringLiteral("map_scale")] = r.units->mapScale;
    }
    // Depends on the request and not on the list, so a job that placed only cut-outs can still
    // show an empty array.
    if (r.polygonsAsked) o[QStringLiteral("polygons")] = PolygonsJson(r.polygons);
    return o;
}

QJsonObject FigureJson(const NumberedFigure& numbered, const Figure& figure)
{
    QJsonObject row;
    // Keys and values come from the shared column table, so a column added there appears here
    // without a change. Each value function gets the numbering too, for columns the figure alone
    // cannot fill.
    for (const FigureColumn& column : FigureColumns())
        row[QLatin1String(column.name)] = column.value(figure, numbered);
    return row;
}

QJsonObject MeasureJson(const QString& file, const MeasureJobResult& result, bool perFigure,
                        double minArea)
{
    QJsonObject o = MeasureFileJson(file, result);
    // Without perFigure the key "figures" is missing; with it and no figure of at least minArea,
    // the array is there but empty.
    if (!perFigure) return o;
    QJsonArray figures;
    ForEachFigureAtLeast(result, minArea,
                         [&](const NumberedFigure& numbered, const Figure& figure) {
                             figures.append(FigureJson(numbered, figure));
                         });
    // Stored after the walk, because the object keeps the array as it is at this moment and later
    // appends would not reach it.
    o[QStringLiteral("figures")] = figures;
    return o;
}

} // namespace arealyx
