#include "core/file/DeclaredSize.h"

#include "core/UserError.h"
#include "core/image/PictureFile.h"
#include "core/image/PictureMemory.h"
#include "core/image/PnmFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <tiffio.h>

namespace arealyx {

namespace {

int Quiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// libtiff reads the first directory on opening and nothing of the strips until asked.
std::optional<QSize> TiffDeclaredSize(const QString& path)
{
    const std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(
        TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Quiet, nullptr);
    const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(
        TIFFOpenExt(QFile::encodeName(path).constData(), "r", options.get()), TIFFClose);
    if (!tiff) return std::nullopt;
    uint32_t width = 0, height = 0;
    if (TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) != 1)
        return std::nullopt;
    if (width > uint32_t(INT_MAX) || height > uint32_t(INT_MAX)) return std::nullopt;
    // Orientations 5 to 8 store the picture's columns as rows; the reader turns them.
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    if (orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT)
        return QSize(int(height), int(width));
    return QSize(int(width), int(height));
}

std::optional<QSize> Positive(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) return std::nullopt;
    return QSize(int(width), int(height));
}

qint64 Big16(const QByteArray& b, int at)
{
    return qFromBigEndian<quint16>(b.constData() + at);
}

// The next marker as libjpeg finds it: bytes that are not FF are stepped over, fill bytes (FF FF)
// swallowed, and a stuffed FF 00 is data, not a marker. 0 at the end of the file.
quint8 NextJpegMarker(QFile& file)
{
    char c = 0;
    for (;;) {
        do {
            if (!file.getChar(&c)) return 0;
        } while (quint8(c) != 0xFF);
        do {
            if (!file.getChar(&c)) return 0;
        } while (quint8(c) == 0xFF);
        if (c != 0) return quint8(c);
    }
}

// The frame header (SOFn) holds the size. The markers before it are walked as libjpeg walks them,
// so the size found is the one its decoder will allocate for, and a segment is stepped over by
// its length, so a large EXIF block costs a seek, not a read.
std::optional<QSize> JpegDeclaredSize(QFile& file)
{
    if (file.read(2) != QByteArray("\xFF\xD8", 2)) return std::nullopt;
    for (;;) {
        const quint8 marker = NextJpegMarker(file);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
        // The end, the data or a second start before any frame: libjpeg refuses the file.
        if (marker == 0 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return std::nullopt;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        const bool known = marker == 0xC4 || marker == 0xCC || (marker >= 0xDB && marker <= 0xDD) ||
                           (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
        if (!frame && !known) return std::nullopt; // libjpeg stops at a marker it does not know
        const QByteArray length = file.read(2);
        if (length.size() < 2) return std::nullopt;
        if (frame) {
            const QByteArray head = file.read(5);
            if (head.size() < 5) return std::nullopt;
            return Positive(Big16(head, 3), Big16(head, 1));
        }
        // libjpeg skips what the length counts beyond its own two bytes, nothing when it says less.
        const qint64 skip = std::max<qint64>(Big16(length, 0) - 2, 0);
        if (!file.seek(file.pos() + skip)) return std::nullopt;
    }
}

std::optional<QSize> PngDeclaredSize(QFile& file)
{
    const QByteArray head = file.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1A\n") || head.mid(12, 4) != "IHDR")
        return std::nullopt;
    return Positive(qFromBigEndian<quint32>(head.constData() + 16),
                    qFromBigEndian<quint32>(head.constData() + 20));
}

// Rows stored top-down have a negative height; an OS/2 header has 16-bit fields.
std::optional<QSize> BmpDeclaredSize(QFile& file)
{
    const QByteArray head = file.read(26);
    if (head.size() < 26 || !head.startsWith("BM")) return std::nullopt;
    if (qFromLittleEndian<quint32>(head.constData() + 14) == 12)
        return Positive(qFromLittleEndian<quint16>(head.constData() + 18),
                        qFromLittleEndian<quint16>(head.constData() + 20));
    return Positive(qFromLittleEndian<qint32>(head.constData() + 18),
                    std::abs(qint64(qFromLittleEndian<qint32>(head.constData() + 22))));
}

// A page has no header to read: its size in points, from the document's page tree, at the
// resolution it will be drawn at.
std::optional<QSize> PdfDeclaredSize(const QString& path, const PdfPageRequest& pdf)
{
    if (!QFileInfo(path).isFile()) return std::nullopt;
    try {
        const QSize pixels = PdfPagePixels(ReadPdfPageInfo(path, pdf.page).sizePoints, pdf.dpi);
        return Positive(pixels.width(), pixels.height());
    } catch (const UserError&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<QSize> ReadDeclaredSize(const QString& path)
{
    const auto format = PictureFileFormatOf(path);
    if (!format) return std::nullopt;
    return ReadDeclaredSize(path, *format);
}

std::optional<QSize> ReadDeclaredSize(const QString& path, const PdfPageRequest& pdf)
{
    if (PictureFileFormatOf(path) != PictureFileFormat::Pdf) return ReadDeclaredSize(path);
    return PdfDeclaredSize(path, pdf);
}

std::optional<QSize> ReadDeclaredSize(const QString& path, PictureFileFormat format)
{
    // A pipe would block the read; opening the file refuses it with its own message.
    if (!QFileInfo(path).isFile()) return std::nullopt;
    if (format == PictureFileFormat::Tiff) return TiffDeclaredSize(path);
    if (format == PictureFileFormat::Pdf) return PdfDeclaredSize(path, PdfPageRequest{});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    switch (format) {
    case PictureFileFormat::Jpeg:
        return JpegDeclaredSize(file);
    case PictureFileFormat::Png:
        return PngDeclaredSize(file);
    case PictureFileFormat::Bmp:
        return BmpDeclaredSize(file);
    default:
        break;
    }
    // The same header reader as the decoder's, comments and all.
    try {
        const PnmHeader header = ReadPnmHeader(file, QString());
        return Positive(header.width, header.height);
    } catch (const UserError&) {
        return std::nullopt;
    }
}

std::int64_t PeakBytesFor(QSize size)
{
    const std::int64_t width = size.width();
    const std::int64_t height = size.height();
    if (width <= 0 || height <= 0 || width > kMaxPicturePixels / height) return 0;
    return width * height * 4 * 2;
}

} // namespace arealyx
