#include "core/image/JpegFile.h"

#include "core/Rgb32.h"
#include "core/image/FileMessages.h"
#include "core/image/PictureMemory.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
// jerror.h needs jpeglib.h first.
#include <jerror.h>

namespace arealyx {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// A real file has a dozen scans at most; thousands only make a hostile file decode for minutes.
constexpr int kMaxScans = 1000;

// libjpeg must never exit() or print: its errors jump back to the call with the message.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpWithMessage(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0) return; // trace messages
    // Entropy data that runs out before the picture does: the file is cut off or damaged, and
    // the missing rows would be grey filler taken for drawing.
    if (cinfo->err->msg_code == JWRN_HIT_MARKER) JumpWithMessage(cinfo);
    cinfo->err->num_warnings++;
}

void InstallErrorManager(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = JumpWithMessage;
    err.pub.emit_message = OnMessage;
    err.message[0] = '\0';
}

void LimitScans(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxScans);
        std::longjmp(err->jump, 1);
    }
}

// Reads the compressed stream from a QIODevice through one reused buffer.
struct DeviceSource {
    jpeg_source_mgr pub;
    QIODevice* device;
    JOCTET* buffer;
    bool startOfFile;
};

void InitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<DeviceSource*>(cinfo->src)->startOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<DeviceSource*>(cinfo->src);
    qint64 n = src->device->read(reinterpret_cast<char*>(src->buffer), kBufferSize);
    if (n < 0) ERREXIT(cinfo, JERR_FILE_READ);
    if (n == 0) {
        if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // A missing end marker is common and harmless; data cut off inside the picture is
        // caught by the decoder as a marker hit too early.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = static_cast<std::size_t>(n);
    src->startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<DeviceSource*>(cinfo->src);
    if (count <= 0) return;
    while (static_cast<std::size_t>(count) > src->pub.bytes_in_buffer) {
        count -= static_cast<long>(src->pub.bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

// Writes the compressed stream to a QIODevice through one reused buffer.
struct DeviceDestination {
    jpeg_destination_mgr pub;
    QIODevice* device;
    JOCTET* buffer;
    bool writeFailed;
};

void InitDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<DeviceDestination*>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kBufferSize;
}

void WriteOut(j_compress_ptr cinfo, std::size_t count)
{
    auto* dest = reinterpret_cast<DeviceDestination*>(cinfo->dest);
    const auto size = static_cast<qint64>(count);
    if (dest->device->write(reinterpret_cast<const char*>(dest->buffer), size) != size) {
        dest->writeFailed = true;
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    WriteOut(cinfo, kBufferSize); // the whole buffer, whatever free_in_buffer says
    InitDestination(cinfo);
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    WriteOut(cinfo, kBufferSize - cinfo->dest->free_in_buffer);
}

// Converts a row of CMYK pixels in place into the BGRX bytes of Format_RGB32. Files with an
// Adobe marker (Photoshop and most others) store the four inks inverted.
void CmykToBgrx(JSAMPROW row, JDIMENSION width, bool adobeInverted)
{
    const auto scale = [](int a, int b) { return static_cast<JSAMPLE>((a * b + 127) / 255); };
    for (JDIMENSION x = 0; x < width; ++x) {
        JSAMPLE* p = row + 4 * x;
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (!adobeInverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        p[0] = scale(y, k); // blue
        p[1] = scale(m, k); // green
        p[2] = scale(c, k); // red
        p[3] = 255;
    }
}

struct Decoding {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    jpeg_progress_mgr progress{};
    DeviceSource source{};
    QString fileName;
    QImage pixels;
    bool grey = false;
};

// Returns false with err.message set when libjpeg fails; throws UserError for a refused size.
// Only trivially destructible objects live in this frame, as the error jump requires.
bool RunDecoding(Decoding& d)
{
    if (setjmp(d.err.jump)) return false;
    jpeg_create_decompress(&d.cinfo);
    d.cinfo.src = &d.source.pub;
    d.progress.progress_monitor = LimitScans;
    d.cinfo.progress = &d.progress;
    jpeg_read_header(&d.cinfo, TRUE);
    // Before libjpeg allocates its own buffers for the picture.
    CheckPictureSize(d.cinfo.image_width, d.cinfo.image_height, d.fileName);
    d.grey = d.cinfo.jpeg_color_space == JCS_GRAYSCALE;
    // Four-channel files from print and scanning software come as CMYK (YCCK compressed):
    // libjpeg hands out CMYK, which is turned into RGB in the picture's own rows.
    const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX; // BGRX: the bytes of Format_RGB32
    jpeg_start_decompress(&d.cinfo);
    d.pixels = NewPicturePixels(static_cast<int>(d.cinfo.output_width),
                                static_cast<int>(d.cinfo.output_height), d.fileName);
    uchar* const bits = d.pixels.bits();
    const qsizetype stride = d.pixels.bytesPerLine();
    JSAMPROW rows[16];
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        const int count = std::min<int>(16, d.cinfo.output_height - d.cinfo.output_scanline);
        for (int i = 0; i < count; ++i)
            rows[i] = bits + (d.cinfo.output_scanline + i) * stride;
        jpeg_read_scanlines(&d.cinfo, rows, static_cast<JDIMENSION>(count));
        if (cmyk)
            for (int i = 0; i < count; ++i)
                CmykToBgrx(rows[i], d.cinfo.output_width, d.cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

struct Encoding {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    DeviceDestination destination{};
};

bool RunEncoding(Encoding& e, const QImage& pixels, int dpiX, int dpiY)
{
    if (setjmp(e.err.jump)) return false;
    jpeg_create_compress(&e.cinfo);
    e.cinfo.dest = &e.destination.pub;
    e.cinfo.image_width = static_cast<JDIMENSION>(pixels.width());
    e.cinfo.image_height = static_cast<JDIMENSION>(pixels.height());
    e.cinfo.input_components = 4;
    e.cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&e.cinfo);
    jpeg_set_quality(&e.cinfo, 90, TRUE);
    // Units 1: the density is dots per inch, so every other program reads the resolution.
    e.cinfo.write_JFIF_header = TRUE;
    e.cinfo.density_unit = 1;
    e.cinfo.X_density = static_cast<UINT16>(std::clamp(dpiX, 0, 65535));
    e.cinfo.Y_density = static_cast<UINT16>(std::clamp(dpiY, 0, 65535));
    jpeg_start_compress(&e.cinfo, TRUE);
    const uchar* const bits = pixels.constBits();
    const qsizetype stride = pixels.bytesPerLine();
    JSAMPROW rows[16];
    while (e.cinfo.next_scanline < e.cinfo.image_height) {
        const int count = std::min<int>(16, e.cinfo.image_height - e.cinfo.next_scanline);
        for (int i = 0; i < count; ++i)
            rows[i] = const_cast<uchar*>(bits + (e.cinfo.next_scanline + i) * stride);
        jpeg_write_scanlines(&e.cinfo, rows, static_cast<JDIMENSION>(count));
    }
    jpeg_finish_compress(&e.cinfo);
    return true;
}

} // namespace

QList<QRgb> GreyPalette()
{
    QList<QRgb> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = qRgb(i, i, i);
    return palette;
}

Picture ReadJpegPicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) ThrowCannotOpen(file, path);
    const auto buffer = std::make_unique<JOCTET[]>(kBufferSize);
    Decoding d;
    d.fileName = DisplayName(path);
    InstallErrorManager(d.err);
    d.cinfo.err = &d.err.pub;
    d.source.device = &file;
    d.source.buffer = buffer.get();
    d.source.pub.init_source = InitSource;
    d.source.pub.fill_input_buffer = FillInputBuffer;
    d.source.pub.skip_input_data = SkipInputData;
    d.source.pub.resync_to_restart = jpeg_resync_to_restart;
    d.source.pub.term_source = TermSource;
    struct Release {
        jpeg_decompress_struct* cinfo;
        ~Release() { jpeg_destroy_decompress(cinfo); }
    } release{&d.cinfo};

    if (!RunDecoding(d))
        throw UserError(QStringLiteral("Cannot read the JPEG picture \u201C%1\u201D: %2.")
                            .arg(d.fileName, QString::fromLocal8Bit(d.err.message)));
    Picture picture;
    picture.pixels = std::move(d.pixels);
    picture.format = d.grey ? PixelFormat{8, GreyPalette()} : PixelFormat{24, {}};
    return picture;
}

void WriteJpegPicture(const Picture& picture, QIODevice& out, int dpiX, int dpiY)
{
    const QImage pixels = InRgb32(picture.pixels);
    const auto buffer = std::make_unique<JOCTET[]>(kBufferSize);
    Encoding e;
    InstallErrorManager(e.err);
    e.cinfo.err = &e.err.pub;
    e.destination.device = &out;
    e.destination.buffer = buffer.get();
    e.destination.pub.init_destination = InitDestination;
    e.destination.pub.empty_output_buffer = EmptyOutputBuffer;
    e.destination.pub.term_destination = TermDestination;
    struct Release {
        jpeg_compress_struct* cinfo;
        ~Release() { jpeg_destroy_compress(cinfo); }
    } release{&e.cinfo};

    if (!RunEncoding(e, pixels, dpiX, dpiY)) {
        if (e.destination.writeFailed) ThrowCannotWrite(out);
        throw UserError(QStringLiteral("Cannot encode “%1” as JPEG: %2.")
                            .arg(DeviceName(out), QString::fromLocal8Bit(e.err.message)));
    }
}

} // namespace arealyx
