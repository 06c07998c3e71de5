/*
 * Steps a zoom percent through the ascending level table by binary search.
 */
#include "core/Zoom.h"

#include <algorithm>
#include <iterator>

namespace arealyx {

int ZoomIn(int percent)
{
    const auto next = std::upper_bound(std::begin(kZoomLevels), std::end(kZoomLevels), percent);
    return next == std::end(kZoomLevels) ? percent : *next;
}

int ZoomOut(int percent)
{
    // The predecessor is strictly below percent: both 100 and 90 give 80.
    const auto below = std::lower_bound(std::begin(kZoomLevels), std::end(kZoomLevels), percent);
    return below == std::begin(kZoomLevels) ? percent : *std::prev(below);
}

} // namespace arealyx
