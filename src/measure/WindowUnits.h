#pragma once

#include "core/Units.h"
#include "core/document/PictureDocument.h"
#include "core/job/MeasureResult.h"
#include "core/measure/ResultScale.h"
#include "settings/WorkspaceState.h"

namespace arealyx {

// The units the window shows results in: the chosen length unit, its area unit and the
// picture's drawing scale. Every number the window shows goes through this one answer.
inline ResultUnits WindowResultUnits(const WorkspaceState& state, const PictureDocument& document)
{
    ResultUnits units;
    units.length = LengthUnitOfIndex(state.UnitIndex);
    units.area = state.AreaUnit;
    units.mapScale = document.MapScale();
    return units;
}

// The window's units at the picture's resolution. cm, mm and in at 1:1 stay the units of old; a
// unit the settings file does not know gives zeros, as it always did.
inline ResultScale WindowResultScale(const WorkspaceState& state, const PictureDocument& document)
{
    ResultScale scale{document.DpiX(), document.DpiY(), state.UnitIndex, std::nullopt};
    if (!UnitFromIndex(state.UnitIndex)) return scale;
    const ResultUnits units = WindowResultUnits(state, document);
    if (PlainUnitIndex(units) != state.UnitIndex) scale.units = units;
    return scale;
}

// A result of the picture shown, nothing measured yet, in the window's units.
inline MeasureJobResult WindowResult(const WorkspaceState& state, const PictureDocument& document)
{
    MeasureJobResult r;
    r.width = document.picture().width();
    r.height = document.picture().height();
    r.bitsPerPixel = document.picture().format.bitsPerPixel;
    r.resolution = document.resolution();
    const ResultScale scale = WindowResultScale(state, document);
    r.unitIndex = scale.unitIndex;
    r.units = scale.units;
    return r;
}

} // namespace arealyx
