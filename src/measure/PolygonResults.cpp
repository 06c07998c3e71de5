#include "measure/PolygonResults.h"

#include "core/document/PictureDocument.h"

WindowPolygons MeasureWindowPolygons(const arealyx::PictureDocument& document,
                                     const arealyx::ResultUnits& units, int unitIndex)
{
    WindowPolygons measured;
    arealyx::MeasureJobResult& r = measured.result;
    r.width = document.picture().width();
    r.height = document.picture().height();
    r.source = document.Source();
    r.dpiX = document.DpiX();
    r.dpiY = document.DpiY();
    r.unitIndex = unitIndex;
    if (!IsPlainUnits(units, unitIndex)) r.units = units;
    const QList<arealyx::PlacedPolygon>& polygons = document.Polygons();
    r.polygonsAsked = !polygons.isEmpty();
    r.polygons = arealyx::MeasurePolygons(polygons, r.dpiX, r.dpiY);
    const double l = units.LengthPerInch();
    const double a = units.AreaPerSquareInch();
    for (arealyx::PolygonRegion& region : r.polygons.regions) {
        double cutOut = 0;
        for (int index : region.cutOuts)
            cutOut += arealyx::MeasurePolygon(polygons[index].vertices, r.dpiX, r.dpiY).area;
        measured.cutOutAreas << cutOut * a;
        region.size.area *= a;
        region.size.perimeter *= l;
        region.size.width *= l;
        region.size.height *= l;
    }
    return measured;
}

bool IsPlainUnits(const arealyx::ResultUnits& units, int unitIndex)
{
    // Only cm, mm and in at 1:1 in the unit squared are the units of old, as for the figures.
    return arealyx::PlainUnitIndex(units) == unitIndex;
}
