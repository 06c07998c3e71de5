#pragma once

#include "core/Units.h"
#include "core/document/PictureDocument.h"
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

} // namespace arealyx
