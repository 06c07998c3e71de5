/*
 * Counts the pixels of one colour in a picture and turns the counts into area, perimeter, height
 * and width. ScanFillPixels makes a single pass from top to bottom on rows packed to one bit per
 * pixel, finding the edge pixels, the closed-in pixels and the bounding rows and columns.
 * ComputeResults applies the resolution to that scan, and ComputeResultsIn builds on it for units
 * that have no plain index.
 */
#include "core/measure/Measurement.h"

#include "core/Rgb32.h"
#include "core/draw/FigureEdges.h"
#include "core/measure/PixelMatch.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <vector>

namespace arealyx {
namespace {

int BitCount(std::uint64_t word)
{
    // A full word skips the count; the answer is the same.
    return word == ~std::uint64_t{0} ? 64 : std::popcount(word);
}

} // namespace

FillScan ScanFillPixels(const QImage& pixels, Color fillColor, std::vector<PixelRun>* edgeRuns)
{
    FillScan scan;
    // A null picture or a colour with bits outside the 24 RGB bits matches nothing, so the scan
    // stays as constructed.
    if (pixels.isNull() || (static_cast<std::uint32_t>(fillColor) & ~kRgbBits) != 0) return scan;
    const QImage image = InRgb32(pixels, Argb32::TakeAsIs);
    const int w = image.width();
    const int h = image.height();
    const std::uint32_t target = ColorToRgb(fillColor) & kRgbBits;

    // The outside of the picture is white: it matches only a white fill colour.
    const std::uint64_t outside = target == kRgbBits ? ~std::uint64_t{0} : 0;
    // Rounded up: 65 pixels take 2 words. The counts below apply no mask, so the bits beyond w in
    // the last word must be clear.
    const int words = (w + 63) / 64;
    // Right neighbour of the row's last pixel, in its word.
    const std::uint64_t lastRight = outside & (std::uint64_t{1} << ((w - 1) & 63));

    // Three rolling rows of match bits (above, current, below) and the outside row.
    std::vector<std::uint64_t> buffer(4 * std::size_t(words), 0);
    std::uint64_t* above = buffer.data();
    std::uint64_t* current = above + words;
    std::uint64_t* below = current + words;
    std::uint64_t* const outsideRow = below + words;
    std::fill(outsideRow, outsideRow + words, outside);
    auto rowAt = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    };

    std::vector<std::uint64_t> edgeRow(edgeRuns != nullptr ? std::size_t(words) : 0);

    MatchRow(rowAt(0), w, target, current);
    bool found = false;
    for (int y = 0; y < h; ++y) {
        const std::uint64_t* up = y > 0 ? above : outsideRow;
        const std::uint64_t* down = outsideRow;
        if (y + 1 < h) {
            MatchRow(rowAt(y + 1), w, target, below);
            down = below;
        }

        // 64 pixels a word: a fill pixel is inside when all four neighbours match too.
        int firstWord = -1;
        int lastWord = -1;
        for (int i = 0; i < words; ++i) {
            const std::uint64_t c = current[i];
            // Cleared before the skip below, since the buffer still holds the previous row's
            // edges.
            if (edgeRuns != nullptr) edgeRow[std::size_t(i)] = 0;
            if (c == 0) continue;
            // Pixel x is bit x % 64, so shifting up lines each pixel up with its left neighbour,
            // and the top bit of the previous word fills bit 0. With pixels 3 to 6 set (0x78),
            // left is 0xF0 and right 0x3C; if the rows above and below match, around is 0x30 and
            // the edge is 0x48, pixels 3 and 6.
            const std::uint64_t left = (c << 1) | ((i > 0 ? current[i - 1] : outside) >> 63);
            const std::uint64_t right =
                (c >> 1) | (i + 1 < words ? current[i + 1] << 63 : lastRight);
            const std::uint64_t around = left & right & up[i] & down[i];
            const std::uint64_t edge = c & ~around;
            scan.FillPixelCount += BitCount(c);
            if (edge != 0) scan.EdgePixelCount += BitCount(edge);
            if (edgeRuns != nullptr) edgeRow[std::size_t(i)] = edge;
            if (const std::uint64_t closedIn = ~c & around; closedIn != 0)
                scan.ClosedInPixelCount += BitCount(closedIn);
            if (firstWord < 0) firstWord = i;
            lastWord = i;
        }
        if (edgeRuns != nullptr && firstWord >= 0)
            AppendEdgeRuns(edgeRow.data(), words, w, y, *edgeRuns);
        if (firstWord >= 0) {
            // Both words are nonzero, so the bit scans are defined. A lone pixel at bit 5 of word
            // 1 gives first = 64 + 5 = 69 and last = 64 + 63 - 58 = 69.
            const int first = 64 * firstWord + std::countr_zero(current[firstWord]);
            const int last = 64 * lastWord + 63 - std::countl_zero(current[lastWord]);
            if (!found) {
                found = true;
                scan.TopRow = y;
                scan.LeftCol = first;
                scan.RightCol = last;
            }
            scan.BottomRow = y;
            scan.LeftCol = std::min(scan.LeftCol, first);
            scan.RightCol = std::max(scan.RightCol, last);
        }
        // Rotates the buffers without copying: this row becomes the one above, the row below
        // becomes current, and the oldest is free to be overwritten.
        std::swap(above, current);
        std::swap(current, below);
    }
    return scan;
}

MeasureResults ComputeResults(const FillScan& scan, int unitIndex, int dpiX, int dpiY)
{
    if (!IsUsableResolution(dpiX, dpiY))
        throw std::invalid_argument("the measurement needs resolutions above 0 dpi");
    const double n = double(scan.FillPixelCount);
    const double e = double(scan.EdgePixelCount);
    // The distance between the first and last row, not a count of rows, so a single row has height
    // 0. Width works the same way.
    const double height = double(scan.BottomRow - scan.TopRow);
    const double width = double(scan.RightCol - scan.LeftCol);
    const double dx = dpiX;
    const double dy = dpiY;

    MeasureResults r;
    switch (unitIndex) {
    case kUnitCentimetres:
    case kUnitMillimetres:
        // At 254 x 254 dpi, 100 pixels give 100 * 6.4516 / 64516 = 0.01 square centimetres, which
        // the millimetre branch turns into 1.
        r.AreaValue = n * 6.4516 / (dx * dy);
        r.PerimeterValue = e * 2.54 / dx;
        r.HeightValue = height * 2.54 / dy;
        r.WidthValue = width * 2.54 / dx;
        if (unitIndex == kUnitMillimetres) {
            r.AreaValue *= 100;
            r.PerimeterValue *= 10;
            r.HeightValue *= 10;
            r.WidthValue *= 10;
        }
        break;
    case kUnitInches:
        r.AreaValue = n / (dx * dy);
        r.PerimeterValue = e / dx;
        r.HeightValue = height / dy;
        r.WidthValue = width / dx;
        break;
    default:
        break;
    }
    return r;
}

MeasureResults ComputeResultsIn(const FillScan& scan, const ResultUnits& units, int dpiX, int dpiY)
{
    // Units with a plain index take the direct formulas, so they give exactly what ComputeResults
    // gives for that index.
    if (const std::optional<int> plain = PlainUnitIndex(units))
        return ComputeResults(scan, *plain, dpiX, dpiY);
    MeasureResults r = ComputeResults(scan, kUnitInches, dpiX, dpiY);
    const double length = units.LengthPerInch();
    r.AreaValue *= units.AreaPerSquareInch();
    r.PerimeterValue *= length;
    r.HeightValue *= length;
    r.WidthValue *= length;
    return r;
}

} // namespace arealyx
