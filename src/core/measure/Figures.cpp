#include "core/measure/Figures.h"

#include "core/Rgb32.h"
#include "core/measure/FigureShape.h"
#include "core/measure/FloodFill.h"
#include "core/measure/Measurement.h"
#include "core/measure/PixelMatch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace arealyx {
namespace {

// Directions of the outline's unit steps: east, south, west, north (y grows downwards).
constexpr int kStepX[4] = {1, 0, -1, 0};
constexpr int kStepY[4] = {0, 1, 0, -1};

// A corner of the outline where it turns, as the pixel centre diagonally inside the turn, in
// half pixels; convex when the turn goes round the region being outlined. Twelve bytes: an
// outline of a ragged figure can have a corner for nearly every pixel.
struct Turn {
    std::int32_t x2;
    std::int32_t y2;
    bool convex;
};

// The bits of word i that stand for columns l to r.
std::uint64_t SpanMask(int i, int l, int r)
{
    const int lo = std::max(l - 64 * i, 0);
    const int hi = std::min(r - 64 * i, 63);
    if (lo > hi) return 0;
    const std::uint64_t upTo = hi == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << hi) - 1;
    return upTo & ~((std::uint64_t{1} << lo) - 1);
}

std::int64_t Cross(const Turn& a, const Turn& b, const Turn& c)
{
    return (std::int64_t(b.x2) - a.x2) * (std::int64_t(c.y2) - a.y2) -
           (std::int64_t(b.y2) - a.y2) * (std::int64_t(c.x2) - a.x2);
}

// Lists that grew for one huge or ragged figure are not kept for the rest of the picture.
template <typename T> void ReleaseIfLarge(std::vector<T>& list)
{
    if (list.capacity() > (std::size_t{1} << 20)) list = {};
}

// Reads the fill colour straight from the pixels and keeps one bit per pixel of its own: the
// visited mark of each fill pixel, with the traced mark of an outline's top edge on the pixel
// above it (never a fill pixel, so never visited). That plane is the fill's marks plane.
class FigureFinder {
public:
    FigureFinder(const QImage& image, std::uint32_t target, int dpiX, int dpiY, bool everyFigure)
        : pixels_(image.constBits()), stride_(image.bytesPerLine()), width_(image.width()),
          height_(image.height()), target_(target), dpiX_(dpiX), dpiY_(dpiY),
          yScale_(double(dpiX) / double(dpiY)), everyFigure_(everyFigure),
          words_((width_ + 63) / 64), topRowTraced_(std::size_t(words_), 0)
    {
        qsizetype perRow = 0;
        marks_ = BorrowFillMarks(width_, height_, perRow);
        marksPerRow_ = perRow;
        // Steiner: the half-pixel rim adds the perimeter of the half-pixel disk, an ellipse in
        // physical units when the two resolutions differ.
        const double a = 0.5;
        const double b = 0.5 * yScale_;
        const double h = (a - b) * (a - b) / ((a + b) * (a + b));
        rim_ = std::numbers::pi * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
    }

    ~FigureFinder()
    {
        // The fill expects its plane all clear.
        std::fill(marks_, marks_ + marksPerRow_ * height_, std::uint64_t{0});
        ReleaseIfLarge(stack_);
        ReleaseIfLarge(turns_);
        ReleaseIfLarge(rowEnds_);
    }

    FigureAnalysis Run()
    {
        FigureAnalysis analysis;
        for (int y = 0; y < height_; ++y) {
            const std::uint64_t* seen = Visited(y);
            for (int i = 0; i < words_; ++i) {
                const std::uint64_t fill = FillWord(i, y);
                // Re-read the visited bits after each figure: its fill may cover this word.
                for (std::uint64_t fresh = fill & ~seen[i]; fresh != 0;
                     fresh =
                         fill & ~seen[i] & ~((std::uint64_t{2} << std::countr_zero(fresh)) - 1)) {
                    const int x = 64 * i + std::countr_zero(fresh);
                    Figure f = Measure(x, y);
                    f.TouchesEdge = f.Bounds.left() == 0 || f.Bounds.top() == 0 ||
                                    f.Bounds.right() == width_ - 1 ||
                                    f.Bounds.bottom() == height_ - 1;
                    analysis.PixelCount += f.PixelCount;
                    analysis.ContourPerimeter += f.ContourPerimeter;
                    analysis.HoleCount += f.HoleCount;
                    analysis.HoleArea += f.HoleArea;
                    if (everyFigure_) analysis.Figures.push_back(f);
                }
            }
        }
        analysis.SpeckCount = speckCount_;
        analysis.SpeckArea = speckArea_;
        return analysis;
    }

private:
    const std::uint32_t* Row(int y) const
    {
        return reinterpret_cast<const std::uint32_t*>(pixels_ + std::ptrdiff_t(y) * stride_);
    }
    bool IsFill(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && (Row(y)[x] & kRgbBits) == target_;
    }
    // The fill-colour bits of the 64 pixels of word i of row y; 0 past the row's end.
    std::uint64_t FillWord(int i, int y) const
    {
        const std::uint32_t* p = Row(y) + 64 * i;
        if (64 * i + 64 <= width_)
            return std::uint64_t(Match16(p, target_)) |
                   std::uint64_t(Match16(p + 16, target_)) << 16 |
                   std::uint64_t(Match16(p + 32, target_)) << 32 |
                   std::uint64_t(Match16(p + 48, target_)) << 48;
        std::uint64_t bits = 0;
        for (int x = 0; x < width_ - 64 * i; ++x)
            bits |= std::uint64_t((p[x] & kRgbBits) == target_) << x;
        return bits;
    }
    std::uint64_t* Visited(int y) { return marks_ + std::ptrdiff_t(y) * marksPerRow_; }
    const std::uint64_t* Visited(int y) const { return marks_ + std::ptrdiff_t(y) * marksPerRow_; }
    // Traced top edges of row y, kept on the row above (or the top row's own line).
    std::uint64_t* Traced(int y) { return y > 0 ? Visited(y - 1) : topRowTraced_.data(); }
    void SetTraced(int x, int y) { Traced(y)[x >> 6] |= std::uint64_t{1} << (x & 63); }
    std::uint64_t Fresh(int i, int y) const { return FillWord(i, y) & ~Visited(y)[i]; }

    // The first and last column of the run of unvisited fill pixels through (x, y).
    std::pair<int, int> FreshRun(int x, int y) const
    {
        int i = x >> 6;
        std::uint64_t stop = ~Fresh(i, y) & ((std::uint64_t{1} << (x & 63)) - 1);
        while (stop == 0 && i > 0)
            stop = ~Fresh(--i, y);
        const int l = stop == 0 ? 0 : 64 * i + 64 - std::countl_zero(stop);
        i = x >> 6;
        stop = ~Fresh(i, y) & ~((std::uint64_t{2} << (x & 63)) - 1);
        while (stop == 0 && i + 1 < words_)
            stop = ~Fresh(++i, y);
        const int r =
            stop == 0 ? width_ - 1 : std::min(64 * i + std::countr_zero(stop) - 1, width_ - 1);
        return {l, r};
    }

    // The figure whose top-left pixel is (x, y): a scan-line fill over its pixels, 64 at a time,
    // tracing every outline met on the way. The first outline is the outer one, since it
    // starts at that pixel.
    Figure Measure(int seedX, int seedY)
    {
        Figure f;
        double sumX = 0;
        double sumY = 0;
        int left = seedX, right = seedX, top = seedY, bottom = seedY;
        bool outer = true;
        // The shape's sums and each row's ends, only when the figure keeps a record: the seed is
        // the figure's top row, so rows count down from it.
        PixelMoments moments;
        rowEnds_.clear();
        stack_.clear();
        stack_.push_back({seedX, seedY});
        while (!stack_.empty()) {
            const auto [sx, y] = stack_.back();
            stack_.pop_back();
            if (((Fresh(sx >> 6, y) >> (sx & 63)) & 1) == 0) continue;
            const auto [l, r] = FreshRun(sx, y);
            const std::int64_t n = r - l + 1;
            f.PixelCount += n;
            sumX += double(l + r) * double(n) / 2;
            sumY += double(y) * double(n);
            left = std::min(left, l);
            right = std::max(right, r);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            if (everyFigure_) {
                moments.AddRun(l - seedX, r - seedX, y - seedY);
                const std::size_t row = std::size_t(y - seedY);
                if (row >= rowEnds_.size())
                    rowEnds_.resize(row + 1, {std::numeric_limits<int>::max(), -1});
                rowEnds_[row] = {std::min(rowEnds_[row].first, l),
                                 std::max(rowEnds_[row].second, r)};
            }
            std::uint64_t* seen = Visited(y);
            std::uint64_t* traced = Traced(y);
            for (int i = l >> 6; i <= r >> 6; ++i) {
                const std::uint64_t mask = SpanMask(i, l, r);
                seen[i] |= mask;
                // Pixels with an untraced top edge on an outline; a trace marks the rest of it.
                // A visited pixel above marks the word too, so inside a figure the pixels are
                // not read again.
                const std::uint64_t untraced = mask & ~traced[i];
                if (untraced == 0) continue;
                const std::uint64_t open = untraced & ~(y > 0 ? FillWord(i, y - 1) : 0);
                for (std::uint64_t todo = open & ~traced[i]; todo != 0; todo &= open & ~traced[i]) {
                    const Outline o = Trace(64 * i + std::countr_zero(todo), y, outer);
                    f.ContourPerimeter += o.length + rim_;
                    if (!outer) {
                        ++f.HoleCount;
                        f.HoleArea += o.enclosed;
                        if (o.enclosed <= kSpeckPixels) {
                            ++speckCount_;
                            speckArea_ += o.enclosed;
                        }
                    }
                    outer = false;
                }
            }
            for (int ny : {y - 1, y + 1}) {
                if (ny < 0 || ny >= height_) continue;
                std::uint64_t carry = 0;
                for (int i = l >> 6; i <= r >> 6; ++i) {
                    const std::uint64_t unseen = ~Visited(ny)[i] & SpanMask(i, l, r);
                    const std::uint64_t fresh = unseen != 0 ? FillWord(i, ny) & unseen : 0;
                    for (std::uint64_t starts = fresh & ~((fresh << 1) | carry); starts != 0;
                         starts &= starts - 1)
                        stack_.push_back({64 * i + std::countr_zero(starts), ny});
                    carry = fresh >> 63;
                }
            }
        }
        f.Bounds = QRect(QPoint(left, top), QPoint(right, bottom));
        f.CentroidX = sumX / double(f.PixelCount) + 0.5;
        f.CentroidY = sumY / double(f.PixelCount) + 0.5;
        if (everyFigure_) MeasureShape(f, moments);
        return f;
    }

    void MeasureShape(Figure& f, const PixelMoments& moments)
    {
        const PixelMoments::Ellipse e = moments.EquivalentEllipse(dpiX_, dpiY_);
        f.MajorAxis = e.major;
        f.MinorAxis = e.minor;
        f.Orientation = e.orientation;
        const HullShape hull = hull_.Measure(f.Bounds.top(), rowEnds_, dpiX_, dpiY_);
        f.FeretMax = hull.feretMax;
        f.FeretAngle = hull.feretAngle;
        f.FeretMin = hull.feretMin;
        f.ConvexArea = hull.convexArea;
    }

    struct Outline {
        double length = 0;
        std::int64_t enclosed = 0;
    };

    // Follows the pixel edges from the top edge of (x, y) with the figure on the right, keeping
    // diagonal neighbours of the figure apart (its 4-connectivity), until that edge comes back.
    Outline Trace(int x, int y, bool outer)
    {
        turns_.clear();
        std::int64_t area2 = 0;
        int cx = x;
        int cy = y;
        int d = 0;
        do {
            if (d == 0) SetTraced(cx, cy);
            const int nx = cx + kStepX[d];
            const int ny = cy + kStepY[d];
            area2 += std::int64_t(cx) * ny - std::int64_t(nx) * cy;
            cx = nx;
            cy = ny;
            // The pixels ahead on the figure's side and on the other side.
            bool aheadRight = false;
            bool aheadLeft = false;
            switch (d) {
            case 0:
                aheadRight = IsFill(cx, cy);
                aheadLeft = IsFill(cx, cy - 1);
                break;
            case 1:
                aheadRight = IsFill(cx - 1, cy);
                aheadLeft = IsFill(cx, cy);
                break;
            case 2:
                aheadRight = IsFill(cx - 1, cy - 1);
                aheadLeft = IsFill(cx - 1, cy);
                break;
            default:
                aheadRight = IsFill(cx, cy - 1);
                aheadLeft = IsFill(cx - 1, cy - 1);
                break;
            }
            const int nd = !aheadRight ? (d + 1) & 3 : aheadLeft ? (d + 3) & 3 : d;
            if (nd != d)
                turns_.push_back({2 * cx + kStepX[nd] - kStepX[d], 2 * cy + kStepY[nd] - kStepY[d],
                                  nd == ((d + 1) & 3)});
            d = nd;
        } while (cx != x || cy != y || d != 0);

        // A hole is walked the other way round, so that its own corners are the convex ones.
        if (!outer) {
            std::reverse(turns_.begin(), turns_.end());
            for (Turn& t : turns_)
                t.convex = !t.convex;
        }
        Outline o;
        o.length = ShortestPath();
        o.enclosed = (outer ? area2 : -area2) / 2;
        return o;
    }

    // The minimum-perimeter polygon: a taut string in the band between the convex turns'
    // pixel centres and the concave turns' mirrored centres, pulled round from the top-left
    // convex turn, which it always touches.
    double ShortestPath()
    {
        const std::size_t n = turns_.size();
        std::size_t start = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Turn& t = turns_[i];
            const Turn& s = turns_[start];
            if (t.convex && (!s.convex || t.y2 < s.y2 || (t.y2 == s.y2 && t.x2 < s.x2))) start = i;
        }
        std::rotate(turns_.begin(), turns_.begin() + std::ptrdiff_t(start), turns_.end());

        double length = 0;
        std::size_t last = 0;
        std::size_t white = 0;
        std::size_t black = 0;
        auto at = [&](std::size_t i) -> const Turn& { return turns_[i % n]; };
        auto advance = [&](std::size_t to) {
            const double ex = (double(at(to).x2) - at(last).x2) / 2;
            const double ey = (double(at(to).y2) - at(last).y2) / 2 * yScale_;
            length += std::hypot(ex, ey);
            last = white = black = to;
        };
        for (std::size_t k = 1; k <= n; ++k) {
            const Turn& v = at(k);
            const Turn& w = at(white);
            const std::int64_t cross = Cross(at(last), w, v);
            // Collinear but backwards: a one-pixel-wide arm, whose end the string turns round.
            const bool back =
                cross == 0 && (std::int64_t(w.x2) - at(last).x2) * (v.x2 - w.x2) +
                                      (std::int64_t(w.y2) - at(last).y2) * (v.y2 - w.y2) <
                                  0;
            if (cross > 0 || back) {
                advance(white);
                k = white;
            } else if (Cross(at(last), at(black), v) < 0) {
                advance(black);
                k = black;
            } else if (v.convex) {
                white = k;
            } else {
                black = k;
            }
        }
        if (last != 0) advance(n);
        return length;
    }

    const uchar* pixels_;
    qsizetype stride_;
    int width_;
    int height_;
    std::uint32_t target_;
    double dpiX_;
    double dpiY_;
    double yScale_;
    bool everyFigure_;
    double rim_ = 0;
    int words_;
    std::uint64_t* marks_ = nullptr;
    qsizetype marksPerRow_ = 0;
    std::vector<std::uint64_t> topRowTraced_;
    std::vector<std::pair<int, int>> stack_;
    std::vector<Turn> turns_;
    std::vector<std::pair<int, int>> rowEnds_;
    OutlineHull hull_;
    std::int64_t speckCount_ = 0;
    std::int64_t speckArea_ = 0;
};

double UnitsPerInch(int unitIndex)
{
    switch (unitIndex) {
    case kUnitCentimetres:
        return 2.54;
    case kUnitMillimetres:
        return 25.4;
    case kUnitInches:
        return 1;
    default:
        return 0;
    }
}

void CheckResolution(int dpiX, int dpiY)
{
    if (!IsUsableResolution(dpiX, dpiY))
        throw std::invalid_argument("the measurement needs resolutions above 0 dpi");
}

} // namespace

FigureAnalysis AnalyzeFigures(const QImage& pixels, Color fillColor, int dpiX, int dpiY,
                              FigureDetail detail)
{
    CheckResolution(dpiX, dpiY);
    if (pixels.isNull() || (static_cast<std::uint32_t>(fillColor) & ~kRgbBits) != 0) return {};
    const QImage image = InRgb32(pixels, Argb32::TakeAsIs);
    return FigureFinder(image, ColorToRgb(fillColor) & kRgbBits, dpiX, dpiY,
                        detail == FigureDetail::EveryFigure)
        .Run();
}

std::int64_t FigureAnalysisBytes(std::int64_t pixels, FigureDetail detail)
{
    const std::int64_t plane = (pixels + 7) / 8;
    if (detail == FigureDetail::TotalsOnly) return plane;
    return plane + (pixels + 1) / 2 * std::int64_t(sizeof(Figure) + sizeof(Figure) / 8);
}

double SpeckShare(const FigureAnalysis& analysis)
{
    const std::int64_t area = analysis.PixelCount + analysis.HoleArea;
    return area > 0 ? double(analysis.SpeckArea) / double(area) : 0;
}

bool LeavesOutSpecks(const FigureAnalysis& analysis)
{
    return analysis.SpeckCount >= kSpeckWarningCount && SpeckShare(analysis) >= kSpeckWarningShare;
}

FigureResults ComputeFigureResults(const Figure& figure, int unitIndex, int dpiX, int dpiY)
{
    CheckResolution(dpiX, dpiY);
    const double perInch = UnitsPerInch(unitIndex);
    const double ux = perInch / dpiX;
    const double uy = perInch / dpiY;
    FigureResults r;
    r.AreaValue = double(figure.PixelCount) * ux * uy;
    r.PerimeterValue = figure.ContourPerimeter * ux;
    r.HeightValue = figure.Bounds.height() * uy;
    r.WidthValue = figure.Bounds.width() * ux;
    r.HoleAreaValue = double(figure.HoleArea) * ux * uy;
    r.CentroidXValue = figure.CentroidX * ux;
    r.CentroidYValue = figure.CentroidY * uy;
    r.FeretMaxValue = figure.FeretMax * perInch;
    r.FeretAngle = figure.FeretAngle;
    r.FeretMinValue = figure.FeretMin * perInch;
    r.MajorAxisValue = figure.MajorAxis * perInch;
    r.MinorAxisValue = figure.MinorAxis * perInch;
    r.Orientation = figure.Orientation;
    r.ConvexAreaValue = figure.ConvexArea * perInch * perInch;
    // The ratios do not depend on the unit; none of them without a record's shape.
    if (r.ConvexAreaValue > 0) r.Solidity = r.AreaValue / r.ConvexAreaValue;
    if (r.PerimeterValue > 0)
        r.Circularity = 4 * std::numbers::pi * r.AreaValue / (r.PerimeterValue * r.PerimeterValue);
    if (figure.MinorAxis > 0) r.AspectRatio = figure.MajorAxis / figure.MinorAxis;
    r.EquivalentDiameterValue = std::sqrt(4 * r.AreaValue / std::numbers::pi);
    return r;
}

double ContourPerimeterValue(const FigureAnalysis& analysis, int unitIndex, int dpiX)
{
    if (dpiX <= 0) throw std::invalid_argument("the measurement needs resolutions above 0 dpi");
    return analysis.ContourPerimeter * UnitsPerInch(unitIndex) / dpiX;
}

} // namespace arealyx
