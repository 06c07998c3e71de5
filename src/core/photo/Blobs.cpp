/*
 * Finds the dark regions of a photo and measures each by its moments. ReducePhoto shrinks the
 * photo to grey, thresholds it into an ink mask and erodes a copy of that mask step by step; at
 * each depth in kErosionDepths, Label splits what is left into regions and fits an ellipse to
 * them. A deeper level carries on from the mask of the one before, so the depths must ascend.
 * Positions and lengths are in reduced pixels, and factor leads back to the photo.
 */
#include "core/photo/Blobs.h"

#include "core/Rgb32.h"
#include "core/detect/Threshold.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace arealyx {

namespace {

constexpr int kReducedSide = 1000;

// One sample row per block of factor x factor pixels, averaged across the block's width: a
// factor-th of the photo is read, and grain averages out along the row.
QImage Reduce(const QImage& photo, int factor)
{
    // Whole division drops an incomplete block at the right and bottom, so no read passes the
    // photo's edge.
    const int w = photo.width() / factor, h = photo.height() / factor;
    QImage grey(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const auto* src =
            reinterpret_cast<const std::uint32_t*>(photo.constScanLine(y * factor + factor / 2));
        auto* dst = reinterpret_cast<std::uint32_t*>(grey.scanLine(y));
        for (int x = 0; x < w; ++x) {
            std::uint32_t sum = 0;
            for (int k = 0; k < factor; ++k) {
                const std::uint32_t p = src[x * factor + k];
                // The weights add up to 256, so a white pixel gives 255 * 256 and the division
                // below brings it back to 255.
                sum += 77 * ((p >> 16) & 0xFF) + 150 * ((p >> 8) & 0xFF) + 29 * (p & 0xFF);
            }
            const std::uint32_t v = sum / (256u * std::uint32_t(factor));
            dst[x] = 0xFF000000u | (v << 16) | (v << 8) | v;
        }
    }
    return grey;
}

// A pixel stays when it and its four neighbours are set; outside counts as set.
BitMask ErodeCross(const BitMask& mask)
{
    BitMask out(mask.width, mask.height);
    const int n = mask.words;
    if (n == 0) return out;
    // The bits in use in a row's last word: a width of 70 leaves 6, the value 63. A multiple of 64
    // fills the word and needs its own case, as the shift would give 0.
    const std::uint64_t last =
        mask.width % 64 ? (std::uint64_t{1} << (mask.width % 64)) - 1 : ~std::uint64_t{0};
    // Rows with the bits past the row's end set, so they never erode the last pixels.
    auto padded = [&](int y, std::vector<std::uint64_t>& row) {
        if (y < 0 || y >= mask.height) {
            std::fill(row.begin(), row.end(), ~std::uint64_t{0});
            return;
        }
        std::copy(mask.Row(y), mask.Row(y) + n, row.begin());
        row[std::size_t(n - 1)] |= ~last;
    };
    const auto words = static_cast<std::size_t>(n);
    std::vector<std::uint64_t> up(words), r(words), down(words);
    for (int y = 0; y < mask.height; ++y) {
        padded(y - 1, up);
        padded(y, r);
        padded(y + 1, down);
        std::uint64_t* o = out.Row(y);
        for (std::size_t i = 0; i < std::size_t(n); ++i) {
            // Pixels run from the low bit up, so the left neighbour of bit 0 is bit 63 of the word
            // before.
            const std::uint64_t left = i > 0 ? r[i - 1] >> 63 : 1;
            const std::uint64_t right =
                i + 1 < std::size_t(n) ? r[i + 1] << 63 : std::uint64_t{1} << 63;
            // Each shift lays one neighbour over every pixel, 64 at a time. With bits 2 to 4 set
            // and the rows above and below full, only bit 3 stays.
            o[i] = r[i] & ((r[i] << 1) | left) & ((r[i] >> 1) | right) & up[i] & down[i];
        }
        // Clears the padding again, so it is not taken for ink.
        o[n - 1] &= last;
    }
    return out;
}

ErodedRegions Label(const BitMask& cores, int depth)
{
    ErodedRegions level;
    level.depth = depth;
    level.regions = LabelRegions(cores, true, Connectivity::Four);
    const std::size_t count = level.regions.regions.size();
    // The bounds start inside out, so the first run sets them.
    struct Sums {
        double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        int x1 = INT32_MAX, y1 = INT32_MAX, x2 = -1, y2 = -1;
    };
    std::vector<Sums> sums(count);
    for (const MaskRun& run : level.regions.runs) {
        Sums& s = sums[std::size_t(run.region)];
        const double n = run.x2 - run.x1 + 1;
        const double a = run.x1, b = run.x2, y = run.y;
        // Adds a whole run at once, both ends included: for 3..5, n is 3, sx is 12 and sxx is 55 -
        // 5 = 50.
        const double sx = (a + b) * n / 2;
        // Sum of x squared over a..b.
        const double sxx = (b * (b + 1) * (2 * b + 1) - (a - 1) * a * (2 * a - 1)) / 6;
        s.n += n;
        s.sx += sx;
        s.sy += y * n;
        s.sxx += sxx;
        s.syy += y * y * n;
        s.sxy += y * sx;
        s.x1 = std::min(s.x1, run.x1);
        s.x2 = std::max(s.x2, run.x2);
        s.y1 = std::min(s.y1, run.y);
        s.y2 = std::max(s.y2, run.y);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Sums& s = sums[i];
        // Too small to measure, yet still in level.regions; a blob's place in the list may thus
        // differ from its region's, and b.region is the link.
        if (s.n < 4) continue;
        Blob b;
        b.region = int(i);
        b.depth = depth;
        b.pixels = s.n;
        const double cx = s.sx / s.n, cy = s.sy / s.n;
        b.centre = {cx + 0.5, cy + 0.5}; // pixel centres
        // A pixel is a unit square: its own spread adds 1/12 to each axis.
        b.xx = s.sxx / s.n - cx * cx + 1.0 / 12;
        b.yy = s.syy / s.n - cy * cy + 1.0 / 12;
        b.xy = s.sxy / s.n - cx * cy;
        b.bounds = QRect(QPoint(s.x1, s.y1), QPoint(s.x2, s.y2));
        b.touchesEdge = level.regions.regions[i].touchesEdge;
        // mid + diff and mid - diff are the eigenvalues of the moment matrix, the spread along the
        // long and the short axis.
        const double mid = (b.xx + b.yy) / 2;
        const double diff =
            std::sqrt(std::max(0.0, (b.xx - b.yy) * (b.xx - b.yy) / 4 + b.xy * b.xy));
        // A disc of radius r has a spread of r² / 4, hence twice the root. An eroded disc of
        // radius 10 has 25 on both axes, giving 10, and a depth of 2 restores 12.
        b.major = 2 * std::sqrt(mid + diff) + depth;
        b.minor = 2 * std::sqrt(std::max(1e-9, mid - diff)) + depth;
        b.angle = 0.5 * std::atan2(2 * b.xy, b.xx - b.yy);
        level.blobs.push_back(b);
    }
    return level;
}

} // namespace

ReducedPhoto ReducePhoto(const QImage& input)
{
    const QImage photo = InRgb32(input, Argb32::TakeAsIs);
    ReducedPhoto r;
    // A longer side of 4032 gives factor 4 and 1008 pixels; one of 1999 gives 1 and is not
    // reduced.
    r.factor = std::max(1, std::max(photo.width(), photo.height()) / kReducedSide);
    r.grey = Reduce(photo, r.factor);
    r.ink = InkMask(r.grey, AutomaticThreshold(r.grey));
    BitMask cores = r.ink;
    int depth = 0;
    for (const int target : kErosionDepths) {
        // depth is not reset between targets: two steps reach 2, six more reach 8. Even steps use
        // the square, odd ones the cross.
        for (; depth < target; ++depth)
            cores = depth % 2 ? ErodeCross(cores) : Erode3x3(cores);
        r.levels.push_back(Label(cores, depth));
    }
    return r;
}

} // namespace arealyx
