#include "core/measure/FloodFill.h"

#include "core/Rgb32.h"
#include "core/measure/PixelMatch.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace arealyx {
namespace {

// A run of pixels on row y still to be examined; dy is the direction it was reached from.
struct Span {
    int x1;
    int x2;
    int y;
    int dy;
};

// Working memory kept between fills: a click on a large scan must not fault in a fresh plane.
struct FillScratch {
    std::vector<Span> stack;
    std::vector<std::uint64_t> marks; // one bit per pixel; all clear between fills
    qsizetype marksPerRow = 0;
    int marksRows = 0;
};

thread_local FillScratch scratch;

// First x in [x, limit) whose pixel (un)matches `colour`, or limit; 16 pixels a step.
template <bool StopOnMatch>
int ScanRow(const std::uint32_t* row, int x, int limit, std::uint32_t colour)
{
    for (; x + 16 <= limit; x += 16) {
        const std::uint32_t stops =
            StopOnMatch ? Match16(row + x, colour) : ~Match16(row + x, colour) & 0xFFFF;
        if (stops != 0) return x + std::countr_zero(stops);
    }
    while (x < limit && ((row[x] & kRgbBits) == colour) != StopOnMatch)
        ++x;
    return x;
}

// Pixels of the seed's colour. Painted pixels drop out by themselves because the paint colour
// differs (the caller never fills a surface with its own colour).
class SurfaceRegion {
public:
    SurfaceRegion(std::uint32_t target, std::uint32_t paint) : target_(target), paint_(paint) {}
    void setRow(std::uint32_t* row, int) { row_ = row; }
    bool inside(int x) const { return (row_[x] & kRgbBits) == target_; }
    int runEnd(int x, int limit) const { return ScanRow<false>(row_, x, limit, target_); }
    void paint(int from, int to) { std::fill(row_ + from, row_ + to, paint_); }

private:
    std::uint32_t target_;
    std::uint32_t paint_;
    std::uint32_t* row_ = nullptr;
};

// Anything but the border colour. A painted pixel may still not be of the border colour, so
// the visited marks are what keeps the fill from running forever.
class BorderRegion {
public:
    BorderRegion(std::uint32_t border, std::uint32_t paint, FillScratch& scratch)
        : border_(border), paint_(paint), scratch_(scratch)
    {
    }
    void setRow(std::uint32_t* row, int y)
    {
        row_ = row;
        marks_ = scratch_.marks.data() + y * scratch_.marksPerRow;
    }
    bool inside(int x) const
    {
        return ((marks_[x >> 6] >> (x & 63)) & 1) == 0 && (row_[x] & kRgbBits) != border_;
    }
    int runEnd(int x, int limit) const
    {
        return ScanRow<true>(row_, x, firstMarked(x, limit), border_);
    }
    void paint(int from, int to)
    {
        std::fill(row_ + from, row_ + to, paint_);
        for (int x = from; x < to;) {
            const int bit = x & 63;
            const int n = std::min(64 - bit, to - x);
            const std::uint64_t ones = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
            marks_[x >> 6] |= ones << bit;
            x += n;
        }
    }

private:
    int firstMarked(int x, int limit) const
    {
        while (x < limit) {
            const std::uint64_t word = marks_[x >> 6] >> (x & 63);
            if (word != 0) return std::min(limit, x + std::countr_zero(word));
            x = (x | 63) + 1;
        }
        return limit;
    }

    std::uint32_t border_;
    std::uint32_t paint_;
    FillScratch& scratch_;
    std::uint32_t* row_ = nullptr;
    std::uint64_t* marks_ = nullptr;
};

// Span fill: each popped span is extended sideways on its row, and the runs painted there queue
// the rows above and below; only the parts that stick out past the parent span are re-examined
// on the parent's row. The seed must be inside the region.
template <class Region>
QRect SpanFill(QImage& pixels, QPoint seed, Region& region, std::vector<Span>& stack,
               std::int64_t& count)
{
    const int w = pixels.width();
    const int h = pixels.height();
    uchar* const bits = pixels.bits();
    const qsizetype bytesPerLine = pixels.bytesPerLine();
    int left = seed.x(), right = seed.x(), top = seed.y(), bottom = seed.y();

    auto push = [&](int x1, int x2, int y, int dy) {
        if (y >= 0 && y < h) stack.push_back({x1, x2, y, dy});
    };
    stack.clear();
    push(seed.x(), seed.x(), seed.y(), 1);
    push(seed.x(), seed.x(), seed.y() - 1, -1);

    while (!stack.empty()) {
        const Span span = stack.back();
        stack.pop_back();
        const int y = span.y;
        const int dy = span.dy;
        const int x2 = span.x2;
        region.setRow(reinterpret_cast<std::uint32_t*>(bits + y * bytesPerLine), y);
        int x1 = span.x1;
        int x = x1;
        if (region.inside(x)) {
            while (x > 0 && region.inside(x - 1))
                --x;
            if (x < x1) {
                region.paint(x, x1);
                count += x1 - x;
                push(x, x1 - 1, y - dy, -dy);
            }
        }
        while (x1 <= x2) {
            const int end = region.runEnd(x1, w);
            if (end > x1) {
                region.paint(x1, end);
                count += end - x1;
                x1 = end;
            }
            if (x1 > x) {
                push(x, x1 - 1, y + dy, dy);
                left = std::min(left, x);
                right = std::max(right, x1 - 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            if (x1 - 1 > x2) push(x2 + 1, x1 - 1, y - dy, -dy);
            ++x1;
            while (x1 < x2 && !region.inside(x1))
                ++x1;
            x = x1;
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Gives the marks plane the picture's size; it is all clear whenever no fill runs.
void PrepareMarks(FillScratch& s, int w, int h)
{
    const qsizetype perRow = (qsizetype(w) + 63) / 64;
    if (s.marksPerRow != perRow || s.marksRows != h) {
        // The old plane goes first: one for a larger picture is not kept on top of the new one.
        s.marks = {};
        s.marks.assign(std::size_t(perRow) * std::size_t(h), 0);
        s.marksPerRow = perRow;
        s.marksRows = h;
    }
}

// Clearing only the painted rectangle keeps a small fill cheap on a large picture.
void ClearMarks(FillScratch& s, QRect painted)
{
    const qsizetype first = painted.left() >> 6;
    const qsizetype last = painted.right() >> 6;
    for (int y = painted.top(); y <= painted.bottom(); ++y) {
        std::uint64_t* row = s.marks.data() + y * s.marksPerRow;
        std::fill(row + first, row + last + 1, std::uint64_t{0});
    }
}

// A maze-like region can leave a huge pending-span stack; do not keep that memory for good.
void ReleaseLargeStack(FillScratch& s)
{
    if (s.stack.capacity() > (std::size_t{1} << 20)) s.stack = {};
}

} // namespace

std::uint64_t* BorrowFillMarks(int w, int h, qsizetype& perRow)
{
    PrepareMarks(scratch, w, h);
    perRow = scratch.marksPerRow;
    return scratch.marks.data();
}

QRect FloodFill(QImage& pixels, QPoint seed, Color fill, FillType type, Color border,
                std::int64_t* paintedPixels)
{
    std::int64_t unused = 0;
    std::int64_t& count = paintedPixels ? *paintedPixels : unused;
    count = 0;
    if (pixels.isNull() || !pixels.rect().contains(seed)) return {};
    MakeRgb32(pixels, Argb32::TakeAsIs);

    // Read through the const row so that a picture shared with the history is not copied when
    // nothing is going to be painted.
    const std::uint32_t seedColour =
        reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(seed.y()))[seed.x()] & kRgbBits;
    const std::uint32_t paint = ColorToRgb(fill);

    if (type == FillType::Surface) {
        if (seedColour == (paint & kRgbBits))
            return {}; // repainting a region with its own colour changes nothing
        SurfaceRegion region(seedColour, paint);
        const QRect painted = SpanFill(pixels, seed, region, scratch.stack, count);
        ReleaseLargeStack(scratch);
        return painted;
    }

    const std::uint32_t borderColour = ColorToRgb(border) & kRgbBits;
    if (seedColour == borderColour) return {};
    PrepareMarks(scratch, pixels.width(), pixels.height());
    BorderRegion region(borderColour, paint, scratch);
    const QRect painted = SpanFill(pixels, seed, region, scratch.stack, count);
    ClearMarks(scratch, painted);
    ReleaseLargeStack(scratch);
    return painted;
}

} // namespace arealyx
