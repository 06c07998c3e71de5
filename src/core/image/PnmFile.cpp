/*
 * Decodes PBM, PGM and PPM pictures, plain or binary (P1 to P6), into 32-bit pixels. One buffered
 * reader serves the header and then the pixels, so the header parser must stop exactly at the
 * first pixel byte. The size is checked between the two steps, and samples are scaled to 0 to 255
 * through a table built from the header's maximum. Bad or short input ends in a UserError. The
 * header can also be read alone from a device the caller has opened.
 */
#include "core/image/PnmFile.h"

#include "core/image/FileMessages.h"
#include "core/image/JpegFile.h"
#include "core/image/PictureMemory.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <vector>

namespace arealyx {

namespace {

// More digits than any side of a picture the program holds, with room to say how large it is.
constexpr int kMaxDigits = 12;

// The file read through one buffer: the header and the plain (ASCII) kinds go a byte at a time.
class ByteReader {
public:
    // Keeps a reference, so the device must outlive the reader. It reads ahead by up to 64 KB,
    // which leaves the device's own position beyond the bytes handed out.
    explicit ByteReader(QIODevice& device) : device_(device) {}

    // The next byte, or -1 at the end of the file.
    int Get()
    {
        if (at_ == end_ && !Fill()) return -1;
        // Without the cast a byte of 0xFF could become -1 where char is signed, and pass for the
        // end of the file.
        return static_cast<uchar>(buffer_[std::size_t(at_++)]);
    }

    // Copies across refills until count bytes are delivered. On false the file ended early and out
    // may be partly filled.
    bool Read(uchar* out, qint64 count)
    {
        while (count > 0) {
            if (at_ == end_ && !Fill()) return false;
            const qint64 n = std::min(count, end_ - at_);
            std::memcpy(out, buffer_.data() + at_, std::size_t(n));
            at_ += n;
            out += n;
            count -= n;
        }
        return true;
    }

private:
    bool Fill()
    {
        const qint64 n = device_.read(buffer_.data(), qint64(buffer_.size()));
        // A read error (-1) and the end of the file (0) look the same to callers.
        if (n <= 0) return false;
        at_ = 0;
        end_ = n;
        return true;
    }

    QIODevice& device_;
    std::vector<char> buffer_ = std::vector<char>(64 * 1024);
    qint64 at_ = 0;
    qint64 end_ = 0;
};

bool IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The first byte after white space and comments (from # to the end of the line); -1 at the end.
int SkipToToken(ByteReader& in)
{
    for (;;) {
        int c = in.Get();
        if (c == '#') {
            do
                c = in.Get();
            while (c != '\n' && c != '\r' && c != -1);
        }
        // After a comment c is its line end, which is skipped as white space, or -1, which is
        // returned.
        if (!IsSpace(c)) return c;
    }
}

[[noreturn]] void ThrowUnreadable(const QString& fileName, const QString& why)
{
    throw UserError(
        QStringLiteral("Cannot read the picture \u201C%1\u201D: %2.").arg(fileName, why));
}

[[noreturn]] void ThrowCutOff(const QString& fileName)
{
    ThrowUnreadable(fileName, QStringLiteral("the file ends before the picture does"));
}

// A number of the header, and the one byte of white space that ends it.
std::int64_t HeaderNumber(ByteReader& in, const QString& fileName, const char* what)
{
    int c = SkipToToken(in);
    if (c < '0' || c > '9')
        ThrowUnreadable(fileName, QStringLiteral("its header has no %1").arg(QLatin1String(what)));
    std::int64_t value = 0;
    int digits = 0;
    for (; c >= '0' && c <= '9'; c = in.Get()) {
        // Leading zeros and the first other digit are not counted, so the value stays below 10^13
        // and cannot overflow 64 bits.
        if (value > 0 && ++digits > kMaxDigits)
            ThrowUnreadable(
                fileName,
                QStringLiteral("the %1 in its header is too large").arg(QLatin1String(what)));
        value = value * 10 + (c - '0');
    }
    // Exactly one byte is consumed after the digits. Skipping further white space would swallow
    // binary pixels that happen to have the value of a space or line feed.
    if (!IsSpace(c))
        ThrowUnreadable(fileName, QStringLiteral("the %1 in its header is not followed by a space")
                                      .arg(QLatin1String(what)));
    return value;
}

PnmHeader ReadHeader(ByteReader& in, const QString& fileName)
{
    const int p = in.Get();
    const int kind = in.Get();
    // An empty file gives -1 for both bytes and is refused here too.
    if (p != 'P' || kind < '1' || kind > '6')
        throw UserError(QStringLiteral("\u201C%1\u201D is not a PBM, PGM or PPM file: it does not "
                                       "start with P1 to P6.")
                            .arg(fileName));
    PnmHeader header;
    header.kind = char(kind);
    header.width = HeaderNumber(in, fileName, "width");
    header.height = HeaderNumber(in, fileName, "height");
    // Bitmaps state no maximum sample value; their pixels follow the height directly.
    if (kind == '1' || kind == '4') return header;
    const std::int64_t maxValue = HeaderNumber(in, fileName, "maximum sample value");
    // ScaleTable divides by this value and uses it as an index, so it relies on this range.
    if (maxValue < 1 || maxValue > 65535)
        throw UserError(QStringLiteral("\u201C%1\u201D states a maximum sample value of %2; a PGM "
                                       "or PPM file has one from 1 to 65535.")
                            .arg(fileName)
                            .arg(maxValue));
    header.maxValue = int(maxValue);
    return header;
}

// The file's own depth comes from its kind.
PixelFormat FileFormatOf(char kind)
{
    switch (kind) {
    case '1':
    case '4':
        // The palette lists black first, although in the file a 1 stands for black; ReadPixels
        // makes that switch.
        return {1, {qRgb(0, 0, 0), qRgb(255, 255, 255)}};
    case '2':
    case '5':
        return {8, GreyPalette()};
    default:
        return {24, {}};
    }
}

// A sample of the plain kinds P2 and P3.
int PlainSample(ByteReader& in, const QString& fileName)
{
    int c = SkipToToken(in);
    if (c == -1) ThrowCutOff(fileName);
    if (c < '0' || c > '9')
        ThrowUnreadable(fileName, QStringLiteral("its pixels hold something other than numbers"));
    int value = 0;
    // The cap keeps long digit runs from overflowing, and 65536 is still a valid index, the last
    // one in the scale table.
    for (; c >= '0' && c <= '9'; c = in.Get())
        value = std::min(value * 10 + (c - '0'), 65536);
    return value;
}

// Each sample brought to 0 to 255, rounded; a sample above the stated maximum counts as it.
std::vector<uchar> ScaleTable(int maxValue)
{
    // Entries above the maximum keep the preset 255. Adding half the divisor rounds to nearest:
    // with a maximum of 100, sample 50 gives (12750 + 50) / 100 = 128.
    std::vector<uchar> table(65537, 255);
    for (int v = 0; v <= maxValue; ++v)
        table[std::size_t(v)] = uchar((v * 255 + maxValue / 2) / maxValue);
    return table;
}

// Fills the picture row by row from the top. Each pixel is written or the call throws, which
// matters because the memory may still hold an earlier picture.
void ReadPixels(ByteReader& in, const PnmHeader& header, QImage& pixels, const QString& fileName)
{
    const int width = pixels.width();
    const int channels = header.kind == '3' || header.kind == '6' ? 3 : 1;
    const std::vector<uchar> scale = ScaleTable(header.maxValue);
    const int sampleBytes = header.maxValue > 255 ? 2 : 1;
    // Rows of P4 are padded to a whole byte: 10 pixels take 2 bytes. A P6 row of 10 pixels with
    // maximum 1023 takes 10 * 3 * 2 = 60 bytes.
    const qint64 rowBytes =
        header.kind == '4' ? (qint64(width) + 7) / 8 : qint64(width) * channels * sampleBytes;
    std::vector<uchar> row(
        header.kind == '5' || header.kind == '6' || header.kind == '4' ? std::size_t(rowBytes) : 0);
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        switch (header.kind) {
        case '1':
            for (int x = 0; x < width; ++x) {
                // Each digit is a pixel of its own, so "0110" without spaces is four pixels.
                const int c = SkipToToken(in);
                if (c == -1) ThrowCutOff(fileName);
                if (c != '0' && c != '1')
                    ThrowUnreadable(fileName, QStringLiteral("its pixels hold something other "
                                                             "than 0 and 1"));
                line[x] = c == '1' ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            }
            break;
        case '2':
        case '3':
            for (int x = 0; x < width; ++x) {
                int v[3] = {};
                // P2 has one sample per pixel, which then serves as red, green and blue.
                for (int k = 0; k < channels; ++k)
                    v[k] = scale[std::size_t(PlainSample(in, fileName))];
                line[x] = channels == 3 ? qRgb(v[0], v[1], v[2]) : qRgb(v[0], v[0], v[0]);
            }
            break;
        case '4':
            if (!in.Read(row.data(), rowBytes)) ThrowCutOff(fileName);
            // The leftmost pixel is the high bit: x = 10 tests mask 0x20 in byte 1. Padding bits
            // at the end of a row are never looked at.
            for (int x = 0; x < width; ++x)
                line[x] = (row[std::size_t(x / 8)] & (0x80 >> (x % 8))) ? qRgb(0, 0, 0)
                                                                        : qRgb(255, 255, 255);
            break;
        default: {
            if (!in.Read(row.data(), rowBytes)) ThrowCutOff(fileName);
            const uchar* p = row.data();
            const auto sample = [&] {
                // Two-byte samples have the high byte first: 0x03 0xFF is 1023.
                const int v = sampleBytes == 2 ? p[0] << 8 | p[1] : p[0];
                p += sampleBytes;
                return int(scale[std::size_t(v)]);
            };
            for (int x = 0; x < width; ++x) {
                const int r = sample();
                if (channels == 1) {
                    line[x] = qRgb(r, r, r);
                } else {
                    // Red and green are read in statements of their own because C++ does not fix
                    // the order in which arguments are evaluated, and each call moves p on.
                    const int g = sample();
                    line[x] = qRgb(r, g, sample());
                }
            }
        }
        }
    }
}

} // namespace

// The size is returned unchecked, so it may be zero or beyond what the program holds.
PnmHeader ReadPnmHeader(QIODevice& device, const QString& fileName)
{
    ByteReader in(device);
    return ReadHeader(in, fileName);
}

Picture ReadPnmPicture(const QString& path)
{
    const QString fileName = DisplayName(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) ThrowCannotOpen(file, path);
    ByteReader in(file);
    // The pixels must come from this same reader, since its buffer already holds bytes that follow
    // the header.
    const PnmHeader header = ReadHeader(in, fileName);
    // Before any pixel memory is taken.
    CheckPictureSize(header.width, header.height, fileName);
    Picture picture;
    picture.format = FileFormatOf(header.kind);
    // The casts lose nothing: both sides are positive and their product is at most 2^28.
    picture.pixels = NewPicturePixels(int(header.width), int(header.height), fileName);
    ReadPixels(in, header, picture.pixels, fileName);
    return picture;
}

} // namespace arealyx
