#include "core/image/Filters.h"

#include "core/Rgb32.h"
#include "core/Rounding.h"
#include "core/UserError.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace arealyx {

namespace {

// Makes the pixels 32-bit and hands out the first row and the row stride in pixels; `converted`
// tells whether the whole picture changed on the way.
bool PrepareRows(QImage& pixels, quint32*& first, qsizetype& stride, bool& converted)
{
    if (pixels.isNull()) return false;
    converted = MakeRgb32(pixels);
    first = reinterpret_cast<quint32*>(pixels.bits());
    stride = pixels.bytesPerLine() / qsizetype(sizeof(quint32));
    return first != nullptr;
}

// Runs `filter(pixels, count)` over every row in pieces of kChangeBlock pixels and returns the
// blocks where it changed anything; the filter returns whether it changed a piece. A full piece
// passes its length as a constant, so the compiler knows the trip count and vectorises the
// filter's loop even at -O2.
template <class Filter>
[[gnu::always_inline]] inline ChangedRects FilterBlocks(QImage& pixels, Filter filter)
{
    quint32* first = nullptr;
    qsizetype stride = 0;
    bool converted = false;
    if (!PrepareRows(pixels, first, stride, converted)) return {};
    const int width = pixels.width();
    const int height = pixels.height();
    const int columns = (width + kChangeBlock - 1) / kChangeBlock;
    std::vector<std::uint8_t> changed(std::size_t(columns), 0);
    ChangedRects rects;
    for (int top = 0; top < height; top += kChangeBlock) {
        const int bottom = std::min(height, top + kChangeBlock);
        std::fill(changed.begin(), changed.end(), converted ? 1 : 0);
        for (int y = top; y < bottom; ++y) {
            quint32* row = first + y * stride;
            for (int column = 0; column < columns; ++column) {
                quint32* piece = row + column * kChangeBlock;
                const int count = std::min(kChangeBlock, width - column * kChangeBlock);
                const bool pieceChanged =
                    count == kChangeBlock ? filter(piece, kChangeBlock) : filter(piece, count);
                changed[std::size_t(column)] |= pieceChanged ? 1 : 0;
            }
        }
        for (int column = 0; column < columns;) {
            if (changed[std::size_t(column)] == 0) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < columns && changed[std::size_t(column)] != 0)
                ++column;
            const int left = start * kChangeBlock;
            rects.append(
                QRect(left, top, std::min(width, column * kChangeBlock) - left, bottom - top));
        }
    }
    return rects;
}

// The table of a posterize step is a staircase; with few stairs a byte's output is the sum of
// the rises it passes, which the compiler turns into wide compares instead of one load per byte.
struct Steps {
    static constexpr int kMax = 8;
    int count = 0;                          // kMax + 1 when the staircase has more stairs than that
    std::array<std::uint8_t, kMax> below{}; // a byte above below[k] gets rise[k] added
    std::array<std::uint8_t, kMax> rise{};
};

Steps StepsOf(const std::array<std::uint8_t, 256>& table)
{
    Steps steps;
    steps.below.fill(255); // unused stairs: no byte is above 255
    steps.count = table[0] == 0 ? 0 : Steps::kMax + 1;
    for (int v = 1; v < 256 && steps.count <= Steps::kMax; ++v) {
        if (table[v] == table[v - 1]) continue;
        if (steps.count < Steps::kMax) {
            steps.below[steps.count] = std::uint8_t(v - 1);
            steps.rise[steps.count] = std::uint8_t(table[v] - table[v - 1]);
        }
        ++steps.count;
    }
    return steps;
}

// Inlined, so a full piece's constant length reaches the loop. Returns whether a byte changed.
template <int Stairs>
[[gnu::always_inline]] inline bool PosterizeRowBySteps(std::uint8_t* __restrict bytes,
                                                       std::size_t count, const Steps& steps)
{
    // Local copies: the compiler then knows the row cannot overwrite the stairs.
    std::array<std::uint8_t, Stairs> below{}, rise{};
    std::copy_n(steps.below.begin(), Stairs, below.begin());
    std::copy_n(steps.rise.begin(), Stairs, rise.begin());
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t v = bytes[i];
        std::uint8_t out = 0;
        // A mask, not a branch: this form is the one the compiler vectorizes.
        for (int k = 0; k < Stairs; ++k)
            out += std::uint8_t(-std::uint8_t(v > below[k])) & rise[k];
        bytes[i] = out;
        difference |= out ^ v;
    }
    return difference != 0;
}

bool PosterizeRowByTable(quint32* row, int width, const std::array<std::uint8_t, 256>& table)
{
    quint32 difference = 0;
    for (int x = 0; x < width; ++x) {
        const quint32 p = row[x];
        const quint32 out = 0xFF000000u | (quint32(table[(p >> 16) & 0xFF]) << 16) |
                            (quint32(table[(p >> 8) & 0xFF]) << 8) | table[p & 0xFF];
        row[x] = out;
        difference |= out ^ p;
    }
    return difference != 0;
}

// The filters' passes, built once more for AVX2 where the processor has it: twice the bytes
// per instruction for the same loops.
[[gnu::target_clones("avx2", "default")]] ChangedRects
PosterizeBlocks(QImage& pixels, const Steps& steps, const std::array<std::uint8_t, 256>& table)
{
    return FilterBlocks(
        pixels, [&](quint32 * row, int width) __attribute__((always_inline)) {
            if (steps.count > Steps::kMax) return PosterizeRowByTable(row, width, table);
            auto* bytes = reinterpret_cast<std::uint8_t*>(row);
            const std::size_t count = std::size_t(width) * sizeof(quint32);
            // The alpha byte goes through the stairs too; a step whose stairs move 255 makes every
            // piece count as changed, which costs comparisons but loses nothing.
            const bool changed = steps.count <= 4
                                     ? PosterizeRowBySteps<4>(bytes, count, steps)
                                     : PosterizeRowBySteps<Steps::kMax>(bytes, count, steps);
            // RGB32 wants the alpha byte opaque.
            for (int x = 0; x < width; ++x)
                row[x] |= 0xFF000000u;
            return changed;
        });
}

[[gnu::target_clones("avx2", "default")]] ChangedRects BlackWhiteBlocks(QImage& pixels)
{
    return FilterBlocks(
        pixels, [](quint32 * row, int width) __attribute__((always_inline)) {
            quint32 difference = 0;
            for (int x = 0; x < width; ++x) {
                const quint32 p = row[x];
                // The weights are 100 times 0.3, 0.59 and 0.11; ties at 100.5 stay black.
                const quint32 sum =
                    30 * ((p >> 16) & 0xFF) + 59 * ((p >> 8) & 0xFF) + 11 * (p & 0xFF);
                const quint32 out = sum > 10050 ? 0xFFFFFFFFu : 0xFF000000u;
                difference |= out ^ p;
                row[x] = out;
            }
            return difference != 0;
        });
}

// Squared Euclidean distance in RGB; on a tie the lower palette index wins.
QRgb NearestPaletteColour(QRgb colour)
{
    const QList<QRgb>& palette = Palette16();
    QRgb best = palette.front();
    int bestDistance = std::numeric_limits<int>::max();
    for (QRgb candidate : palette) {
        const int dr = qRed(colour) - qRed(candidate);
        const int dg = qGreen(colour) - qGreen(candidate);
        const int db = qBlue(colour) - qBlue(candidate);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

} // namespace

ChangedRects Posterize(QImage& pixels, int step)
{
    if (step < 1)
        throw UserError(
            QStringLiteral("The posterize step must be at least 1 (got %1).").arg(step));

    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        const std::int64_t level = std::int64_t(step) * RoundHalfEven(double(v) / step);
        table[v] = std::uint8_t(std::clamp<std::int64_t>(level, 0, 255));
    }

    return PosterizeBlocks(pixels, StepsOf(table), table);
}

const QList<QRgb>& Palette16()
{
    static const QList<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
        qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return palette;
}

ChangedRects ConvertToPalette16(Picture& picture)
{
    // Palette pictures hold few distinct colours: remember each answer in a small direct-mapped
    // cache so the 16 distances are worked out once per colour, not once per pixel.
    constexpr int kCacheBits = 12;
    constexpr quint32 kNoColour = 0xFF000000u; // never a key: keys have the alpha byte cleared
    std::array<quint32, 1u << kCacheBits> keys;
    std::array<quint32, 1u << kCacheBits> values{};
    keys.fill(kNoColour);

    ChangedRects changed = FilterBlocks(picture.pixels, [&](quint32* row, int width) {
        quint32 difference = 0;
        for (int x = 0; x < width; ++x) {
            const quint32 colour = row[x] & 0x00FFFFFFu;
            const quint32 slot = ((colour * 2654435761u) >> (32 - kCacheBits));
            if (keys[slot] != colour) {
                keys[slot] = colour;
                values[slot] = NearestPaletteColour(colour);
            }
            difference |= row[x] ^ values[slot];
            row[x] = values[slot];
        }
        return difference != 0;
    });
    if (picture.isNull()) return changed;
    picture.format.bitsPerPixel = 4;
    picture.format.palette = Palette16();
    return changed;
}

ChangedRects ApplyPosterizeRule(Picture& picture)
{
    if (picture.isNull()) return {};
    ChangedRects changed;
    if (picture.format.bitsPerPixel > 8) changed = Posterize(picture.pixels, kPosterizeStep);
    if (picture.format.bitsPerPixel <= 8 && picture.format.bitsPerPixel != 4)
        changed += ConvertToPalette16(picture);
    return changed;
}

bool PosterizeOnOpening(Picture& picture, int autoPosterize)
{
    return autoPosterize == 1 && !ApplyPosterizeRule(picture).isEmpty();
}

ChangedRects BlackWhite(Picture& picture)
{
    ChangedRects changed = BlackWhiteBlocks(picture.pixels);
    if (picture.isNull()) return changed;
    picture.format.bitsPerPixel = 24;
    picture.format.palette.clear();
    return changed;
}

QImage DetectionPixels(Picture decoded, const QImage& shown)
{
    if (decoded.pixels.size() != shown.size() || decoded.isNull()) return shown;
    MakeRgb32(decoded.pixels);
    const int width = shown.width();
    // The rule is applied a band at a time to a copy, so only a band's worth is ever extra.
    constexpr int kBand = 64;
    Picture band;
    for (int top = 0; top < shown.height(); top += kBand) {
        const int rows = std::min(kBand, shown.height() - top);
        if (band.pixels.height() != rows) band.pixels = QImage(width, rows, QImage::Format_RGB32);
        band.format = decoded.format;
        for (int y = 0; y < rows; ++y)
            std::memcpy(band.pixels.scanLine(y), decoded.pixels.constScanLine(top + y),
                        std::size_t(width) * 4);
        ApplyPosterizeRule(band);
        for (int y = 0; y < rows; ++y) {
            auto* out = reinterpret_cast<quint32*>(decoded.pixels.scanLine(top + y));
            const auto* posterized = reinterpret_cast<const quint32*>(band.pixels.constScanLine(y));
            const auto* now = reinterpret_cast<const quint32*>(shown.constScanLine(top + y));
            for (int x = 0; x < width; ++x) {
                // A pixel the user left alone is the posterized copy of the decoded one.
                const bool untouched = ((now[x] ^ posterized[x]) & 0x00FFFFFFu) == 0;
                out[x] = untouched ? out[x] : now[x];
            }
        }
    }
    return std::move(decoded.pixels);
}

} // namespace arealyx
