/*
 * Turns a picture into a one-bit ink mask by comparing each pixel's measure with a threshold that
 * can follow the paper's brightness. The threshold is built either from a given value or from a
 * sparse sample of the picture, which yields the measure, a smoothed map of paper levels and one
 * boundary at a reference paper level. The mask step then interpolates that map into one limit per
 * 16-pixel block and tests the pixels against it. Lighter objects are handled by inverting pixels
 * as they are read, so the threshold carries its tone along and the mask step must use the same
 * one. Measures are compared in 1/256 of a level, while histograms use whole levels.
 */
#include "core/detect/Threshold.h"

#include "core/Rgb32.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace arealyx {
namespace {

using Histogram = std::array<double, 256>;

// Tile side in pixels. It divides evenly by the sampling steps 1, 2 and 4, so a tile covers
// exactly 64, 32 or 16 samples a side and sample indices line up with tile indices.
constexpr int kTile = 64;
// Paper noise (grain, JPEG ringing) stays within this many levels of the paper's own level.
constexpr double kPaperNoise = 12;

// The defaults are also the answer for an empty or single-level histogram, where no split has
// pixels on both sides.
struct OtsuSplit {
    int split = 127;       // class 0 is [0, split], class 1 (split, 255]
    double separation = 0; // between-class variance over the total variance, 0 to 1
};

// Takes the totals in one pass, then moves one level at a time from class 1 to class 0, so each
// candidate split costs constant time. With 100 pixels at 50 and 100 at 200, the variance and the
// best between-class variance are both 5625, giving split 50 and separation 1.
OtsuSplit Otsu(const Histogram& h)
{
    double total = 0, sum = 0, sumSquares = 0;
    for (int i = 0; i < 256; ++i) {
        total += h[i];
        sum += i * h[i];
        sumSquares += double(i) * i * h[i];
    }
    OtsuSplit best;
    if (total <= 0) return best;
    const double mean = sum / total;
    const double variance = sumSquares / total - mean * mean;
    double w0 = 0, sum0 = 0, bestBetween = -1;
    // Stops at 254, so class 1 has at least level 255 and callers can use split + 1 as the start
    // of a range.
    for (int t = 0; t < 255; ++t) {
        w0 += h[t];
        sum0 += t * h[t];
        const double w1 = total - w0;
        // An empty class has no mean, and the divisions below would be by zero.
        if (w0 <= 0 || w1 <= 0) continue;
        const double m0 = sum0 / w0;
        const double m1 = (sum - sum0) / w1;
        const double between = w0 * w1 * (m0 - m1) * (m0 - m1) / (total * total);
        // Strictly greater: across an empty gap between two peaks all splits score the same, and
        // the lowest one is kept.
        if (between > bestBetween) {
            bestBetween = between;
            best.split = t;
        }
    }
    // bestBetween is still -1 if no split was possible, hence the floor at 0.
    best.separation = variance > 0 ? std::max(0.0, bestBetween) / variance : 0;
    return best;
}

// The most common level in [from, to], on the histogram of that range smoothed over five levels
// (weighted 1, 2, 3, 2, 1) so that quantisation combs do not decide it while a sharp peak stays
// where it is, and the other class's peak beside the range does not leak in; of equal smoothed
// counts the level with more pixels of its own wins.
int Mode(const Histogram& h, int from, int to)
{
    int best = to;
    double bestCount = -1;
    for (int i = from; i <= to; ++i) {
        double c = 0;
        // The window is cut at the range's ends, so a peak at 255 is weighted 3, 2, 1 downwards
        // only. In a range without pixels the count is 0 everywhere and the first level, from, is
        // returned.
        for (int k = std::max(from, i - 2); k <= std::min(to, i + 2); ++k)
            c += (3 - std::abs(k - i)) * h[k];
        if (c > bestCount || (c == bestCount && h[i] > h[best])) {
            bestCount = c;
            best = i;
        }
    }
    return best;
}

// A pixel as the threshold reads it: lighter objects are found on the negative.
constexpr std::uint32_t kNegative = 0x00FFFFFF;
// The XOR turns each colour channel c into 255 - c and leaves the top byte alone: 0xFF102030
// becomes 0xFFEFDFCF.
std::uint32_t Toned(std::uint32_t p, ObjectTone tone)
{
    return tone == ObjectTone::Lighter ? p ^ kNegative : p;
}

// Every `step`-th pixel of every `step`-th row, both measures as whole levels.
struct Samples {
    int step = 1;
    int width = 0; // in samples
    int height = 0;
    std::vector<std::uint8_t> luma;
    std::vector<std::uint8_t> darkest;
};

// The step grows with the area to bound the work: 3000 x 2000 pixels exceed 4,194,304, so the step
// is 4 and there are 750 x 500 samples. Sizes round up, yet the last sample stays inside: width
// 1001 at step 2 gives 501 samples, the last at x = 1000.
Samples Sample(const QImage& image, ObjectTone tone)
{
    Samples s;
    const qint64 area = qint64(image.width()) * image.height();
    s.step = area <= (qint64{1} << 20) ? 1 : area <= (qint64{1} << 22) ? 2 : 4;
    s.width = (image.width() + s.step - 1) / s.step;
    s.height = (image.height() + s.step - 1) / s.step;
    s.luma.resize(std::size_t(s.width) * std::size_t(s.height));
    s.darkest.resize(s.luma.size());
    std::size_t i = 0;
    for (int sy = 0; sy < s.height; ++sy) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(sy * s.step));
        for (int sx = 0; sx < s.width; ++sx, ++i) {
            const std::uint32_t p = Toned(row[sx * s.step], tone);
            s.luma[i] = std::uint8_t(InkMeasureOf(p, InkMeasure::Luma) >> 8);
            s.darkest[i] = std::uint8_t(InkMeasureOf(p, InkMeasure::DarkestChannel) >> 8);
        }
    }
    return s;
}

// Tiles whose brightest part is still ink lie under an object: they take the mean of their
// known neighbours, ring by ring, then the whole map is smoothed once.
void FillCoveredTiles(std::vector<float>& paper, std::vector<char>& known, int gw, int gh,
                      float fallback)
{
    // With no known tile there is nothing to spread from, so the map becomes flat at the fallback.
    if (std::find(known.begin(), known.end(), 1) == known.end()) {
        std::fill(paper.begin(), paper.end(), fallback);
        return;
    }
    for (bool changed = true; changed;) {
        changed = false;
        // New tiles are marked in a copy, so one filled in this pass does not feed its neighbours
        // until the next and the result does not depend on scan order. A single row 240, ?, ?, 200
        // becomes 240, 240, 200, 200.
        std::vector<char> next = known;
        for (int ty = 0; ty < gh; ++ty)
            for (int tx = 0; tx < gw; ++tx) {
                const int i = ty * gw + tx;
                if (known[i]) continue;
                double sum = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = tx + dx, y = ty + dy;
                        if (x < 0 || y < 0 || x >= gw || y >= gh || !known[y * gw + x]) continue;
                        sum += paper[y * gw + x];
                        ++n;
                    }
                if (n > 0) {
                    paper[i] = float(sum / n);
                    next[i] = 1;
                    changed = true;
                }
            }
        known.swap(next);
    }
    // A separate buffer keeps the means on unsmoothed values. The row 240, 240, 200, 200 becomes
    // about 240, 227, 213, 200.
    std::vector<float> smooth(paper.size());
    for (int ty = 0; ty < gh; ++ty)
        for (int tx = 0; tx < gw; ++tx) {
            double sum = 0;
            int n = 0;
            for (int y = std::max(0, ty - 1); y <= std::min(gh - 1, ty + 1); ++y)
                for (int x = std::max(0, tx - 1); x <= std::min(gw - 1, tx + 1); ++x) {
                    sum += paper[y * gw + x];
                    ++n;
                }
            smooth[ty * gw + tx] = float(sum / n);
        }
    paper.swap(smooth);
}

// The threshold of each 16-pixel block of a row, in 1/256 level, interpolated between tile
// centres; a fixed threshold gives one value everywhere.
class ThresholdRows {
public:
    // Keeps a reference to t, which must outlive this object. The block count rounds up, so a
    // partial last block has a limit of its own.
    ThresholdRows(const InkThreshold& t, int width) : t_(t), blocks_((width + 15) / 16)
    {
        row_.assign(std::size_t(blocks_), std::int32_t(std::lround(t.value * 256)));
        if (t.paper.empty()) return;
        // Converts a paper level straight into a limit. With value 150 and reference 240, paper at
        // 200 gives 125 levels, or 32000.
        scale_ = t.value * 256 / t.referencePaper;
        for (int b = 0; b < blocks_; ++b) {
            // Position of the block's centre in units of tiles, counted from the first tile's
            // centre. Block 4 is centred at 72, so with 64-pixel tiles fx = (72 - 32) / 64 =
            // 0.625. Clamping holds the edge tile's level out to the picture's border.
            const double fx = std::clamp((16.0 * b + 8 - t.tileSize / 2.0) / t.tileSize, 0.0,
                                         double(t.gridWidth - 1));
            const int j0 = int(fx);
            columns_.push_back({j0, std::min(j0 + 1, t.gridWidth - 1), fx - j0});
        }
        column_.resize(std::size_t(t.gridWidth));
    }

    // Blends the two nearest tile rows once per tile column, then blends those columns for each
    // block. The returned vector is overwritten by the next call, so use it before asking for
    // another row.
    const std::vector<std::int32_t>& ForRow(int y)
    {
        if (t_.paper.empty()) return row_;
        const double fy =
            std::clamp((y + 0.5 - t_.tileSize / 2.0) / t_.tileSize, 0.0, double(t_.gridHeight - 1));
        const int i0 = int(fy);
        const int i1 = std::min(i0 + 1, t_.gridHeight - 1);
        const double wy = fy - i0;
        const float* a = t_.paper.data() + std::size_t(i0) * t_.gridWidth;
        const float* b = t_.paper.data() + std::size_t(i1) * t_.gridWidth;
        for (int j = 0; j < t_.gridWidth; ++j)
            column_[j] = (a[j] + (b[j] - a[j]) * wy) * scale_;
        for (int k = 0; k < blocks_; ++k) {
            const Column& c = columns_[k];
            row_[k] = std::int32_t(
                std::lround(column_[c.j0] + (column_[c.j1] - column_[c.j0]) * c.weight));
        }
        return row_;
    }

private:
    struct Column {
        int j0;
        int j1;
        double weight;
    };
    const InkThreshold& t_;
    int blocks_;
    double scale_ = 1;
    std::vector<Column> columns_;
    // Limits at the tile columns' centres for the current row, before blending across.
    std::vector<double> column_;
    std::vector<std::int32_t> row_;
};

#if defined(__SSE2__)
// Bit i set when pixel p[i]'s measure (on the negative when Negative) is below `threshold`, for 16
// pixels.
template <InkMeasure M, bool Negative>
std::uint32_t Below16(const std::uint32_t* p, std::int32_t threshold)
{
    const __m128i limit = _mm_set1_epi32(threshold);
    const __m128i low = _mm_set1_epi32(0xFF);
    // Tests four pixels and leaves all ones in the lanes that are below the limit.
    auto below4 = [&](int i) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if constexpr (Negative) v = _mm_xor_si128(v, _mm_set1_epi32(int(kNegative)));
        __m128i m;
        // A 16-bit multiply is enough: each lane's upper half is zero and the largest product, 255
        // * 150 = 38250, fits in 16 bits. The sum reaches at most 65280, positive in the signed
        // 32-bit compare.
        if constexpr (M == InkMeasure::Luma) {
            const __m128i b = _mm_and_si128(v, low);
            const __m128i g = _mm_and_si128(_mm_srli_epi32(v, 8), low);
            const __m128i r = _mm_and_si128(_mm_srli_epi32(v, 16), low);
            m = _mm_add_epi32(_mm_add_epi32(_mm_mullo_epi16(r, _mm_set1_epi32(77)),
                                            _mm_mullo_epi16(g, _mm_set1_epi32(150))),
                              _mm_mullo_epi16(b, _mm_set1_epi32(29)));
        } else {
            // After the shifts, the lowest byte of each lane holds blue, green and red in turn, so
            // it ends as the minimum of the three. The other bytes are leftovers and are masked
            // off.
            m = _mm_min_epu8(v, _mm_srli_epi32(v, 8));
            m = _mm_min_epu8(m, _mm_srli_epi32(v, 16));
            m = _mm_slli_epi32(_mm_and_si128(m, low), 8);
        }
        return _mm_cmplt_epi32(m, limit);
    };
    // Signed packing keeps -1 and 0 intact and preserves pixel order, so the final byte mask has
    // pixel 0 in bit 0.
    const __m128i a = _mm_packs_epi32(below4(0), below4(4));
    const __m128i b = _mm_packs_epi32(below4(8), below4(12));
    return std::uint32_t(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
}
#else
// Plain version with the same bit order and the same results, for builds without SSE2.
template <InkMeasure M, bool Negative>
std::uint32_t Below16(const std::uint32_t* p, std::int32_t threshold)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 16; ++i)
        bits |= std::uint32_t(InkMeasureOf(Negative ? p[i] ^ kNegative : p[i], M) < threshold) << i;
    return bits;
}
#endif

// Bits are only ever set, so the mask must arrive cleared and at the image's size. Measure and
// tone are template arguments, which keeps those choices out of the pixel loop.
template <InkMeasure M, bool Negative>
void MaskRows(const QImage& image, const InkThreshold& t, BitMask& mask,
              const std::atomic<bool>* stop)
{
    const int w = image.width();
    const int full = w / 16;
    ThresholdRows thresholds(t, w);
    for (int y = 0; y < image.height(); ++y) {
        // Looking once in 64 rows keeps the check cheap. Relaxed order suffices because the flag
        // guards no other data.
        if (stop != nullptr && y % 64 == 0 && stop->load(std::memory_order_relaxed)) return;
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        const std::vector<std::int32_t>& limit = thresholds.ForRow(y);
        std::uint64_t* bits = mask.Row(y);
        // Four 16-pixel blocks fill one word: block 5 goes to word 1, shifted by 16.
        for (int b = 0; b < full; ++b)
            bits[b / 4] |= std::uint64_t(Below16<M, Negative>(row + 16 * b, limit[b]))
                           << (16 * (b % 4));
        // The remaining pixels go one by one, since a 16-pixel load could run past the row.
        // limit[full] exists whenever this loop runs, and bits beyond the width stay 0.
        for (int x = 16 * full; x < w; ++x)
            if (InkMeasureOf(Negative ? row[x] ^ kNegative : row[x], M) < limit[full])
                bits[x >> 6] |= std::uint64_t{1} << (x & 63);
    }
}

} // namespace

// The luma weights add up to 256, so a grey pixel measures the same both ways. Pure yellow gives
// 57885 in luma, about level 226, but 0 by its darkest channel. The top byte is ignored.
int InkMeasureOf(unsigned rgb, InkMeasure measure)
{
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    if (measure == InkMeasure::Luma) return 77 * r + 150 * g + 29 * b;
    return std::min({r, g, b}) << 8;
}

// Leaves the paper map empty, which is what makes the limit uniform. For lighter objects 200 is
// stored as 55: luma 201 is 54 on the negative and counts as ink, while 200 is 55 and does not.
InkThreshold FixedThreshold(int value, ObjectTone tone)
{
    InkThreshold t;
    t.tone = tone;
    const int v = std::clamp(value, 0, 255);
    // Luma above v on the picture is luma below 255 - v on its negative.
    t.value = tone == ObjectTone::Lighter ? 255 - v : v;
    return t;
}

// Undoes the inversion made for lighter objects, so a stored 55 is shown as 200.
double ShownThresholdValue(const InkThreshold& t)
{
    return t.tone == ObjectTone::Lighter ? 255 - t.value : t.value;
}

ObjectTone ObjectToneOf(const QImage& input)
{
    if (input.isNull()) return ObjectTone::Darker;
    const QImage image = InRgb32(input, Argb32::TakeAsIs);
    const int w = image.width(), h = image.height();
    // A coarse sample tells which class the border holds.
    const int step = std::max(1, int(std::sqrt(double(w) * h / double(1 << 16))));
    // A tenth of the shorter side, at least one pixel. Row 0 is always sampled and always in the
    // band, so the border histogram is never empty.
    const int band = std::max(1, std::min(w, h) / 10);
    Histogram all{}, border{};
    for (int y = 0; y < h; y += step) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        const bool rowInBand = y < band || y >= h - band;
        for (int x = 0; x < w; x += step) {
            const int level = InkMeasureOf(row[x], InkMeasure::Luma) >> 8;
            all[level] += 1;
            if (rowInBand || x < band || x >= w - band) border[level] += 1;
        }
    }
    // The split comes from the whole picture because a plain border may hold only one class and
    // could not be divided by itself.
    const int last = Otsu(all).split; // dark is [0, last]
    auto darkShare = [last](const Histogram& hist) {
        double dark = 0, total = 0;
        for (int i = 0; i < 256; ++i) {
            total += hist[i];
            if (i <= last) dark += hist[i];
        }
        return total > 0 ? dark / total : 0;
    };
    const double borderDark = darkShare(border);
    // The border decides only with a clear majority. At 55% dark it does not, and the whole
    // picture is asked; an exact half there gives Darker.
    if (borderDark >= 0.6) return ObjectTone::Lighter;
    if (borderDark <= 0.4) return ObjectTone::Darker;
    return darkShare(all) > 0.5 ? ObjectTone::Lighter : ObjectTone::Darker;
}

InkThreshold AutomaticThreshold(const QImage& input, ObjectTone tone)
{
    InkThreshold t;
    t.automatic = true;
    t.tone = tone;
    // A null picture keeps the default value of 128 and no paper map.
    if (input.isNull()) return t;
    const QImage image = InRgb32(input, Argb32::TakeAsIs);
    const Samples s = Sample(image, tone);

    Histogram lumaHistogram{}, darkestHistogram{};
    for (std::size_t i = 0; i < s.luma.size(); ++i) {
        lumaHistogram[s.luma[i]] += 1;
        darkestHistogram[s.darkest[i]] += 1;
    }
    const OtsuSplit lumaSplit = Otsu(lumaHistogram);
    const OtsuSplit darkestSplit = Otsu(darkestHistogram);
    // Luma unless the darkest channel separates clearly better: it is the less noisy measure.
    const bool useDarkest = darkestSplit.separation > lumaSplit.separation + 0.02;
    t.measure = useDarkest ? InkMeasure::DarkestChannel : InkMeasure::Luma;
    const std::vector<std::uint8_t>& values = useDarkest ? s.darkest : s.luma;
    // A first, rough split on unlevelled values, used to tell paper tiles from covered ones. The
    // final boundary comes from a second split after levelling.
    const int split = (useDarkest ? darkestSplit : lumaSplit).split;

    // The paper's level in each tile: the brightest tenth of it, unless that is ink too.
    t.tileSize = kTile;
    t.gridWidth = (image.width() + kTile - 1) / kTile;
    t.gridHeight = (image.height() + kTile - 1) / kTile;
    const int tileSamples = std::max(1, kTile / s.step);
    t.paper.assign(std::size_t(t.gridWidth) * std::size_t(t.gridHeight), 0);
    std::vector<char> known(t.paper.size(), 0);
    std::vector<float> knownLevels;
    for (int ty = 0; ty < t.gridHeight; ++ty)
        for (int tx = 0; tx < t.gridWidth; ++tx) {
            std::array<int, 256> h{};
            int n = 0;
            for (int sy = ty * tileSamples; sy < std::min(s.height, (ty + 1) * tileSamples); ++sy)
                for (int sx = tx * tileSamples; sx < std::min(s.width, (tx + 1) * tileSamples);
                     ++sx, ++n)
                    ++h[values[std::size_t(sy) * s.width + sx]];
            // Walks down from white until a tenth of the tile's samples are counted: for 4096
            // samples it stops once 410 are seen. Using a tenth rather than the maximum keeps a
            // few bright specks from setting the level.
            int level = 255;
            for (int seen = 0; level > 0 && (seen += h[level]) * 10 < n;)
                --level;
            const std::size_t i = std::size_t(ty) * t.gridWidth + tx;
            t.paper[i] = float(level);
            if (level > split) {
                known[i] = 1;
                knownLevels.push_back(float(level));
            }
        }
    // Stands in as the reference when no tile shows paper.
    float reference = float(Mode(useDarkest ? darkestHistogram : lumaHistogram, split + 1, 255));
    if (!knownLevels.empty()) {
        // The median, so a few shaded or glaring tiles do not shift the reference. For an even
        // count it is the upper of the middle two.
        std::nth_element(knownLevels.begin(), knownLevels.begin() + knownLevels.size() / 2,
                         knownLevels.end());
        reference = knownLevels[knownLevels.size() / 2];
    }
    FillCoveredTiles(t.paper, known, t.gridWidth, t.gridHeight, reference);
    // Paper levels are divisors below, so a black tile must not leave a zero.
    for (float& p : t.paper)
        p = std::max(p, 1.0f);
    t.referencePaper = std::max(1.0f, reference);

    // The levelled histogram: every sample as if its tile had the reference paper.
    Histogram levelled{};
    for (int sy = 0; sy < s.height; ++sy) {
        const int ty = std::min(t.gridHeight - 1, sy / tileSamples);
        for (int sx = 0; sx < s.width; ++sx) {
            const int tx = std::min(t.gridWidth - 1, sx / tileSamples);
            // A sample of 150 where the paper is 200 becomes 180 at a reference of 240. Samples
            // brighter than their tile's paper can pass 255 and are capped when counted.
            const double v = values[std::size_t(sy) * s.width + sx] * t.referencePaper /
                             t.paper[std::size_t(ty) * t.gridWidth + tx];
            levelled[std::min(255, int(std::lround(v)))] += 1;
        }
    }
    const int levelledSplit = Otsu(levelled).split;
    t.paperLevel = Mode(levelled, levelledSplit + 1, 255);
    t.inkLevel = Mode(levelled, 0, levelledSplit);
    // With paper 240 and ink 40 the midpoint 140 wins. With ink at 230 the midpoint 235 would fall
    // within paper noise, so 228 is used instead.
    t.value = std::max(0.0, std::min((t.paperLevel + t.inkLevel) / 2, t.paperLevel - kPaperNoise));
    return t;
}

// An automatic threshold's paper map is read by pixel position, so it belongs with the picture it
// was computed from. A null picture gives an empty mask.
BitMask InkMask(const QImage& input, const InkThreshold& threshold, const std::atomic<bool>* stop)
{
    const QImage image = InRgb32(input, Argb32::TakeAsIs);
    BitMask mask(image.width(), image.height());
    if (image.isNull()) return mask;
    const bool negative = threshold.tone == ObjectTone::Lighter;
    if (threshold.measure == InkMeasure::Luma)
        negative ? MaskRows<InkMeasure::Luma, true>(image, threshold, mask, stop)
                 : MaskRows<InkMeasure::Luma, false>(image, threshold, mask, stop);
    else
        negative ? MaskRows<InkMeasure::DarkestChannel, true>(image, threshold, mask, stop)
                 : MaskRows<InkMeasure::DarkestChannel, false>(image, threshold, mask, stop);
    return mask;
}

} // namespace arealyx
