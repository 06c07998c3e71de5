#include "core/scan/ScanSize.h"

#include "core/image/PictureMemory.h"

#include <algorithm>
#include <cmath>

namespace arealyx {

namespace {

// The page at `resolution`, from its size at `dpi`: a side of p pixels covers less than p + 1
// pixels' length, and backends round a length down to whole pixels.
bool FitsAt(QSize page, int dpi, int resolution)
{
    const auto side = [dpi, resolution](int pixels) {
        return (std::int64_t(pixels) + 1) * resolution / dpi;
    };
    return side(page.width()) * side(page.height()) <= kMaxPicturePixels;
}

} // namespace

bool ScanFits(QSize page)
{
    return std::int64_t(page.width()) * page.height() <= kMaxPicturePixels;
}

int LargestFittingResolution(QSize page, int dpi, const ResolutionChoices& choices)
{
    if (page.isEmpty() || dpi <= 0) return 0;
    // The proportion first, then down a step at a time for the rounding of the sides.
    const double area = double(page.width()) * page.height();
    int best = int(std::floor(dpi * std::sqrt(double(kMaxPicturePixels) / area)));
    best = std::min(best, dpi);
    while (best > 0 && !FitsAt(page, dpi, best))
        --best;
    if (best <= 0) return 0;
    if (!choices.list.empty()) {
        int listed = 0;
        for (int value : choices.list)
            if (value <= best && value > listed) listed = value;
        return listed;
    }
    if (choices.max > 0) best = std::min(best, choices.max);
    if (best < choices.min) return 0;
    if (choices.quant > 0)
        best = choices.min + (best - choices.min) / choices.quant * choices.quant;
    return best;
}

} // namespace arealyx
