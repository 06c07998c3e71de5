#include "core/image/Exif.h"

#include "core/Rounding.h"

#include <QFile>
#include <QtEndian>
#include <cstdint>

namespace arealyx {

namespace {

// Real files carry a handful of segments before the picture data; the bound keeps a hostile
// file of millions of tiny segments from keeping Open busy.
constexpr int kMaxSegmentSteps = 4096;
constexpr int kTagXResolution = 282;
constexpr int kTagYResolution = 283;
constexpr int kTagResolutionUnit = 296;
constexpr int kUnitCentimetre = 3;

struct Fraction {
    double numerator = 0;
    double denominator = 0;
};

// Bounds-checked reads from the TIFF structure in its own byte order.
class TiffReader {
public:
    explicit TiffReader(const QByteArray& bytes)
        : bytes_(bytes), bigEndian_(bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'M')
    {
    }

    bool Holds(std::int64_t offset, std::int64_t size) const
    {
        return offset >= 0 && size >= 0 && offset + size <= bytes_.size();
    }
    std::uint32_t U16(std::int64_t offset) const
    {
        const auto* p = bytes_.constData() + offset;
        return bigEndian_ ? qFromBigEndian<std::uint16_t>(p) : qFromLittleEndian<std::uint16_t>(p);
    }
    std::uint32_t U32(std::int64_t offset) const
    {
        const auto* p = bytes_.constData() + offset;
        return bigEndian_ ? qFromBigEndian<std::uint32_t>(p) : qFromLittleEndian<std::uint32_t>(p);
    }

    // The value of a resolution entry at `entry`, units per inch or centimetre, as a fraction;
    // 0/0 when it cannot be read.
    Fraction Resolution(std::int64_t entry) const
    {
        const std::uint32_t type = U16(entry + 2);
        if (type == 3) return {double(U16(entry + 8)), 1}; // SHORT, stored in the entry itself
        if (type == 4) return {double(U32(entry + 8)), 1}; // LONG, stored in the entry itself
        if (type != 5 && type != 10) return {};
        const std::int64_t at = U32(entry + 8); // RATIONAL: numerator and denominator elsewhere
        if (!Holds(at, 8)) return {};
        if (type == 10) return {double(std::int32_t(U32(at))), double(std::int32_t(U32(at + 4)))};
        return {double(U32(at)), double(U32(at + 4))};
    }

private:
    const QByteArray& bytes_;
    bool bigEndian_;
};

// One division of exact integers, so halves stay halves for the rounding (600/2 is 300).
int ToDpi(Fraction value, int unit)
{
    if (value.denominator == 0) return 0;
    const double dpi = unit == kUnitCentimetre ? value.numerator * 254 / (value.denominator * 100)
                                               : value.numerator / value.denominator;
    return PlausibleDpi(dpi).value_or(0);
}

} // namespace

void TExif::ReadExifFile(const QString& path)
{
    *this = TExif();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray start = file.read(2);
    if (start != QByteArrayLiteral("\xFF\xD8")) return;
    // Walk the segments (marker, big-endian length) up to the picture data.
    qint64 pos = 2;
    for (int step = 0; step < kMaxSegmentSteps; ++step) {
        if (!file.seek(pos)) return;
        const QByteArray head = file.read(4);
        if (head.size() < 2 || static_cast<uchar>(head[0]) != 0xFF) return;
        const auto marker = static_cast<uchar>(head[1]);
        if (marker == 0xFF) { // a fill byte before the marker
            ++pos;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // end of image, start of the picture data
            return;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without length
            pos += 2;
            continue;
        }
        if (head.size() < 4) return;
        const int length = qFromBigEndian<quint16>(head.constData() + 2);
        if (length < 2) return;
        if (marker == 0xE1) {
            const QByteArray payload = file.read(length - 2); // shorter when the file is cut off
            if (payload.startsWith(QByteArrayLiteral("Exif\0"))) {
                exifPresent_ = true;
                ReadTiff(payload.mid(6));
                return;
            }
        }
        pos += 2 + length;
    }
}

void TExif::ReadTiff(const QByteArray& tiff)
{
    const TiffReader reader(tiff);
    if (!reader.Holds(0, 8)) return;
    const std::int64_t directory = reader.U32(4);
    if (!reader.Holds(directory, 2)) return;
    std::uint32_t count = reader.U16(directory);
    if (count == 0) count = 100; // read until the first zero tag, as earlier versions did
    Fraction x;
    Fraction y;
    int unit = 2;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int64_t entry = directory + 2 + 12 * std::int64_t(i);
        if (!reader.Holds(entry, 12)) break;
        const std::uint32_t tag = reader.U16(entry);
        if (tag == 0) break;
        if (tag == kTagXResolution)
            x = reader.Resolution(entry);
        else if (tag == kTagYResolution)
            y = reader.Resolution(entry);
        else if (tag == kTagResolutionUnit)
            unit = static_cast<int>(reader.U16(entry + 8));
    }
    xResolution_ = ToDpi(x, unit);
    yResolution_ = ToDpi(y, unit);
}

} // namespace arealyx
