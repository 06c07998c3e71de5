#pragma once

#include <QSize>

#include <cstdint>
#include <vector>

namespace arealyx {

// The resolutions a scanner offers: a list of values, or a range from min to max in steps of
// quant (0: any value in the range). Empty list and no range: anything from 1 dpi up.
struct ResolutionChoices {
    std::vector<int> list;
    int min = 1;
    int max = 0; // 0: no upper end known
    int quant = 0;
};

// Whether a page of `page` pixels fits the largest picture the program holds.
bool ScanFits(QSize page);

// The largest resolution the scanner offers at which the page, `page` pixels at `dpi`, fits the
// largest picture the program holds. The page's length is only known to a pixel, so the answer
// may be a step below the true largest, never above it. 0 when none of the offered values fits.
int LargestFittingResolution(QSize page, int dpi, const ResolutionChoices& choices);

} // namespace arealyx
