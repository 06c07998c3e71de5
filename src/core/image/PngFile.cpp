#include "core/image/PngFile.h"

#include "core/Rgb32.h"
#include "core/Rounding.h"
#include "core/image/FileMessages.h"
#include "core/image/JpegFile.h"
#include "core/image/PaletteIndex.h"
#include "core/image/PictureMemory.h"

#include <QFile>
#include <QIODevice>
#include <csetjmp>
#include <cstring>
#include <memory>

#include <png.h>

namespace arealyx {

namespace {

// The most memory libpng may take for one ancillary chunk; the one read, pHYs, has 9 bytes.
constexpr png_alloc_size_t kMaxAncillaryChunkBytes = 64 * 1024;

// libpng must never abort or print: its errors jump back to the call with the message.
struct ErrorState {
    std::jmp_buf jump;
    char message[200];
    bool writeFailed;
};

[[noreturn]] void OnError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<ErrorState*>(png_get_error_ptr(png));
    std::strncpy(state->message, message, sizeof state->message - 1);
    state->message[sizeof state->message - 1] = '\0';
    std::longjmp(state->jump, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// What the reading side knows of the file: libpng reads it from the start to the end in order,
// so each chunk's length and type are seen as they pass.
struct Source {
    QIODevice* device = nullptr;
    qint64 size = 0;      // of the whole file
    qint64 position = 0;  // of the next byte libpng reads
    qint64 nextChunk = 8; // where the next chunk starts, after the signature
    int headerBytes = 0;  // of its length and type, seen so far
    png_byte header[8] = {};
};

// A chunk that claims more bytes than the file holds is refused before libpng reads it: libpng
// allocates an ancillary chunk's whole length first, 2 GB for a 44-byte file. The first chunk
// must be the header, which libpng checks only for the chunks it reads, not those it steps over.
void CheckChunkHeaders(png_structp png, Source& source, png_const_bytep data, qint64 count)
{
    for (;;) {
        const qint64 at = source.nextChunk + source.headerBytes;
        if (at < source.position || at >= source.position + count) return;
        source.header[source.headerBytes] = data[at - source.position];
        if (++source.headerBytes < 8) continue;
        if (source.nextChunk == 8 && std::memcmp(source.header + 4, "IHDR", 4) != 0)
            png_error(png, "the file does not start with its IHDR chunk");
        // Length and type, the data, its checksum.
        const qint64 end = source.nextChunk + 12 + qint64(png_get_uint_32(source.header));
        if (end > source.size) png_error(png, "a chunk is longer than the rest of the file");
        source.nextChunk = end;
        source.headerBytes = 0;
    }
}

void ReadFromDevice(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    const auto size = static_cast<qint64>(length);
    if (source->device->read(reinterpret_cast<char*>(data), size) != size)
        png_error(png, "the file ends before the picture does");
    CheckChunkHeaders(png, *source, data, size);
    source->position += size;
}

void WriteToDevice(png_structp png, png_bytep data, png_size_t length)
{
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    const auto size = static_cast<qint64>(length);
    if (device->write(reinterpret_cast<const char*>(data), size) != size) {
        static_cast<ErrorState*>(png_get_error_ptr(png))->writeFailed = true;
        png_error(png, "write failed");
    }
}

void FlushDevice(png_structp) {}

// 0, as for a missing value, where the value cannot be a resolution.
int PpmToDpi(png_uint_32 pixelsPerMetre)
{
    return PlausibleDpi(pixelsPerMetre * 254.0 / 10000.0).value_or(0);
}

struct Decoding {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ErrorState err{};
    QString fileName;
    PngContents contents;
    std::unique_ptr<png_bytep[]> rows;
};

// The file's own pixel format, for the posterize rule and the BMP save.
PixelFormat FileFormatOf(png_structp png, png_infop info)
{
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &entries, &count);
        QList<QRgb> palette;
        for (int i = 0; i < count; ++i)
            palette.append(qRgb(entries[i].red, entries[i].green, entries[i].blue));
        return {depth == 1 ? 1 : depth <= 4 ? 4 : 8, palette};
    }
    if (colourType == PNG_COLOR_TYPE_GRAY) {
        if (depth == 1) return {1, {qRgb(0, 0, 0), qRgb(255, 255, 255)}};
        return {8, GreyPalette()};
    }
    return {(colourType & PNG_COLOR_MASK_ALPHA) ? 32 : 24, {}};
}

// Returns false with err.message set when libpng fails; throws UserError for a refused size.
// Only trivially destructible objects live in this frame, as the error jump requires.
bool RunDecoding(Decoding& d)
{
    if (setjmp(d.err.jump)) return false;
    png_read_info(d.png, d.info);
    const png_uint_32 width = png_get_image_width(d.png, d.info);
    const png_uint_32 height = png_get_image_height(d.png, d.info);
    // Before any pixel memory is taken.
    CheckPictureSize(width, height, d.fileName);
    d.contents.picture.format = FileFormatOf(d.png, d.info);

    png_uint_32 ppmX = 0, ppmY = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    if (png_get_pHYs(d.png, d.info, &ppmX, &ppmY, &unit) && unit == PNG_RESOLUTION_METER) {
        d.contents.resolution = {PpmToDpi(ppmX), PpmToDpi(ppmY)};
        d.contents.hasResolution = true;
    }

    // Every kind of PNG arrives as the BGRX bytes of Format_RGB32.
    const int colourType = png_get_color_type(d.png, d.info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_expand_gray_1_2_4_to_8(d.png);
        png_set_gray_to_rgb(d.png);
    }
    png_set_scale_16(d.png);
    png_set_strip_alpha(d.png);
    png_set_bgr(d.png);
    png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);

    QImage& pixels = d.contents.picture.pixels;
    pixels = NewPicturePixels(static_cast<int>(width), static_cast<int>(height), d.fileName);
    d.rows = std::make_unique<png_bytep[]>(height);
    for (png_uint_32 y = 0; y < height; ++y)
        d.rows[y] = pixels.scanLine(static_cast<int>(y));
    png_read_image(d.png, d.rows.get());
    png_read_end(d.png, nullptr);
    return true;
}

struct Encoding {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ErrorState err{};
    PaletteIndex* index = nullptr;
    png_color colours[256] = {};
    png_bytep row = nullptr; // one row of packed palette indices
};

// The palette depth a picture keeps in the file: its own when its palette fits that depth and
// holds every pixel's colour, else 0 (8-bit RGB).
int PaletteDepth(const Picture& picture, const QImage& pixels, PaletteIndex& index)
{
    const int bits = picture.format.bitsPerPixel;
    const QList<QRgb>& palette = picture.format.palette;
    const bool fits = (bits == 1 || bits == 4 || bits == 8) && !palette.isEmpty() &&
                      palette.size() <= (1 << bits);
    return fits && index.CoversAll(pixels) ? bits : 0;
}

// One row of palette indices, packed with the leftmost pixel in the high bits.
void PackIndices(const QRgb* line, int width, int bits, PaletteIndex& index, png_bytep out)
{
    const int perByte = 8 / bits;
    for (int x = 0; x < width; x += perByte) {
        int byte = 0;
        for (int k = 0; k < perByte && x + k < width; ++k)
            byte |= index.Find(line[x + k]) << (8 - bits * (k + 1));
        out[x / perByte] = png_byte(byte);
    }
}

bool RunEncoding(Encoding& e, const Picture& picture, const QImage& pixels, int dpiX, int dpiY)
{
    if (setjmp(e.err.jump)) return false;
    PaletteIndex& index = *e.index;
    const int paletteBits = PaletteDepth(picture, pixels, index);
    png_set_IHDR(e.png, e.info, static_cast<png_uint_32>(pixels.width()),
                 static_cast<png_uint_32>(pixels.height()), paletteBits ? paletteBits : 8,
                 paletteBits ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (paletteBits) {
        for (int i = 0; i < picture.format.palette.size(); ++i) {
            const QRgb colour = picture.format.palette[i];
            e.colours[i] = {png_byte(qRed(colour)), png_byte(qGreen(colour)),
                            png_byte(qBlue(colour))};
        }
        png_set_PLTE(e.png, e.info, e.colours, int(picture.format.palette.size()));
    }
    if (dpiX > 0 || dpiY > 0)
        png_set_pHYs(e.png, e.info, static_cast<png_uint_32>(DpiToBmpPpm(dpiX)),
                     static_cast<png_uint_32>(DpiToBmpPpm(dpiY)), PNG_RESOLUTION_METER);
    // A fast level: drawings compress well at any level, and a scan of 35 megapixels should not
    // keep the user waiting for the last per cent.
    png_set_compression_level(e.png, 3);
    png_write_info(e.png, e.info);
    if (paletteBits) {
        for (int y = 0; y < pixels.height(); ++y) {
            PackIndices(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), pixels.width(),
                        paletteBits, index, e.row);
            png_write_row(e.png, e.row);
        }
    } else {
        png_set_bgr(e.png);
        png_set_filler(e.png, 0, PNG_FILLER_AFTER);
        for (int y = 0; y < pixels.height(); ++y)
            png_write_row(e.png, const_cast<png_bytep>(pixels.constScanLine(y)));
    }
    png_write_end(e.png, e.info);
    return true;
}

} // namespace

PngContents ReadPngFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) ThrowCannotOpen(file, path);
    Decoding d;
    d.fileName = DisplayName(path);
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d.err, OnError, OnWarning);
    if (d.png) d.info = png_create_info_struct(d.png);
    struct Release {
        Decoding& d;
        ~Release() { png_destroy_read_struct(&d.png, &d.info, nullptr); }
    } release{d};
    if (!d.info)
        throw UserError(
            QStringLiteral("Not enough memory to read \u201C%1\u201D.").arg(d.fileName));
    Source source{&file, file.size()};
    png_set_read_fn(d.png, &source, ReadFromDevice);
    // Of the ancillary chunks only the resolution is read; the others (texts, profiles, which
    // libpng would inflate into memory) are stepped over in small pieces.
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    static constexpr png_byte kRead[] = "pHYs";
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_AS_DEFAULT, kRead, 1);
    png_set_chunk_malloc_max(d.png, kMaxAncillaryChunkBytes);
    if (!RunDecoding(d))
        throw UserError(QStringLiteral("Cannot read the PNG picture \u201C%1\u201D: %2.")
                            .arg(d.fileName, QString::fromLocal8Bit(d.err.message)));
    return std::move(d.contents);
}

void WritePngPicture(const Picture& picture, QIODevice& out, int dpiX, int dpiY)
{
    const QImage pixels = InRgb32(picture.pixels);
    PaletteIndex index(picture.format.palette.size() <= 256 ? picture.format.palette
                                                            : QList<QRgb>());
    const auto row = std::make_unique<png_byte[]>(std::size_t(pixels.width()));
    Encoding e;
    e.index = &index;
    e.row = row.get();
    e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &e.err, OnError, OnWarning);
    if (e.png) e.info = png_create_info_struct(e.png);
    struct Release {
        Encoding& e;
        ~Release() { png_destroy_write_struct(&e.png, &e.info); }
    } release{e};
    if (!e.info) throw UserError(QStringLiteral("Not enough memory to encode the picture as PNG."));
    png_set_write_fn(e.png, &out, WriteToDevice, FlushDevice);
    if (!RunEncoding(e, picture, pixels, dpiX, dpiY)) {
        if (e.err.writeFailed) ThrowCannotWrite(out);
        throw UserError(QStringLiteral("Cannot encode \u201C%1\u201D as PNG: %2.")
                            .arg(DeviceName(out), QString::fromLocal8Bit(e.err.message)));
    }
}

} // namespace arealyx
