#include "core/detect/SplitObjects.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace arealyx {
namespace {

// Levels of the distance per pixel: fine enough that rounding never decides a split.
constexpr double kLevelsPerPixel = 8;
// A peak must rise at least this far above its saddle, in pixels: the outline's staircase makes
// ripples of less along every ridge.
constexpr double kSmallestDepthPixels = 1;
constexpr std::int32_t kOutside = -1;
constexpr std::int32_t kUnlabelled = 0;
constexpr std::int32_t kQueued = -2;
constexpr std::int32_t kLine = -3;
constexpr double kFar = 1e20;
// Cells of the grid: paper, the object's ink, and the object's pixels that are not ink (holes
// filled as pinholes, rims sealed): the distance runs to these as to the paper, so a pocket
// between three grains still marks where they meet.
constexpr char kPaper = 0;
constexpr char kInk = 1;
constexpr char kFilled = 2;

// One line of the exact transform (Felzenszwalb and Huttenlocher): out[p] is the least of
// weight (p - q)² + in[q], from the lower envelope of the parabolas rooted at every q.
void Envelope1D(const double* in, int n, double weight, double* out, SplitWorkspace& w)
{
    w.vertex.resize(std::size_t(n));
    w.envelope.resize(std::size_t(n) + 1);
    int* v = w.vertex.data();
    double* z = w.envelope.data();
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<double>::infinity();
    z[1] = std::numeric_limits<double>::infinity();
    const auto meet = [&](int q, int r) {
        return ((in[q] + weight * q * q) - (in[r] + weight * r * r)) / (2 * weight * (q - r));
    };
    for (int q = 1; q < n; ++q) {
        double s = meet(q, v[k]);
        while (s <= z[k]) {
            --k;
            s = meet(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<double>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q)
            ++k;
        const double d = q - v[k];
        out[q] = weight * d * d + in[v[k]];
    }
}

// The distance of every set cell to the nearest clear one as a level, kOutside for clear
// cells; the grid's border is clear. Returns the highest level.
std::int32_t DistanceLevels(int width, int height, double across, double down, SplitWorkspace& w)
{
    const std::size_t cells = std::size_t(width) * std::size_t(height);
    w.cell.resize(cells);
    w.level.resize(cells);
    w.line.resize(std::size_t(std::max(width, height)));
    w.lineOut.resize(w.line.size());
    // Down each column the nearest cell that is not ink is found by a scan each way, row by
    // row for the cache; the rows then need the full transform.
    std::vector<int>& gap = w.vertex;
    gap.assign(std::size_t(width), 0);
    for (int y = 0; y < height; ++y) {
        const char* set = w.set.data() + std::size_t(y) * width;
        int* out = w.cell.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            gap[std::size_t(x)] = set[x] == kInk ? gap[std::size_t(x)] + 1 : 0;
            out[x] = gap[std::size_t(x)];
        }
    }
    gap.assign(std::size_t(width), 0);
    for (int y = height - 1; y >= 0; --y) {
        const char* set = w.set.data() + std::size_t(y) * width;
        int* out = w.cell.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            gap[std::size_t(x)] = set[x] == kInk ? gap[std::size_t(x)] + 1 : 0;
            out[x] = std::min(out[x], gap[std::size_t(x)]);
        }
    }
    std::int32_t highest = 0;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = std::size_t(y) * width;
        const char* set = w.set.data() + row;
        std::int32_t* level = w.level.data() + row;
        for (int x = 0; x < width; ++x)
            level[x] = set[x] == kPaper ? kOutside : 0;
        // Only the ink and the cell beyond it each side: farther cells are no nearer to any ink.
        int first = 0, last = width - 1;
        while (first < width && set[first] != kInk)
            ++first;
        if (first == width) continue;
        while (set[last] != kInk)
            --last;
        --first;
        ++last;
        const int n = last - first + 1;
        for (int i = 0; i < n; ++i) {
            const double d = w.cell[row + std::size_t(first + i)] * down;
            w.line[std::size_t(i)] = d * d;
        }
        Envelope1D(w.line.data(), n, across * across, w.lineOut.data(), w);
        for (int i = 0; i < n; ++i) {
            if (set[first + i] != kInk) continue;
            const auto l = std::int32_t(std::sqrt(w.lineOut[std::size_t(i)]) * kLevelsPerPixel);
            level[first + i] = l;
            highest = std::max(highest, l);
        }
    }
    return highest;
}

// The set cells from the highest level down, in row order within a level.
void SortByLevel(std::int32_t highest, SplitWorkspace& w)
{
    w.counts.assign(std::size_t(highest) + 2, 0);
    for (const std::int32_t level : w.level)
        if (level >= 0) ++w.counts[std::size_t(highest - level) + 1];
    for (std::size_t i = 1; i < w.counts.size(); ++i)
        w.counts[i] += w.counts[i - 1];
    w.order.resize(std::size_t(w.counts.back()));
    for (std::size_t i = 0; i < w.level.size(); ++i)
        if (w.level[i] >= 0)
            w.order[std::size_t(w.counts[std::size_t(highest - w.level[i])]++)] = std::int32_t(i);
}

// The peaks that stand out: the distance flooded from the top down, 8-connected; where two
// parts meet, the lower peak is a marker when it rises far enough above the meeting level. The
// surviving part keeps the higher peak (the earlier in order on a tie), so the answer does not
// depend on which neighbour is looked at first.
std::vector<std::int32_t> Markers(int width, SplitWorkspace& w)
{
    std::vector<int>& parent = w.cell;
    parent.assign(w.level.size(), -1);
    std::vector<std::int32_t> markers;
    const auto deepEnough = [&](std::int32_t peakLevel, std::int32_t saddle) {
        const double need = std::max(kSmallestDepthPixels * kLevelsPerPixel,
                                     (1 - kSplitNeckShare) * double(peakLevel));
        return double(peakLevel - saddle) >= need;
    };
    // Each part's root is its peak, the first of its cells in order: higher, or as high and
    // earlier in the row order.
    const auto higher = [&](std::int32_t a, std::int32_t b) {
        const std::int32_t la = w.level[std::size_t(a)], lb = w.level[std::size_t(b)];
        return la > lb || (la == lb && a < b);
    };
    const int steps[8] = {-1, 1, -width, width, -width - 1, -width + 1, width - 1, width + 1};
    for (const std::int32_t p : w.order) {
        parent[std::size_t(p)] = p;
        const std::int32_t saddle = w.level[std::size_t(p)];
        std::int32_t a = p; // the root of p's part, followed through the merges
        for (const int step : steps) {
            const std::int32_t n = p + step;
            if (parent[std::size_t(n)] < 0) continue;
            const std::int32_t b = RootOf(parent, n);
            if (a == b) continue;
            const std::int32_t high = higher(a, b) ? a : b;
            const std::int32_t low = high == a ? b : a;
            if (deepEnough(w.level[std::size_t(low)], saddle)) markers.push_back(low);
            parent[std::size_t(low)] = high;
            a = high;
        }
    }
    if (!w.order.empty()) markers.push_back(w.order.front());
    std::sort(markers.begin(), markers.end());
    return markers;
}

// Meyer's flooding from the markers, each into its basin (several may share one), 4-connected,
// highest distance first and first come first served within a level; a pixel reached by two basins
// is a dividing line and floods no further. Returns each basin's area (index 0 unused).
std::vector<std::int64_t> Flood(const std::vector<std::int32_t>& markers,
                                const std::vector<int>& basin, int basins, int width,
                                std::int32_t highest, SplitWorkspace& w)
{
    for (std::size_t i = 0; i < w.level.size(); ++i)
        w.cell[i] = w.level[i] < 0 ? kOutside : kUnlabelled;
    w.buckets.resize(std::size_t(highest) + 1);
    const int steps[4] = {-1, 1, -width, width};
    std::vector<std::int64_t> area(std::size_t(basins) + 1, 0);
    const auto spread = [&](std::int32_t p, std::int32_t ceiling) {
        for (const int step : steps) {
            const std::int32_t n = p + step;
            if (w.cell[std::size_t(n)] != kUnlabelled) continue;
            w.cell[std::size_t(n)] = kQueued;
            w.buckets[std::size_t(std::min(w.level[std::size_t(n)], ceiling))].push_back(n);
        }
    };
    for (std::size_t i = 0; i < markers.size(); ++i) {
        w.cell[std::size_t(markers[i])] = basin[i];
        ++area[std::size_t(basin[i])];
    }
    for (const std::int32_t m : markers)
        spread(m, highest);
    for (std::int32_t level = highest; level >= 0; --level) {
        std::vector<std::int32_t>& bucket = w.buckets[std::size_t(level)];
        for (std::size_t i = 0; i < bucket.size(); ++i) {
            const std::int32_t p = bucket[i];
            std::int32_t basin = 0;
            bool line = false;
            for (const int step : steps) {
                const std::int32_t l = w.cell[std::size_t(p + step)];
                if (l <= 0) continue;
                if (basin == 0)
                    basin = l;
                else if (l != basin)
                    line = true;
            }
            if (line) {
                w.cell[std::size_t(p)] = kLine;
                continue;
            }
            w.cell[std::size_t(p)] = basin;
            ++area[std::size_t(basin)];
            spread(p, level);
        }
        bucket.clear();
    }
    // A pixel closed in by lines alone is part of the line.
    for (std::int32_t& l : w.cell)
        if (l == kUnlabelled) l = kLine;
    return area;
}

// The rims of the object's holes: for each region of paper (8-connected) that does not reach
// the grid's border, the object's cells beside it.
std::vector<std::vector<std::int32_t>> HoleRims(std::span<const MaskRun> runs, const QRect& box,
                                                int width, int height, const SplitWorkspace& w)
{
    BitMask object(width, height);
    for (const MaskRun& run : runs)
        SetSpan(object, run.y - box.top() + 1, run.x1 - box.left() + 1, run.x2 - box.left() + 1);
    const MaskRegions paper = LabelRegions(object, false, Connectivity::Eight);
    std::vector<int> hole(paper.regions.size(), -1);
    std::vector<std::vector<std::int32_t>> rims;
    for (const MaskRun& run : paper.runs) {
        if (paper.regions[std::size_t(run.region)].touchesEdge) continue;
        int& h = hole[std::size_t(run.region)];
        if (h < 0) {
            h = int(rims.size());
            rims.emplace_back();
        }
        std::vector<std::int32_t>& rim = rims[std::size_t(h)];
        const std::int32_t row = run.y * width;
        rim.push_back(row + run.x1 - 1);
        rim.push_back(row + run.x2 + 1);
        for (int x = run.x1; x <= run.x2; ++x)
            for (const std::int32_t c : {row - width + x, row + width + x})
                if (w.set[std::size_t(c)] != kPaper) rim.push_back(c);
    }
    return rims;
}

// Numbers the basins 1 to n in the order of their first marker; returns n.
int Renumber(std::vector<int>& basin)
{
    std::vector<int> number(std::size_t(*std::max_element(basin.begin(), basin.end())) + 1, 0);
    int next = 0;
    for (int& b : basin) {
        if (number[std::size_t(b)] == 0) number[std::size_t(b)] = ++next;
        b = number[std::size_t(b)];
    }
    return next;
}

// A hole stays inside one figure: the basins that share a hole's rim become one. Returns
// whether any did.
bool JoinAroundHoles(const std::vector<std::vector<std::int32_t>>& rims, std::vector<int>& basin,
                     int basins, const SplitWorkspace& w)
{
    std::vector<int> parent(std::size_t(basins) + 1);
    for (std::size_t i = 0; i < parent.size(); ++i)
        parent[i] = int(i);
    bool joined = false;
    for (const std::vector<std::int32_t>& rim : rims) {
        int first = 0;
        for (const std::int32_t c : rim) {
            const std::int32_t l = w.cell[std::size_t(c)];
            if (l <= 0) continue;
            if (first == 0) {
                first = RootOf(parent, l);
                continue;
            }
            const int root = RootOf(parent, l);
            if (root == first) continue;
            parent[std::size_t(std::max(root, first))] = std::min(root, first);
            first = std::min(root, first);
            joined = true;
        }
    }
    for (int& b : basin)
        b = RootOf(parent, b);
    return joined;
}

} // namespace

SplitResult SplitObject(std::span<const MaskRun> runs, const BitMask& ink, const QRect& box,
                        const SplitSettings& settings, SplitWorkspace& workspace)
{
    SplitResult result;
    SplitWorkspace& w = workspace;
    // One clear cell around the box: the paper beyond the object, or the picture's edge.
    const int width = box.width() + 2;
    const int height = box.height() + 2;
    const std::size_t cells = std::size_t(width) * std::size_t(height);
    w.set.assign(cells, kPaper);
    for (const MaskRun& run : runs) {
        char* row = w.set.data() + std::size_t(run.y - box.top() + 1) * width - box.left() + 1;
        for (int x = run.x1; x <= run.x2; ++x)
            row[x] = ink.Test(x, run.y) ? kInk : kFilled;
    }
    const double unit = std::min(settings.pixelWidth, settings.pixelHeight);
    const std::int32_t highest =
        DistanceLevels(width, height, settings.pixelWidth / unit, settings.pixelHeight / unit, w);
    const auto stopped = [&] {
        return settings.cancel != nullptr && settings.cancel->load(std::memory_order_relaxed);
    };
    if (stopped()) return result;
    SortByLevel(highest, w);
    std::vector<std::int32_t> markers = Markers(width, w);
    if (markers.size() <= 1 || stopped()) return result;
    std::vector<int> basin(markers.size());
    for (std::size_t i = 0; i < basin.size(); ++i)
        basin[i] = int(i + 1);
    int basins = int(markers.size());
    const std::vector<std::vector<std::int32_t>> rims = HoleRims(runs, box, width, height, w);
    std::vector<std::int64_t> area;
    while (basins > 1) {
        if (stopped()) return result;
        area = Flood(markers, basin, basins, width, highest, w);
        // A piece under the smallest figure gives its peaks back to its neighbours.
        std::vector<std::int32_t> keptMarkers;
        std::vector<int> keptBasins;
        for (std::size_t i = 0; i < markers.size(); ++i)
            if (area[std::size_t(basin[i])] >= settings.minimumPixels) {
                keptMarkers.push_back(markers[i]);
                keptBasins.push_back(basin[i]);
            }
        if (keptMarkers.size() != markers.size()) {
            markers = std::move(keptMarkers);
            basin = std::move(keptBasins);
            basins = Renumber(basin);
            continue;
        }
        if (!JoinAroundHoles(rims, basin, basins, w)) break;
        basins = Renumber(basin);
    }
    if (basins <= 1) return result;

    result.pieces = basins;
    result.touchesEdge.assign(std::size_t(basins), 0);
    for (int y = 1; y + 1 < height; ++y) {
        const std::int32_t* row = w.cell.data() + std::size_t(y) * width;
        const int pictureY = y - 1 + box.top();
        for (int x = 1; x + 1 < width;) {
            const std::int32_t l = row[x];
            int end = x + 1;
            while (end + 1 < width && row[end] == l)
                ++end;
            const int x1 = x - 1 + box.left();
            const int x2 = end - 2 + box.left();
            if (l > 0) {
                result.runs.push_back({pictureY, x1, x2, l - 1});
                if (pictureY == 0 || pictureY == ink.height - 1 || x1 == 0 || x2 == ink.width - 1)
                    result.touchesEdge[std::size_t(l - 1)] = 1;
            } else if (l == kLine) {
                result.dividers.push_back({pictureY, x1, x2, -1});
            }
            x = end;
        }
    }
    return result;
}

} // namespace arealyx
