/*
 * Labels the connected regions of a bit mask and grows or shrinks a mask by one pixel, working on
 * rows of 64-bit words whose lowest bit is the leftmost pixel. Labelling makes one pass down the
 * rows, linking each run to those it touches in the row above through a union-find forest, and a
 * second pass over the runs that turns roots into region numbers and adds up sizes. Bits beyond
 * the picture's width need care throughout: searches stop at the width, and both 3 x 3 operations
 * clear them in their results.
 */
#include "core/detect/MaskRegions.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace arealyx {
namespace {

// Bits of the last word of a row that lie inside the picture.
std::uint64_t LastWordMask(int width)
{
    // From 1 to 64: width 70 gives 6 and width 64 gives 64. The full word is a case apart, since
    // shifting a 64-bit value by 64 is undefined.
    const int used = width - 64 * ((width - 1) / 64);
    return used == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << used) - 1;
}

// The first x in [x, width) whose bit (xor flip) is set, or width.
int NextSet(const std::uint64_t* row, int x, int width, std::uint64_t flip)
{
    // Also keeps the read inside the row: at width 128, x = 128 would index a third word.
    if (x >= width) return width;
    int i = x >> 6;
    // The shift drops the pixels left of x: for x = 70 it clears bits 0 to 5 of word 1.
    std::uint64_t word = (row[i] ^ flip) & (~std::uint64_t{0} << (x & 63));
    const int words = (width + 63) / 64;
    while (word == 0) {
        if (++i >= words) return width;
        word = row[i] ^ flip;
    }
    // When clear bits are sought, the spare bits past the width read as hits, hence the cap.
    return std::min(width, 64 * i + std::countr_zero(word));
}

void Unite(std::vector<int>& parent, int a, int b)
{
    a = RootOf(parent, a);
    b = RootOf(parent, b);
    // The smaller index becomes the root, so a region's root is its earliest run.
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
}

} // namespace

void SetSpan(BitMask& mask, int y, int x1, int x2)
{
    std::uint64_t* row = mask.Row(y);
    // Goes word by word: columns 60 to 130 are set as 4, 64 and 3 bits. Nothing is clipped, so
    // both ends must lie within the row.
    for (int x = x1; x <= x2;) {
        const int bit = x & 63;
        const int n = std::min(64 - bit, x2 - x + 1);
        const std::uint64_t ones = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
        row[x >> 6] |= ones << bit;
        x += n;
    }
}

MaskRegions LabelRegions(const BitMask& mask, bool value, Connectivity connectivity,
                         const std::atomic<bool>* stop)
{
    MaskRegions out;
    const int w = mask.width;
    const int h = mask.height;
    const std::uint64_t flip = value ? 0 : ~std::uint64_t{0};
    // With a slack of 1, runs at 3 to 5 and 6 to 8 on neighbouring rows join by their corners;
    // with 0 they must share a column.
    const int slack = connectivity == Connectivity::Eight ? 1 : 0;
    std::vector<int> parent;
    std::size_t previousBegin = 0;
    for (int y = 0; y < h; ++y) {
        // The empty result looks like a mask without regions, so the caller has to check the flag
        // itself.
        if (stop != nullptr && y % 64 == 0 && stop->load(std::memory_order_relaxed)) return {};
        const std::uint64_t* row = mask.Row(y);
        const std::size_t begin = out.runs.size();
        for (int x = NextSet(row, 0, w, flip); x < w;) {
            const int end = NextSet(row, x, w, ~flip);
            const int id = int(out.runs.size());
            // Until the second pass the region field holds only the run's own index.
            out.runs.push_back({y, x, end - 1, id});
            parent.push_back(id);
            x = NextSet(row, end, w, flip);
        }
        // Runs of this row against the runs of the row above, both in order of x.
        std::size_t i = previousBegin, j = begin;
        while (y > 0 && i < begin && j < out.runs.size()) {
            const MaskRun& above = out.runs[i];
            const MaskRun& here = out.runs[j];
            if (above.x1 <= here.x2 + slack && here.x1 <= above.x2 + slack)
                Unite(parent, int(i), int(j));
            // The run that ends first is finished with: runs of one row have at least one pixel
            // between them, so the other row's next run starts too far right to touch it, even
            // diagonally.
            if (above.x2 < here.x2)
                ++i;
            else
                ++j;
        }
        previousBegin = begin;
    }
    std::vector<int> regionOf(out.runs.size(), -1);
    for (std::size_t k = 0; k < out.runs.size(); ++k) {
        MaskRun& run = out.runs[k];
        const int root = RootOf(parent, int(k));
        // As the root is the region's earliest run, regions are numbered in the order they first
        // appear.
        if (regionOf[root] < 0) {
            regionOf[root] = int(out.regions.size());
            out.regions.emplace_back();
        }
        run.region = regionOf[root];
        MaskRegion& region = out.regions[run.region];
        region.pixels += run.x2 - run.x1 + 1;
        region.touchesEdge =
            region.touchesEdge || run.y == 0 || run.y == h - 1 || run.x1 == 0 || run.x2 == w - 1;
    }
    return out;
}

// Done as a pass along the rows and then one over three rows, which together cover the 3 x 3
// square.
BitMask Dilate3x3(const BitMask& mask)
{
    BitMask across(mask.width, mask.height);
    const int n = mask.words;
    if (n == 0) return across;
    for (int y = 0; y < mask.height; ++y) {
        const std::uint64_t* r = mask.Row(y);
        std::uint64_t* o = across.Row(y);
        for (int i = 0; i < n; ++i) {
            // Pixels next to each other can lie in different words: the left neighbour of bit 0 is
            // bit 63 of the word before.
            const std::uint64_t left = i > 0 ? r[i - 1] >> 63 : 0;
            const std::uint64_t right = i + 1 < n ? r[i + 1] << 63 : 0;
            o[i] = r[i] | (r[i] << 1) | left | (r[i] >> 1) | right;
        }
        // The shift can push the last pixel past the width, and such a bit must not stay in the
        // mask.
        o[n - 1] &= LastWordMask(mask.width);
    }
    BitMask out(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y) {
        std::uint64_t* o = out.Row(y);
        for (int dy = -1; dy <= 1; ++dy) {
            if (y + dy < 0 || y + dy >= mask.height) continue;
            const std::uint64_t* a = across.Row(y + dy);
            for (int i = 0; i < n; ++i)
                o[i] |= a[i];
        }
    }
    return out;
}

BitMask Erode3x3(const BitMask& mask)
{
    BitMask across(mask.width, mask.height);
    const int n = mask.words;
    if (n == 0) return across;
    const std::uint64_t last = LastWordMask(mask.width);
    std::vector<std::uint64_t> r(std::size_t(n) + 0);
    for (int y = 0; y < mask.height; ++y) {
        std::copy(mask.Row(y), mask.Row(y) + n, r.begin());
        r[n - 1] |= ~last; // past the row's end counts as set
        std::uint64_t* o = across.Row(y);
        for (int i = 0; i < n; ++i) {
            // The 1 stands for the set pixel outside, so ink in column 0 is not worn away from
            // that side.
            const std::uint64_t left = i > 0 ? r[i - 1] >> 63 : 1;
            const std::uint64_t right = i + 1 < n ? r[i + 1] << 63 : std::uint64_t{1} << 63;
            o[i] = r[i] & ((r[i] << 1) | left) & ((r[i] >> 1) | right);
        }
    }
    BitMask out(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y) {
        std::uint64_t* o = out.Row(y);
        // Starts full because rows are combined by AND; skipping a row outside the picture then
        // amounts to counting it as set.
        std::fill(o, o + n, ~std::uint64_t{0});
        for (int dy = -1; dy <= 1; ++dy) {
            if (y + dy < 0 || y + dy >= mask.height) continue;
            const std::uint64_t* a = across.Row(y + dy);
            for (int i = 0; i < n; ++i)
                o[i] &= a[i];
        }
        o[n - 1] &= last;
    }
    return out;
}

} // namespace arealyx
