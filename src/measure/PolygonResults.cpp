/*
 * Measures the polygon regions in inches at the base result's resolution, then converts their
 * sizes and cut-out areas to the window's units.
 */
#include "measure/PolygonResults.h"

#include "core/document/PictureDocument.h"

WindowPolygons MeasureWindowPolygons(const arealyx::PictureDocument& document,
                                     arealyx::MeasureJobResult base)
{
    WindowPolygons measured;
    arealyx::MeasureJobResult& r = measured.result;
    r = std::move(base);
    const QList<arealyx::PlacedPolygon>& polygons = document.Polygons();
    r.polygonsAsked = !polygons.isEmpty();
    r.polygons = arealyx::MeasurePolygons(polygons, r.resolution.dpiX, r.resolution.dpiY);
    const arealyx::ResultScale scale = r.Scale();
    for (arealyx::PolygonRegion& region : r.polygons.regions) {
        arealyx::PolygonSize cutOut;
        // These indices point into the document's polygon list, not the regions; areas of 1 and 2
        // square inches convert together as 3.
        for (int index : region.cutOuts)
            cutOut.area += arealyx::MeasurePolygon(polygons[index].vertices, r.resolution.dpiX,
                                                   r.resolution.dpiY)
                               .area;
        measured.cutOutAreas << scale.FromInches(cutOut).area;
        // Overwrites the inches in place, so a second pass would scale twice.
        region.size = scale.FromInches(region.size);
    }
    return measured;
}
