/*
 * Gives the tests picture bytes whose headers can be set field by field, so odd values are as easy
 * to make as usual ones. The builders return byte arrays that fit into one another: a Tiff is
 * filled entry by entry and built, ExifSegment wraps the result in a JPEG segment, and InsertAt
 * splices that into a JPEG. WriteFile puts the bytes into a temporary folder, and ReadFile and
 * ErrorOf show what a call left on disk or reported.
 */
#pragma once

// Small picture files built byte by byte for the file tests.

#include "core/UserError.h"
#include "core/image/JpegFile.h"
#include "core/image/Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <functional>

namespace fixtures {

// A photographed leaf: an ellipse whose green darkens from its middle to its rim, as light and
// veins make it in a photo.
inline void PaintShadedLeaf(QPainter& p, QPointF centre, double rx, double ry,
                            QColor middle = QColor(120, 170, 70), QColor rim = QColor(60, 110, 40))
{
    // The gradient is a circle with the longer radius, so the shorter side ends before the rim
    // colour is reached: with radii 40 and 20 the short side stops halfway, at about (90, 140, 55)
    // in the default colours.
    QRadialGradient light(centre, std::max(rx, ry));
    light.setColorAt(0, middle);
    light.setColorAt(1, rim);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(light);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, rx, ry);
    p.restore();
}

inline void Put16(QByteArray& b, int at, quint16 v, bool big = false)
{
    big ? qToBigEndian(v, b.data() + at) : qToLittleEndian(v, b.data() + at);
}

inline void Put32(QByteArray& b, int at, quint32 v, bool big = false)
{
    big ? qToBigEndian(v, b.data() + at) : qToLittleEndian(v, b.data() + at);
}

// A 2 x 2 24-bit BMP with the given pixels-per-metre fields.
inline QByteArray Bmp24(qint32 ppmX, qint32 ppmY)
{
    // Each row of two 3-byte pixels is 6 bytes, padded to 8 because BMP rows end on a multiple of
    // 4, so the file is 54 + 16 = 70 bytes.
    QByteArray b(54 + 2 * 8, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, b.size());
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, 2);
    Put32(b, 22, 2);
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    Put32(b, 34, 16);
    Put32(b, 38, static_cast<quint32>(ppmX));
    Put32(b, 42, static_cast<quint32>(ppmY));
    for (int i = 54; i < b.size(); ++i)
        b[i] = static_cast<char>(i * 7);
    return b;
}

// A colourful picture in 32-bit memory.
inline arealyx::Picture ColourPicture(int width, int height)
{
    arealyx::Picture p;
    p.pixels = QImage(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.setPixel(x, y, qRgb((x * 37) & 255, (y * 53) & 255, ((x ^ y) * 11) & 255));
    return p;
}

inline QByteArray Encode(const std::function<void(QIODevice&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return buffer.data();
}

// An 8 x 8 colour JPEG whose JFIF header says units 1, density 0 x 0.
inline QByteArray TinyJpeg()
{
    return Encode(
        [](QIODevice& out) { arealyx::WriteJpegPicture(ColourPicture(8, 8), out, 0, 0); });
}

// The JPEG with its JFIF units and density replaced.
inline QByteArray WithJfif(QByteArray jpeg, int units, int densityX, int densityY)
{
    // The offsets hold only when APP0 directly follows the two-byte start marker: 2 + 2 marker + 2
    // length + 5 identifier + 2 version = 13.
    jpeg[13] = static_cast<char>(units);
    Put16(jpeg, 14, static_cast<quint16>(densityX), true);
    Put16(jpeg, 16, static_cast<quint16>(densityY), true);
    return jpeg;
}

// The JPEG without its APP0 (JFIF) segment, which libjpeg writes at offsets 2-19.
inline QByteArray WithoutJfif(const QByteArray& jpeg)
{
    return jpeg.left(2) + jpeg.mid(20);
}

inline QByteArray Segment(quint8 marker, const QByteArray& payload)
{
    QByteArray head(4, '\0');
    head[0] = '\xFF';
    head[1] = static_cast<char>(marker);
    // The length counts its own two bytes but not the marker, so a 6-byte payload gives 8, and a
    // payload may be at most 65,533 bytes.
    Put16(head, 2, static_cast<quint16>(payload.size() + 2), true);
    return head + payload;
}

inline QByteArray ExifSegment(const QByteArray& tiff)
{
    // The length 6 is given because a plain literal would end at the first of the two zero bytes.
    // Offsets inside the TIFF count from after this prefix.
    return Segment(0xE1, QByteArray("Exif\0\0", 6) + tiff);
}

inline QByteArray InsertAt(const QByteArray& bytes, int at, const QByteArray& insert)
{
    return bytes.left(at) + insert + bytes.mid(at);
}

// A TIFF structure with one directory, its RATIONAL values after it.
class Tiff {
public:
    explicit Tiff(bool bigEndian, int directoryOffset = 8)
        : big_(bigEndian), directory_(directoryOffset)
    {
    }
    Tiff& Entry(quint16 tag, quint16 type, quint32 count, quint32 value)
    {
        entries_.append({tag, type, count, value, false, 0});
        return *this;
    }
    Tiff& Rational(quint16 tag, quint32 numerator, quint32 denominator)
    {
        entries_.append({tag, 5, 1, numerator, true, denominator});
        return *this;
    }
    Tiff& DeclaredCount(int count)
    {
        declaredCount_ = count;
        return *this;
    }
    QByteArray Build() const
    {
        const int n = static_cast<int>(entries_.size());
        // Two entries with the directory at 8 put the values at 8 + 2 + 24 + 4 = 38. The last 4
        // bytes before them stay zero, which says that no directory follows.
        const int data = directory_ + 2 + 12 * n + 4;
        // Every entry gets 8 bytes of value room, rational or not, so entry i finds its own at
        // data + 8 * i without a running offset.
        QByteArray b(data + 8 * n, '\0');
        b[0] = b[1] = big_ ? 'M' : 'I';
        Put16(b, 2, 42, big_);
        Put32(b, 4, static_cast<quint32>(directory_), big_);
        Put16(b, directory_, static_cast<quint16>(declaredCount_ < 0 ? n : declaredCount_), big_);
        for (int i = 0; i < n; ++i) {
            const auto& e = entries_[i];
            const int at = directory_ + 2 + 12 * i;
            Put16(b, at, e.tag, big_);
            Put16(b, at + 2, e.type, big_);
            Put32(b, at + 4, e.count, big_);
            if (e.rational) {
                Put32(b, at + 8, static_cast<quint32>(data + 8 * i), big_);
                Put32(b, data + 8 * i, e.value, big_);
                Put32(b, data + 8 * i + 4, e.denominator, big_);
            } else if (e.type == 3) {
                Put16(b, at + 8, static_cast<quint16>(e.value), big_); // a SHORT is left-justified
            } else {
                Put32(b, at + 8, e.value, big_);
            }
        }
        return b;
    }

private:
    struct Item {
        quint16 tag;
        quint16 type;
        quint32 count;
        quint32 value;
        bool rational;
        quint32 denominator;
    };
    bool big_;
    int directory_;
    // Below zero, Build writes the real number of entries; otherwise the directory claims this
    // count while its layout stays that of the real entries.
    int declaredCount_ = -1;
    QList<Item> entries_;
};

inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

inline QByteArray ReadFile(const QString& path)
{
    // A file that cannot be opened and an empty one both give an empty array.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The message of the UserError the call throws, or "(no error)".
inline QString ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const arealyx::UserError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace fixtures
