/*
 * Reads and writes BMP files whose headers are handled here byte by byte. Reading checks the
 * header's size, depth and length first, takes the colour table from the file itself, then lets Qt
 * decode into 32-bit memory and expands a palette result where Qt gives one. Writing builds the
 * header and packs the rows without Qt's writer, so the picture's own palette and its order can be
 * kept. The resolution functions touch only the header, and reading and writing share the two unit
 * conversions. The byte helpers check no bounds, so callers test the length before they use an
 * offset.
 */
#include "core/image/BmpFile.h"

#include "core/Rgb32.h"
#include "core/Rounding.h"
#include "core/image/FileMessages.h"
#include "core/image/PaletteIndex.h"
#include "core/image/PictureMemory.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <limits>

namespace arealyx {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kOs2HeaderSize = 12;
constexpr int kResolutionEnd = 46; // the Y pixels-per-metre field ends here
constexpr std::uint32_t kUncompressed = 0;
// Colour masks are stored with the file, but the rows are still plain, so their length can be
// computed as for uncompressed data.
constexpr std::uint32_t kBitFields = 3;

const QString kBmp = QStringLiteral("BMP");

std::uint32_t U32At(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + offset);
}

std::int32_t I32At(const QByteArray& bytes, int offset)
{
    // Signed, because a negative height marks rows stored top-down.
    return qFromLittleEndian<std::int32_t>(bytes.constData() + offset);
}

int U16At(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<std::uint16_t>(bytes.constData() + offset);
}

void PutU32(QByteArray& bytes, int offset, std::uint32_t value)
{
    qToLittleEndian<std::uint32_t>(value, bytes.data() + offset);
}

void PutU16(QByteArray& bytes, int offset, std::uint16_t value)
{
    qToLittleEndian<std::uint16_t>(value, bytes.data() + offset);
}

// Qt refuses big pictures by default; A4 at 600 dpi and larger scans must open.
void AllowPicturesUpToTheLimit()
{
    // The division rounds down, so one megabyte is added to keep the largest permitted picture
    // under the limit.
    const int neededMb = static_cast<int>(kMaxPicturePixels * 4 / (1024 * 1024)) + 1;
    const int current = QImageReader::allocationLimit();
    // A limit of 0 means none in Qt, so it is left alone, and a higher limit is never lowered. The
    // setting holds for the whole process.
    if (current != 0 && current < neededMb) QImageReader::setAllocationLimit(neededMb);
}

struct BmpHeaderFacts {
    int bitsPerPixel = 0;
    QSize size; // rows top-down or bottom-up alike: the height is positive
};

// The header's size and depth, checked against the limit and the file's length before the
// platform reader allocates anything.
BmpHeaderFacts CheckHeader(const QByteArray& head, qint64 fileSize, const QString& path)
{
    // The caller has made sure of 18 bytes, enough for the info header's size at byte 14; only
    // then is it known how much more must be there.
    const bool os2 = U32At(head, kFileHeaderSize) == kOs2HeaderSize;
    if (head.size() < kFileHeaderSize + (os2 ? kOs2HeaderSize : kInfoHeaderSize))
        ThrowTooShort(path, kBmp);
    const qint64 width = os2 ? U16At(head, 18) : I32At(head, 18);
    // Widened to 64 bits before std::abs, since the lowest 32-bit value has no positive
    // counterpart.
    const qint64 height = os2 ? U16At(head, 20) : std::abs(static_cast<qint64>(I32At(head, 22)));
    const int bitsPerPixel = U16At(head, os2 ? 24 : 28);
    CheckPictureSize(width, height, DisplayName(path));
    // Missing rows of an uncompressed file would otherwise show as black.
    const std::uint32_t compression = os2 ? kUncompressed : U32At(head, 30);
    const BmpHeaderFacts facts{bitsPerPixel, QSize(int(width), int(height))};
    // The length of compressed rows does not follow from width and height, so the length test
    // below would mean nothing for them.
    if (compression != kUncompressed && compression != kBitFields) return facts;
    // Rows are padded to whole 4-byte units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, 12 bytes.
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    const qint64 needed = static_cast<qint64>(U32At(head, 10)) + rowBytes * height;
    if (needed > fileSize)
        throw UserError(QStringLiteral("The BMP file \u201C%1\u201D is cut off: it holds %2 bytes, "
                                       "its header announces %3.")
                            .arg(DisplayName(path))
                            .arg(fileSize)
                            .arg(needed));
    return facts;
}

// The file's own colour table, in its order (the platform reader may reorder a 1-bit one).
QList<QRgb> ReadColourTable(QFile& file, const QByteArray& head, int bitsPerPixel)
{
    if (bitsPerPixel > 8) return {};
    const std::uint32_t infoSize = U32At(head, kFileHeaderSize);
    const bool os2 = infoSize == kOs2HeaderSize;
    const std::uint32_t used = os2 ? 0 : U32At(head, 46);
    // A count of 0 stands for a full table, 16 colours at 4 bits; a larger count than the depth
    // can address is cut, so 300 at 8 bits becomes 256.
    const int count =
        static_cast<int>(used == 0 ? 1u << bitsPerPixel : std::min(used, 1u << bitsPerPixel));
    const int entrySize = os2 ? 3 : 4;
    // The table follows the info header, whose stated size is used because newer headers are
    // longer than 40 bytes.
    if (!file.seek(kFileHeaderSize + static_cast<qint64>(infoSize))) return {};
    const QByteArray table = file.read(static_cast<qint64>(count) * entrySize);
    QList<QRgb> palette;
    // i counts bytes, not entries. Entries are stored blue, green, red; a table cut short ends at
    // its last whole entry and gives a shorter palette.
    for (int i = 0; i + entrySize <= table.size(); i += entrySize)
        palette.append(qRgb(static_cast<uchar>(table[i + 2]), static_cast<uchar>(table[i + 1]),
                            static_cast<uchar>(table[i])));
    return palette;
}

// A palette picture from the platform reader in 32-bit memory of our own (large pictures get
// large pages); other formats go through Qt's conversion.
QImage ToPicturePixels(const QImage& image, const QString& name)
{
    const QImage::Format format = image.format();
    if (format != QImage::Format_Indexed8 && format != QImage::Format_Mono &&
        format != QImage::Format_MonoLSB)
        return InRgb32(image);
    QList<QRgb> table = image.colorTable();
    table.resize(256, qRgb(0, 0, 0));        // an index beyond a short table reads as black
    const QRgb* colours = table.constData(); // no detach check per pixel
    const int width = image.width();
    const int height = image.height();
    QImage pixels = NewPicturePixels(width, height, name);
    for (int y = 0; y < height; ++y) {
        const uchar* in = image.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        if (format == QImage::Format_Indexed8) {
            for (int x = 0; x < width; ++x)
                out[x] = colours[in[x]] | 0xFF000000u;
        } else {
            const bool msbFirst = format == QImage::Format_Mono;
            for (int x = 0; x < width; ++x) {
                // Pixel 10 lies in byte 1: bit 5 when the highest bit comes first, bit 2
                // otherwise.
                const int bit = msbFirst ? 7 - (x & 7) : x & 7;
                out[x] = colours[(in[x >> 3] >> bit) & 1] | 0xFF000000u;
            }
        }
    }
    return pixels;
}

// Packs one row into out without touching the padding after it. Below 24 bits every pixel must be
// in the palette, which WriteBmpPicture confirms with CoversAll before it chooses such a depth.
void PackRow(const QRgb* line, int width, int bits, PaletteIndex& index, char* out)
{
    if (bits == 24) {
        for (int x = 0; x < width; ++x) {
            out[3 * x] = static_cast<char>(qBlue(line[x]));
            out[3 * x + 1] = static_cast<char>(qGreen(line[x]));
            out[3 * x + 2] = static_cast<char>(qRed(line[x]));
        }
        return;
    }
    const int perByte = 8 / bits;
    for (int x = 0; x < width; x += perByte) {
        int byte = 0;
        for (int k = 0; k < perByte; ++k) {
            // Places past the row's end in the last byte are filled with index 0.
            const int i = x + k < width ? index.Find(line[x + k]) : 0;
            // The leftmost pixel takes the highest bits: at 4 bits the shifts are 4 and 0, at 1
            // bit they run from 7 down to 0.
            byte |= i << (8 - bits * (k + 1));
        }
        out[x / perByte] = static_cast<char>(byte);
    }
}

void WriteAll(QIODevice& out, const char* data, qint64 size)
{
    if (out.write(data, size) != size) ThrowCannotWrite(out);
}

} // namespace

int BmpPpmToDpi(std::int32_t pixelsPerMetre)
{
    // One inch is 0.0254 m, so 3780 pixels per metre come to 96.012 dpi before PlausibleDpi judges
    // the value.
    return PlausibleDpi(pixelsPerMetre * 254.0 / 10000.0).value_or(96);
}

std::int32_t DpiToBmpPpm(int dpi)
{
    if (dpi <= 0) return 0;
    // 300 dpi gives 11811.02, stored as 11811. The 64-bit result leaves room for the cap at the
    // field's largest value below.
    const std::int64_t ppm = RoundHalfEven(dpi * 10000.0 / 254.0);
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(ppm, std::numeric_limits<std::int32_t>::max()));
}

BmpResolution ReadBmpHeaderResolution(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) ThrowCannotOpen(file, path);
    const QByteArray head = file.read(kResolutionEnd);
    if (head.size() < kFileHeaderSize + 4) ThrowTooShort(path, kBmp);
    // This must come before the full length test, because a file with a short header may rightly
    // end before byte 46.
    if (U32At(head, kFileHeaderSize) < kInfoHeaderSize)
        return {{96, 96}, false}; // an OS/2 header has no resolution fields
    if (head.size() < kResolutionEnd) ThrowTooShort(path, kBmp);
    const std::int32_t ppmX = I32At(head, 38);
    const std::int32_t ppmY = I32At(head, 42);
    const auto stated = [](std::int32_t ppm) { return PlausibleDpi(ppm * 254.0 / 10000.0); };
    // One usable field is enough for stated; the other axis may still be the assumed 96.
    return {{BmpPpmToDpi(ppmX), BmpPpmToDpi(ppmY)}, stated(ppmX) || stated(ppmY)};
}

Resolution ReadBmpResolution(const QString& path)
{
    return ReadBmpHeaderResolution(path).resolution;
}

void WriteBmpResolution(QByteArray& header, int dpiX, int dpiY)
{
    // Checked in debug builds only; the caller must supply the 46 bytes.
    Q_ASSERT(header.size() >= kResolutionEnd);
    PutU32(header, 38, static_cast<std::uint32_t>(DpiToBmpPpm(dpiX)));
    PutU32(header, 42, static_cast<std::uint32_t>(DpiToBmpPpm(dpiY)));
}

Picture ReadBmpPicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) ThrowCannotOpen(file, path);
    const QByteArray head = file.read(kFileHeaderSize + kInfoHeaderSize);
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
        throw UserError(
            QStringLiteral("\u201C%1\u201D is not a BMP picture.").arg(DisplayName(path)));
    if (head.size() < kFileHeaderSize + 4) ThrowTooShort(path, kBmp);
    const BmpHeaderFacts facts = CheckHeader(head, file.size(), path);
    Picture picture;
    picture.format = {facts.bitsPerPixel, ReadColourTable(file, head, facts.bitsPerPixel)};
    // Reading the header and colour table moved the position, and Qt's reader must start at the
    // signature.
    file.seek(0);

    QImageReader reader(&file, "bmp");
    // Keeps Qt to its BMP reader, whatever the content looks like.
    reader.setAutoDetectImageFormat(false);
    // The size comes from our own checked header: the platform reader reports a negative height
    // for pictures stored top-down.
    const QSize size = facts.size;
    AllowPicturesUpToTheLimit();

    // The platform reader fills a 32-bit image of the right size in place.
    QImage image = NewPicturePixels(size.width(), size.height(), DisplayName(path));
    if (!reader.read(&image))
        throw UserError(QStringLiteral("Cannot read the BMP picture \u201C%1\u201D: %2.")
                            .arg(DisplayName(path), reader.errorString()));
    picture.pixels = image.format() == QImage::Format_RGB32
                         ? std::move(image)
                         : ToPicturePixels(image, DisplayName(path));
    if (picture.pixels.isNull())
        throw UserError(QStringLiteral("Not enough memory to hold the picture of \u201C%1\u201D.")
                            .arg(DisplayName(path)));
    return picture;
}

void WriteBmpPicture(const Picture& picture, QIODevice& out, int dpiX, int dpiY)
{
    const QImage pixels = InRgb32(picture.pixels);
    const int width = pixels.width();
    const int height = pixels.height();
    const QList<QRgb>& palette = picture.format.palette;
    const int fileBits = picture.format.bitsPerPixel;

    // The depth is tested first, so the shift only ever sees 1, 4 or 8.
    const bool paletteFits = (fileBits == 1 || fileBits == 4 || fileBits == 8) &&
                             !palette.isEmpty() && palette.size() <= (1 << fileBits);
    PaletteIndex index(paletteFits ? palette : QList<QRgb>());
    const bool paletteDepth = paletteFits && index.CoversAll(pixels);
    // A single colour outside the palette sends the whole picture to 24 bits, and no colour table
    // is then written.
    const int bits = paletteDepth ? fileBits : 24;
    const int colours = paletteDepth ? static_cast<int>(palette.size()) : 0;

    const qint64 rowBytes = (static_cast<qint64>(width) * bits + 31) / 32 * 4;
    // With 256 colours the pixels start at 14 + 40 + 1024 = 1078.
    const qint64 dataOffset = kFileHeaderSize + kInfoHeaderSize + 4 * colours;
    QByteArray header(dataOffset, '\0');
    header[0] = 'B';
    header[1] = 'M';
    PutU32(header, 2, static_cast<std::uint32_t>(dataOffset + rowBytes * height));
    PutU32(header, 10, static_cast<std::uint32_t>(dataOffset));
    PutU32(header, 14, kInfoHeaderSize);
    PutU32(header, 18, static_cast<std::uint32_t>(width));
    PutU32(header, 22, static_cast<std::uint32_t>(height)); // positive: rows bottom-up
    PutU16(header, 26, 1);
    PutU16(header, 28, static_cast<std::uint16_t>(bits));
    PutU32(header, 30, kUncompressed);
    PutU32(header, 34, static_cast<std::uint32_t>(rowBytes * height));
    WriteBmpResolution(header, dpiX, dpiY);
    PutU32(header, 46, static_cast<std::uint32_t>(colours));
    // Clearing the top byte leaves blue, green, red, 0 in little-endian order, the layout
    // ReadColourTable expects.
    for (int i = 0; i < colours; ++i)
        PutU32(header, kFileHeaderSize + kInfoHeaderSize + 4 * i, palette[i] & 0xFFFFFFu);
    WriteAll(out, header.constData(), header.size());

    // Rows go out in chunks of about 1 MB through one reused buffer.
    const int rowsPerChunk = static_cast<int>(std::max<qint64>(1, (1 << 20) / rowBytes));
    // The zero fill provides the row padding. It survives reuse of the buffer because each row
    // starts at a multiple of rowBytes and PackRow writes the same bytes of it every time.
    QByteArray chunk(rowBytes * std::min(rowsPerChunk, std::max(height, 1)), '\0');
    int filled = 0;
    // The header's positive height promises the bottom row first.
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        PackRow(line, width, bits, index, chunk.data() + filled * rowBytes);
        // The last row flushes a chunk that is only partly filled.
        if (++filled == rowsPerChunk || y == 0) {
            WriteAll(out, chunk.constData(), filled * rowBytes);
            filled = 0;
        }
    }
}

} // namespace arealyx
