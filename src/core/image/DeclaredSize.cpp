#include "core/image/DeclaredSize.h"

#include "core/image/PictureFile.h"
#include "core/image/PictureMemory.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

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

// The frame header (SOFn) holds the size; the markers before it are stepped over by their
// lengths, so a large EXIF block costs a seek, not a read.
std::optional<QSize> JpegDeclaredSize(QFile& file)
{
    if (file.read(2) != QByteArray("\xFF\xD8", 2)) return std::nullopt;
    for (;;) {
        char c = 0;
        if (!file.getChar(&c)) return std::nullopt;
        if (quint8(c) != 0xFF) continue;
        do {
            if (!file.getChar(&c)) return std::nullopt;
        } while (quint8(c) == 0xFF);
        const quint8 marker = quint8(c);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt; // no frame before the data
        const QByteArray length = file.read(2);
        if (length.size() < 2 || Big16(length, 0) < 2) return std::nullopt;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            const QByteArray head = file.read(5);
            if (head.size() < 5) return std::nullopt;
            return Positive(Big16(head, 3), Big16(head, 1));
        }
        if (!file.seek(file.pos() + Big16(length, 0) - 2)) return std::nullopt;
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

} // namespace

std::optional<QSize> ReadDeclaredSize(const QString& path)
{
    const auto format = PictureFileFormatOf(path);
    if (!format) return std::nullopt;
    return ReadDeclaredSize(path, *format);
}

std::optional<QSize> ReadDeclaredSize(const QString& path, PictureFileFormat format)
{
    // A pipe would block the read; opening the file refuses it with its own message.
    if (!QFileInfo(path).isFile()) return std::nullopt;
    if (format == PictureFileFormat::Tiff) return TiffDeclaredSize(path);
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
    // Qt's reader answers a PBM, PGM or PPM's size from its header, comments and all.
    QImageReader reader(&file, "ppm");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    return Positive(size.width(), size.height());
}

std::int64_t PeakBytesFor(QSize size)
{
    const std::int64_t width = size.width();
    const std::int64_t height = size.height();
    if (width <= 0 || height <= 0 || width > kMaxPicturePixels / height) return 0;
    return width * height * 4 * 2;
}

} // namespace arealyx
