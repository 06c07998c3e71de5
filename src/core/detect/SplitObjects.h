#pragma once

#include "core/detect/MaskRegions.h"

#include <QRect>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace arealyx {

// Splitting touching objects at their necks: the exact Euclidean distance to what is not ink
// (the paper, a hole, a pinhole) over the object's own bounding box, one marker for each peak of
// that distance that stands out, and a marker-controlled watershed that draws one-pixel dividing
// lines.
//
// A peak stands out when the saddle joining it to a higher one lies lower than a fixed share of
// its own height, kSplitNeckShare: two touching seeds meet through a neck much narrower than
// either, while a leaf's lobes and a grain's bumps widen into the body. The rule is relative to
// each object's own size, so one value serves seeds of a millimetre and leaves of a palm.
//
// The dividing line's pixels belong to neither piece, as a line drawn by the user would not:
// the pieces' total is the object's area less the line. A piece under the smallest figure is
// never made: its peak is given back and the watershed run again. A hole stays inside one
// piece: pieces that share a hole's rim are joined, so a washer or a frame stays whole.
inline constexpr double kSplitNeckShare = 0.8;

struct SplitSettings {
    // Pixel size across and down in any common unit; distances are measured in the smaller.
    double pixelWidth = 1;
    double pixelHeight = 1;
    std::int64_t minimumPixels = 1;
    // Set from another thread: the split gives up and leaves the object whole.
    const std::atomic<bool>* cancel = nullptr;
};

struct SplitResult {
    int pieces = 1;                // 1: the object stays whole, and runs is empty
    std::vector<MaskRun> runs;     // of the pieces, row by row, region = the piece (0 based)
    std::vector<MaskRun> dividers; // the dividing lines' pixels, row by row, region = -1
    std::vector<char> touchesEdge; // per piece: a pixel in the picture's outer rows or columns
};

// Buffers reused from one object to the next, so a page of small objects allocates a few times.
struct SplitWorkspace {
    std::vector<char> set;
    std::vector<std::int32_t> level;
    std::vector<std::int32_t> order;
    std::vector<std::int32_t> counts;
    // Per cell, in turn: the distance down its column, the union-find links, the basins.
    std::vector<int> cell;
    std::vector<std::vector<std::int32_t>> buckets;
    std::vector<double> line, lineOut, envelope;
    std::vector<int> vertex;
};

// Splits the object made of `runs` (one 4-connected region, holes left clear) whose pixels lie
// inside `box`. `ink` is the picture's ink as thresholded, before pinholes were filled and
// broken rims sealed: distances are measured to what is not ink.
SplitResult SplitObject(std::span<const MaskRun> runs, const BitMask& ink, const QRect& box,
                        const SplitSettings& settings, SplitWorkspace& workspace);

} // namespace arealyx
