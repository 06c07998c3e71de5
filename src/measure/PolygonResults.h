#pragma once

#include "core/Units.h"
#include "core/measure/MeasureJob.h"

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

WindowPolygons MeasureWindowPolygons(const arealyx::PictureDocument& document,
                                     const arealyx::ResultUnits& units, int unitIndex);

// The plain units of unitIndex, with nothing real-world about them: their results need no unit
// columns of their own.
bool IsPlainUnits(const arealyx::ResultUnits& units, int unitIndex);
