#pragma once

#include "core/detect/Threshold.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace arealyx {

// A run of pixels on one row, x1 to x2 inclusive, and the region it belongs to.
struct MaskRun {
    int y;
    int x1;
    int x2;
    int region;
};

struct MaskRegion {
    std::int64_t pixels = 0;
    bool touchesEdge = false; // a pixel in the picture's first or last row or column
};

// The connected regions of the set (or of the clear) bits of a mask, as runs in row order.
struct MaskRegions {
    std::vector<MaskRun> runs;
    std::vector<MaskRegion> regions;
};

enum class Connectivity { Four, Eight };

// Labels the regions of bits equal to `value`, connected left, right, up and down (Four) or also
// diagonally (Eight). Once `stop` is set (from another thread) it gives up with nothing labelled.
MaskRegions LabelRegions(const BitMask& mask, bool value, Connectivity connectivity,
                         const std::atomic<bool>* stop = nullptr);

// Sets the bits of the runs whose region `keep` accepts.
template <class Keep> void PaintRuns(BitMask& mask, const MaskRegions& labelled, Keep keep);

// The root of i in a union-find forest of parent links, halving the path on the way.
inline int RootOf(std::vector<int>& parent, int i)
{
    while (parent[std::size_t(i)] != i) {
        parent[std::size_t(i)] = parent[std::size_t(parent[std::size_t(i)])];
        i = parent[std::size_t(i)];
    }
    return i;
}

// Sets bits x1 to x2 of row y.
void SetSpan(BitMask& mask, int y, int x1, int x2);

// A 3 x 3 dilation (a pixel is set when any pixel around it is); outside the picture is clear.
BitMask Dilate3x3(const BitMask& mask);

// A 3 x 3 erosion (a pixel stays set when every pixel around it is); outside counts as set.
BitMask Erode3x3(const BitMask& mask);

template <class Keep> void PaintRuns(BitMask& mask, const MaskRegions& labelled, Keep keep)
{
    for (const MaskRun& run : labelled.runs)
        if (keep(run.region)) SetSpan(mask, run.y, run.x1, run.x2);
}

} // namespace arealyx
