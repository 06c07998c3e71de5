#include "core/image/TiffFile.h"

#include "core/Rounding.h"
#include "core/image/FileMessages.h"
#include "core/image/JpegFile.h"
#include "core/image/PictureMemory.h"

#include <QFile>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <tiffio.h>

namespace arealyx {

namespace {

// Messages go to the open's own buffer, never to stderr, and never through libtiff's global
// handlers: the command-line program reads several files at once.
struct Messages {
    char error[300] = {};
};

int OnError(TIFF*, void* userData, const char* module, const char* format, va_list args)
{
    auto* messages = static_cast<Messages*>(userData);
    if (messages->error[0] == '\0') { // the first error says what went wrong; later ones follow
        const int used =
            module ? std::snprintf(messages->error, sizeof messages->error, "%s: ", module) : 0;
        std::vsnprintf(messages->error + used, sizeof messages->error - std::size_t(used), format,
                       args);
    }
    return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// The file's own pixel format, for the posterize rule and the BMP save.
PixelFormat FileFormatOf(TIFF* tiff)
{
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    const bool bilevel = bits == 1 && samples == 1;
    if (photometric == PHOTOMETRIC_PALETTE && bits <= 8) {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        QList<QRgb> palette;
        if (TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
            for (int i = 0; i < (1 << bits); ++i)
                palette.append(qRgb(red[i] >> 8, green[i] >> 8, blue[i] >> 8));
        return {bits == 1 ? 1 : bits <= 4 ? 4 : 8, palette};
    }
    if (bilevel) return {1, {qRgb(0, 0, 0), qRgb(255, 255, 255)}};
    if ((photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) &&
        samples == 1)
        return {8, GreyPalette()};
    return {samples >= 4 && photometric == PHOTOMETRIC_RGB ? 32 : 24, {}};
}

// Dots per inch from a resolution tag, none when the value cannot be a resolution. libtiff hands
// the rational out as a float, which holds every resolution a scanner writes closely enough for
// the whole dots per inch the fields show.
std::optional<int> DpiOf(float value, uint16_t unit)
{
    return PlausibleDpi(unit == RESUNIT_CENTIMETER ? double(value) * 2.54 : double(value));
}

void ReadResolution(TIFF* tiff, TiffContents& contents)
{
    float value = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit != RESUNIT_INCH && unit != RESUNIT_CENTIMETER) return;
    std::optional<int> x, y;
    if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &value)) x = DpiOf(value, unit);
    if (TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &value)) y = DpiOf(value, unit);
    if (!x && !y) return;
    // A file that states one direction only is square in the other.
    contents.resolution = {x.value_or(*y), y.value_or(*x)};
    contents.hasResolution = true;
}

// libtiff's RGBA layout (red in the lowest byte) to Format_RGB32's (blue in the lowest byte).
void RgbaToRgb32(uint32_t* pixels, uint32_t count)
{
    for (uint32_t x = 0; x < count; ++x) {
        const uint32_t p = pixels[x];
        pixels[x] = 0xFF000000u | (p & 0x0000FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    }
}

// libtiff's decoder with its put routines wrapped: each block of rows is turned into the
// picture's layout right after libtiff wrote it, while it is still in the cache, instead of in a
// second pass over the whole picture.
struct Decoder {
    TIFFRGBAImage image; // first, so libtiff's pointer to it is a pointer to the decoder
    tileContigRoutine contig;
    tileSeparateRoutine separate;
};

void ConvertRows(uint32_t* cp, uint32_t w, uint32_t h, int32_t toskew)
{
    for (uint32_t row = 0; row < h; ++row)
        RgbaToRgb32(cp + std::ptrdiff_t(row) * (std::ptrdiff_t(w) + toskew), w);
}

void PutContig(TIFFRGBAImage* image, uint32_t* cp, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
               int32_t fromskew, int32_t toskew, unsigned char* pp)
{
    reinterpret_cast<Decoder*>(image)->contig(image, cp, x, y, w, h, fromskew, toskew, pp);
    ConvertRows(cp, w, h, toskew);
}

void PutSeparate(TIFFRGBAImage* image, uint32_t* cp, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                 int32_t fromskew, int32_t toskew, unsigned char* r, unsigned char* g,
                 unsigned char* b, unsigned char* a)
{
    reinterpret_cast<Decoder*>(image)->separate(image, cp, x, y, w, h, fromskew, toskew, r, g, b,
                                                a);
    ConvertRows(cp, w, h, toskew);
}

// Decodes the first page into the picture's rows, top row first. Returns false when libtiff
// refuses the file or its data; `why` receives libtiff's reason when it gives one there.
bool Decode(TIFF* tiff, QImage& pixels, char (&why)[1024])
{
    Decoder decoder{};
    if (!TIFFRGBAImageBegin(&decoder.image, tiff, 1, why)) return false;
    decoder.image.req_orientation = ORIENTATION_TOPLEFT;
    if (decoder.image.isContig) {
        decoder.contig = decoder.image.put.contig;
        decoder.image.put.contig = PutContig;
    } else {
        decoder.separate = decoder.image.put.separate;
        decoder.image.put.separate = PutSeparate;
    }
    // Rows of the picture's memory are contiguous (4 bytes a pixel, no padding), so libtiff
    // decodes straight into it.
    const int ok = TIFFRGBAImageGet(&decoder.image, reinterpret_cast<uint32_t*>(pixels.bits()),
                                    uint32_t(pixels.width()), uint32_t(pixels.height()));
    TIFFRGBAImageEnd(&decoder.image);
    return ok != 0;
}

// Alpha is dropped as a PNG's is: the colours as stored. libtiff multiplies unassociated alpha
// into them, which would darken a figure drawn on a half-transparent layer; told the alpha is
// associated (already in the colours), it hands them out as they are.
void KeepColoursAsStored(TIFF* tiff)
{
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) || count == 0) return;
    std::vector<uint16_t> asStored(kinds, kinds + count);
    std::replace(asStored.begin(), asStored.end(), uint16_t(EXTRASAMPLE_UNASSALPHA),
                 uint16_t(EXTRASAMPLE_ASSOCALPHA));
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, count, asStored.data());
}

// Orientations 5 to 8 store the picture's columns as rows.
bool IsTransposed(uint16_t orientation)
{
    return orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT;
}

// libtiff applies the flips of orientations 5 to 8 as those of 1 to 4 (LEFTTOP as TOPLEFT,
// RIGHTTOP as TOPRIGHT and so on); what is left is a transpose, across the main diagonal for 5
// and 7 and across the other one for 6 and 8.
QImage Transposed(const QImage& decoded, uint16_t orientation, const QString& fileName)
{
    const int width = decoded.width();
    const int height = decoded.height();
    const bool mainDiagonal =
        orientation == ORIENTATION_LEFTTOP || orientation == ORIENTATION_RIGHTBOT;
    QImage out = NewPicturePixels(height, width, fileName);
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    const auto at = [&](int row, int column) -> QRgb& {
        return reinterpret_cast<QRgb*>(bits + row * stride)[column];
    };
    // In blocks, so the rows written stay in the cache while the rows read pass.
    constexpr int kBlock = 64;
    for (int by = 0; by < height; by += kBlock)
        for (int bx = 0; bx < width; bx += kBlock)
            for (int y = by; y < std::min(by + kBlock, height); ++y) {
                const auto* in = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
                for (int x = bx; x < std::min(bx + kBlock, width); ++x) {
                    if (mainDiagonal)
                        at(x, y) = in[x];
                    else
                        at(width - 1 - x, height - 1 - y) = in[x];
                }
            }
    return out;
}

} // namespace

TiffContents ReadTiffFile(const QString& path)
{
    const QString fileName = DisplayName(path);
    {
        // The same message as the other kinds for a file that is missing or not readable.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) ThrowCannotOpen(file, path);
    }
    Messages messages;
    const std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(
        TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, nullptr);
    const auto fail = [&]() -> UserError {
        // libtiff refuses some damaged headers without a word.
        const QString why = messages.error[0] != '\0' ? QString::fromLocal8Bit(messages.error)
                                                      : QStringLiteral("the file is damaged");
        return UserError(
            QStringLiteral("Cannot read the TIFF picture \u201C%1\u201D: %2.").arg(fileName, why));
    };
    const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(
        TIFFOpenExt(QFile::encodeName(path).constData(), "r", options.get()), TIFFClose);
    if (!tiff) throw fail();

    uint32_t width = 0, height = 0;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    const bool transposed = IsTransposed(orientation);
    // Before any pixel memory is taken.
    CheckPictureSize(transposed ? height : width, transposed ? width : height, fileName);
    KeepColoursAsStored(tiff.get());
    char why[1024] = {};
    if (!TIFFRGBAImageOK(tiff.get(), why)) {
        if (messages.error[0] == '\0')
            std::snprintf(messages.error, sizeof messages.error, "%s", why);
        throw fail();
    }

    TiffContents contents;
    contents.picture.format = FileFormatOf(tiff.get());
    ReadResolution(tiff.get(), contents);
    QImage pixels = NewPicturePixels(int(width), int(height), fileName);
    if (!Decode(tiff.get(), pixels, why)) {
        if (messages.error[0] == '\0')
            std::snprintf(messages.error, sizeof messages.error, "%s",
                          why[0] != '\0' ? why : "the picture data is damaged");
        throw fail();
    }
    contents.picture.pixels =
        transposed ? Transposed(pixels, orientation, fileName) : std::move(pixels);
    return contents;
}

} // namespace arealyx
