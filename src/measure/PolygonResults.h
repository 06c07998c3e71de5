#pragma once

#include "core/Units.h"
#include "core/job/MeasureResult.h"

#include <QList>

namespace arealyx {
class PictureDocument;
}

// The document's polygons measured in the units the window shows: a result that holds only the
// polygon regions (net of their cut-outs), ready for the Results rows, their CSV and the status
// line, and what each region's cut-outs take away.
struct WindowPolygons {
    arealyx::MeasureJobResult result;
    QList<double> cutOutAreas; // one per region, in the area unit
};

// `base` is the window's result of the picture, nothing measured yet.
WindowPolygons MeasureWindowPolygons(const arealyx::PictureDocument& document,
                                     arealyx::MeasureJobResult base);
