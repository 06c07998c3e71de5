#pragma once

namespace arealyx {

// The zoom tool's levels in whole percent: 10, 20, 40, 60, ..., 220. The level is held as an
// integer so every path through the table lands on a level of the table; the zoom factor the
// tools use is the level divided by 100.
inline constexpr int kZoomLevels[] = {10, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220};

// One step in: the next level of the table above `percent`; at or beyond the last it stays.
int ZoomIn(int percent);

// One step out: the next level of the table below `percent`; at or below the first it stays.
int ZoomOut(int percent);

} // namespace arealyx
