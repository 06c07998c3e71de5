/*
 * Checks which horizontal and vertical dpi, and which source for them, are read from BMP, JPEG,
 * TIFF and PNG data. Pictures are assembled in memory by the fixture helpers, some then patched or
 * cut at fixed byte offsets, written to one temporary folder and read back through a single-format
 * reader or through OpenPictureFile. Table-driven tests come in pairs: a slot ending in _data
 * fills the rows, and the slot with the plain name runs once per row. The offsets depend on the
 * exact layout the helpers produce, so a change to a header, an entry count or a segment order
 * means working them out again.
 */
#include "PictureFixtures.h"

#include "core/Rounding.h"
#include "core/file/OpenFile.h"
#include "core/image/BmpFile.h"
#include "core/image/Exif.h"
#include "core/image/Jfif.h"
#include "core/image/PictureFile.h"
#include "core/image/PngFile.h"

#include <QTest>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <zlib.h>

using namespace arealyx;
using namespace fixtures;

// Lets Qt Test store this enum in a data column and fetch it again. The macro belongs at global
// scope, hence the qualified name.
Q_DECLARE_METATYPE(arealyx::ResolutionSource)

namespace {

// TIFF tag numbers, which Exif shares: horizontal and vertical resolution, the unit of both, and
// the pointer to the Exif sub-directory.
constexpr quint16 kX = 282;
constexpr quint16 kY = 283;
constexpr quint16 kUnit = 296;
constexpr quint16 kExifIfd = 34665;

QByteArray Soi()
{
    return QByteArray("\xFF\xD8", 2);
}

// An APP1 segment stating 300/1 on both axes in the chosen byte order. It has no unit entry, and
// the tests expect the numbers to be taken as per inch then.
QByteArray Exif300(bool big)
{
    return ExifSegment(Tiff(big).Rational(kX, 300, 1).Rational(kY, 300, 1).Build());
}

// TIFF field types: 16-bit integer, 32-bit integer and 32-bit float.
constexpr quint16 kShort = 3;
constexpr quint16 kLong = 4;
constexpr quint16 kFloat = 11;

// A 2 x 2 grey TIFF with the resolution entries `addResolution` puts into its directory, between
// the strip's tags and its unit (inch, or centimetre when `centimetre`).
QByteArray GreyTiffWith(const std::function<void(Tiff&)>& addResolution, bool centimetre)
{
    // Tags are added in ascending order, as TIFF requires, so the resolution entries (282, 283)
    // must go between 279 and the unit (296).
    const auto build = [&](quint32 stripOffset) {
        Tiff tiff(false);
        tiff.Entry(256, kShort, 1, 2).Entry(257, kShort, 1, 2).Entry(258, kShort, 1, 8);
        tiff.Entry(259, kShort, 1, 1).Entry(262, kShort, 1, 1).Entry(273, kLong, 1, stripOffset);
        tiff.Entry(277, kShort, 1, 1).Entry(278, kShort, 1, 2).Entry(279, kLong, 1, 4);
        addResolution(tiff);
        tiff.Entry(kUnit, kShort, 1, centimetre ? 3 : 2);
        return tiff.Build();
    };
    // The strip starts right after the directory data, whose size is known only once built. A
    // first build with offset 0 measures it, and the second states it; both have the same length
    // because the offset fills a fixed four-byte field.
    const QByteArray head = build(0);
    return build(quint32(head.size())) + QByteArray("\x10\x40\x80\xF0", 4);
}

// One float fits into the four-byte value field of a directory entry, so it is stored there as its
// raw bits. The copy by memcpy avoids reading a float through an integer pointer, which C++ leaves
// undefined.
quint32 FloatBits(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A 2 x 2 PNG whose pHYs chunk states ppmX x ppmY pixels per metre.
QByteArray PngWithPhys(quint32 ppmX, quint32 ppmY)
{
    // The 300 dpi passed here only makes the writer emit a pHYs chunk; both values are overwritten
    // below.
    QByteArray png =
        Encode([](QIODevice& out) { WritePngPicture(ColourPicture(2, 2), out, 300, 300); });
    // Offsets count from the chunk's type: 4 bytes of type, 4 of X, 4 of Y and 1 of unit make 13,
    // and the big-endian checksum follows. It has to be recomputed after the patch, or a decoder
    // may reject the chunk.
    const int phys = int(png.indexOf("pHYs"));
    Put32(png, phys + 4, ppmX, true);
    Put32(png, phys + 8, ppmY, true);
    // The checksum covers the chunk's type and data.
    Put32(png, phys + 13,
          quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + phys), 13)), true);
    return png;
}

} // namespace

class ResolutionTest : public QObject {
    Q_OBJECT
private:
    // Shared by all the tests and deleted with the object. File names are reused from row to row,
    // so a row must write its own bytes before reading.
    QTemporaryDir dir_;

private slots:
    // Values are dots per metre, and dpi is the value times 0.0254, rounded: 2835 gives 72.009, so
    // 72, and 7500 gives exactly 190.5, which goes to the even 190.
    void bmpHeader_data()
    {
        QTest::addColumn<int>("ppmX");
        QTest::addColumn<int>("ppmY");
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<ResolutionSource>("source");
        QTest::newRow("0 is the screen's 96") << 0 << 0 << 96 << 96 << ResolutionSource::Default;
        QTest::newRow("2835") << 2835 << 2835 << 72 << 72 << ResolutionSource::BmpHeader;
        QTest::newRow("3780") << 3780 << 3780 << 96 << 96 << ResolutionSource::BmpHeader;
        QTest::newRow("3937") << 3937 << 3937 << 100 << 100 << ResolutionSource::BmpHeader;
        QTest::newRow("7500 halves to even")
            << 7500 << 7500 << 190 << 190 << ResolutionSource::BmpHeader;
        QTest::newRow("11811") << 11811 << 11811 << 300 << 300 << ResolutionSource::BmpHeader;
        QTest::newRow("65535") << 65535 << 65535 << 1665 << 1665 << ResolutionSource::BmpHeader;
        // 94488 x 0.0254 is 2399.995, so 2400. Reading just the low 16 bits would leave 28952 and
        // give 735.
        QTest::newRow("94488 is 2400, not 735")
            << 94488 << 94488 << 2400 << 2400 << ResolutionSource::BmpHeader;
        // An axis without a value takes 96 on its own. The source is still the header, because the
        // other axis came from it.
        QTest::newRow("X 0, Y 11811") << 0 << 11811 << 96 << 300 << ResolutionSource::BmpHeader;
        QTest::newRow("negative says nothing")
            << -11811 << 3937 << 96 << 100 << ResolutionSource::BmpHeader;
        // This would be about 54.5 million dpi, far beyond the limit of a million that
        // plausibleDpi_data pins down, so both axes fall back.
        QTest::newRow("2147483647 is no resolution")
            << 2147483647 << 2147483647 << 96 << 96 << ResolutionSource::Default;
    }
    // Reads the same file twice, by the header reader alone and by the full open, which must
    // agree. For BMP the file's own dpi equals the dpi in use even in the fallback rows, unlike
    // JPEG, where it is 0.
    void bmpHeader()
    {
        QFETCH(int, ppmX);
        QFETCH(int, ppmY);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(ResolutionSource, source);
        const QString path = WriteFile(dir_, "scan.bmp", Bmp24(ppmX, ppmY));
        // The parentheses around the braced value keep its comma from splitting the macro's
        // arguments.
        QCOMPARE(ReadBmpResolution(path), (Resolution{dpiX, dpiY}));
        const OpenedPicture opened = OpenPictureFile(path);
        QCOMPARE(opened.resolution.dpiX, dpiX);
        QCOMPARE(opened.resolution.dpiY, dpiY);
        QCOMPARE(opened.resolution.fileDpiX, dpiX);
        QCOMPARE(opened.resolution.fileDpiY, dpiY);
        QCOMPARE(opened.resolution.source, source);
        QCOMPARE(opened.picture.pixels.size(), QSize(2, 2));
    }

    void os2HeaderHasNoResolution()
    {
        // A 14-byte file header and the 12-byte OS/2 info header, which ends before any resolution
        // fields. The size 12 at offset 14 is what tells it apart; the dimensions stay zero, so
        // this file suits the header reader only.
        QByteArray b(14 + 12, '\0');
        b[0] = 'B';
        b[1] = 'M';
        Put32(b, 14, 12);
        QCOMPARE(ReadBmpResolution(WriteFile(dir_, "os2.bmp", b)), (Resolution{96, 96}));
    }

    // Separates the dpi in use from the dpi the file states: with no usable statement the first is
    // 100 and the second 0. An axis of 0 beside a usable one stays 0 here, where a BMP would get
    // 96.
    void jpegResolution_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<int>("fileDpiX");
        QTest::addColumn<int>("fileDpiY");
        QTest::addColumn<ResolutionSource>("source");
        const QByteArray jpeg = TinyJpeg();
        const auto jfif = ResolutionSource::JfifDensity;
        const auto exif = ResolutionSource::Exif;
        const auto none = ResolutionSource::Default;
        QTest::newRow("units 0, 72 taken as dpi")
            << WithJfif(jpeg, 0, 72, 72) << 72 << 72 << 72 << 72 << jfif;
        QTest::newRow("units 0, 300")
            << WithJfif(jpeg, 0, 300, 300) << 300 << 300 << 300 << 300 << jfif;
        // With units 0 the two numbers may be a mere aspect ratio, and 1 x 1 is the usual way to
        // say nothing. Larger values such as 72 or 300 are accepted as dpi.
        QTest::newRow("units 0, 1 x 1 is unknown")
            << WithJfif(jpeg, 0, 1, 1) << 100 << 100 << 0 << 0 << none;
        QTest::newRow("units 1, 96") << WithJfif(jpeg, 1, 96, 96) << 96 << 96 << 96 << 96 << jfif;
        QTest::newRow("units 1, 300 x 150")
            << WithJfif(jpeg, 1, 300, 150) << 300 << 150 << 300 << 150 << jfif;
        // Per centimetre means times 2.54: 118 gives 299.72, so 300, and 38 gives 96.52, so 97.
        QTest::newRow("units 2, 118 per cm")
            << WithJfif(jpeg, 2, 118, 118) << 300 << 300 << 300 << 300 << jfif;
        QTest::newRow("units 2, 38 per cm")
            << WithJfif(jpeg, 2, 38, 38) << 97 << 97 << 97 << 97 << jfif;
        QTest::newRow("units 0, 0 x 150")
            << WithJfif(jpeg, 0, 0, 150) << 0 << 150 << 0 << 150 << jfif;
        QTest::newRow("units 1, 0 x 150")
            << WithJfif(jpeg, 1, 0, 150) << 0 << 150 << 0 << 150 << jfif;
        QTest::newRow("units 2, 0 x 59 per cm")
            << WithJfif(jpeg, 2, 0, 59) << 0 << 150 << 0 << 150 << jfif;
        QTest::newRow("units 1, 0 x 0, nothing else")
            << WithJfif(jpeg, 1, 0, 0) << 100 << 100 << 0 << 0 << none;
        // Offset 20 is just behind the start marker (2 bytes) and the APP0 segment (18 bytes), so
        // the EXIF data comes second. It is used only because the JFIF density is empty.
        QTest::newRow("APP0 0 x 0, then APP1")
            << InsertAt(WithJfif(jpeg, 1, 0, 0), 20, Exif300(false)) << 300 << 300 << 300 << 300
            << exif;
        QTest::newRow("APP0 1 x 1 unknown, then APP1")
            << InsertAt(WithJfif(jpeg, 0, 1, 1), 20, Exif300(true)) << 300 << 300 << 300 << 300
            << exif;
        QTest::newRow("usable JFIF wins over EXIF")
            << InsertAt(WithJfif(jpeg, 1, 200, 200), 20, Exif300(false)) << 200 << 200 << 200 << 200
            << jfif;
        // With APP0 removed, the EXIF segment goes directly behind the 2-byte start marker.
        QTest::newRow("EXIF only, little-endian")
            << InsertAt(WithoutJfif(jpeg), 2, Exif300(false)) << 300 << 300 << 300 << 300 << exif;
        QTest::newRow("EXIF only, X alone")
            << InsertAt(WithoutJfif(jpeg), 2, ExifSegment(Tiff(true).Rational(kX, 240, 1).Build()))
            << 240 << 0 << 240 << 0 << exif;
        QTest::newRow("neither") << WithoutJfif(jpeg) << 100 << 100 << 0 << 0 << none;
    }
    void jpegResolution()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(int, fileDpiX);
        QFETCH(int, fileDpiY);
        QFETCH(ResolutionSource, source);
        const OpenedPicture opened = OpenPictureFile(WriteFile(dir_, "photo.jpg", file));
        QCOMPARE(opened.resolution.dpiX, dpiX);
        QCOMPARE(opened.resolution.dpiY, dpiY);
        QCOMPARE(opened.resolution.fileDpiX, fileDpiX);
        QCOMPARE(opened.resolution.fileDpiY, fileDpiY);
        QCOMPARE(opened.resolution.source, source);
        // The picture must still decode at its full size, whatever segments were inserted or
        // removed.
        QCOMPARE(opened.picture.pixels.size(), QSize(8, 8));
    }

    // Calls the JFIF reader directly: a zero axis stays 0 next to a converted one, and a file
    // without a complete APP0 segment gives the default value.
    void jfifHeader()
    {
        const QByteArray jpeg = TinyJpeg();
        QCOMPARE(ReadJfifDensity(WriteFile(dir_, "a.jpg", WithJfif(jpeg, 2, 118, 0))),
                 (JfifDensity{true, 300, 0}));
        QCOMPARE(ReadJfifDensity(WriteFile(dir_, "a.jpg", WithoutJfif(jpeg))), JfifDensity{});
        // Fifteen bytes end in the middle of the horizontal density, which occupies bytes 14 and
        // 15.
        QCOMPARE(ReadJfifDensity(WriteFile(dir_, "a.jpg", jpeg.left(15))), JfifDensity{});
    }

    // The column "present" tells whether an Exif segment was found, not whether it was readable:
    // damaged directories below still expect true, with 0 for the axes that could not be read.
    void exif_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        const QByteArray app0 = TinyJpeg().mid(2, 18);
        // The TIFF data starts at byte 12 of such a file: 2 for the start marker, then 10 for the
        // segment's marker, length and identifier. The cuts and patches below count from there.
        const auto file = [](const QByteArray& tiff) { return Soi() + ExifSegment(tiff); };
        QTest::newRow("little-endian 72/1")
            << file(Tiff(false).Rational(kX, 72, 1).Rational(kY, 72, 1).Build()) << true << 72
            << 72;
        QTest::newRow("big-endian 72/1")
            << file(Tiff(true).Rational(kX, 72, 1).Rational(kY, 72, 1).Build()) << true << 72 << 72;
        // The directory usually follows the 8-byte header. Placing it at 26 shows that the reader
        // follows the offset in the header.
        QTest::newRow("first directory at 26")
            << file(Tiff(false, 26).Rational(kX, 300, 1).Rational(kY, 300, 1).Build()) << true
            << 300 << 300;
        QTest::newRow("APP0 then APP1") << Soi() + app0 + Exif300(true) << true << 300 << 300;
        // 601/2 is 300.5, which rounds to the even 300 as in the BMP rows.
        QTest::newRow("rational 600/2 is 300")
            << file(Tiff(false).Rational(kX, 600, 2).Rational(kY, 601, 2).Build()) << true << 300
            << 300;
        QTest::newRow("unit cm, 118/1") << file(Tiff(true)
                                                    .Rational(kX, 118, 1)
                                                    .Rational(kY, 118, 1)
                                                    .Entry(kUnit, 3, 1, 3)
                                                    .Build())
                                        << true << 300 << 300;
        QTest::newRow("unit inch, 118/1") << file(Tiff(false)
                                                      .Rational(kX, 118, 1)
                                                      .Rational(kY, 118, 1)
                                                      .Entry(kUnit, 3, 1, 2)
                                                      .Build())
                                          << true << 118 << 118;
        // An unusable value costs only its own axis; the other keeps its 300.
        QTest::newRow("4294967295/1 is no value")
            << file(Tiff(false).Rational(kX, 4294967295u, 1).Rational(kY, 300, 1).Build()) << true
            << 0 << 300;
        QTest::newRow("zero denominator is no value")
            << file(Tiff(false).Rational(kX, 300, 0).Rational(kY, 300, 1).Build()) << true << 0
            << 300;
        // The declared count is not what stops the reader here: entries are read on until a tag of
        // 0. The next row has the converse, where a zero tag hides the entry behind it although
        // the count includes it.
        QTest::newRow("count 0 reads to the zero tag")
            << file(Tiff(false).Rational(kX, 200, 1).Rational(kY, 200, 1).DeclaredCount(0).Build())
            << true << 200 << 200;
        QTest::newRow("zero tag ends the directory")
            << file(Tiff(false).Rational(kX, 200, 1).Entry(0, 0, 0, 0).Rational(kY, 200, 1).Build())
            << true << 200 << 0;
        QTest::newRow("XMP segment before EXIF")
            << Soi() + Segment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x/>") + Exif300(false) << true
            << 300 << 300;
        QTest::newRow("APP1 without Exif identifier")
            << Soi() + Segment(0xE1, "http://ns.adobe.com/xap/1.0/") << false << 0 << 0;
        const QByteArray withSub = Tiff(false)
                                       .Rational(kX, 300, 1)
                                       .Rational(kY, 300, 1)
                                       .Entry(kExifIfd, 4, 1, 5000)
                                       .Build();
        QTest::newRow("sub-directory outside the file") << file(withSub) << true << 300 << 300;
        // The sum is start marker, segment header, TIFF header, entry count, three 12-byte
        // entries, next-directory offset and two 8-byte rationals: 78 bytes. The padding makes the
        // segment's stated length run past the end of the cut file, yet the values are all there.
        QTest::newRow("cut off after the first directory")
            << file(withSub + QByteArray(200, '\0')).left(2 + 10 + 8 + 2 + 36 + 4 + 16) << true
            << 300 << 300;
        const QByteArray twoEntries = Tiff(false).Rational(kX, 300, 1).Rational(kY, 300, 1).Build();
        // Leaves one whole entry and half of the second. X is 0 too, because its rational would
        // start at byte 50 and the file ends at byte 40.
        QTest::newRow("cut inside the first directory")
            << file(twoEntries).left(2 + 10 + 8 + 2 + 12 + 6) << true << 0 << 0;
        // Overwrites the directory offset, bytes 4 to 7 of the TIFF header, with 0xFFFFFFF0 in
        // little-endian order.
        QTest::newRow("directory offset outside")
            << file(Tiff(false, 8).Build()).replace(2 + 10 + 4, 4, "\xF0\xFF\xFF\xFF") << true << 0
            << 0;
        QByteArray hostileCount = Tiff(true).Rational(kX, 300, 1).Build();
        // Claims 65535 entries where there is one. The count sits right behind the 8-byte header.
        Put16(hostileCount, 8, 65535, true);
        // Offset 22 is the next-directory field (8 + 2 + 12). Left at zero it would read as a zero
        // tag and end the walk before the segment's end is put to the test.
        Put32(hostileCount, 22, 0xFFFFFFFFu); // no zero tag after the one real entry
        QTest::newRow("count beyond the segment") << file(hostileCount) << true << 300 << 0;
        QByteArray badRational = Tiff(false).Rational(kX, 300, 1).Rational(kY, 300, 1).Build();
        // The value field of the first entry, 8 bytes into it. Adding the rational's 8 bytes to
        // 0xFFFFFFF8 gives 0 in 32 bits, so a bounds check that lets the sum wrap would accept it.
        Put32(badRational, 8 + 2 + 8, 0xFFFFFFF8u);
        QTest::newRow("rational offset outside") << file(badRational) << true << 0 << 300;
        // A segment's length counts its own two bytes, so 1 is impossible. The walk must stop
        // there and not reach the valid segment behind.
        QTest::newRow("segment length below 2")
            << Soi() + QByteArray("\xFF\xE1\x00\x01", 4) + Exif300(false) << false << 0 << 0;
        // Compressed picture data follows a start-of-scan segment, so bytes behind it are not
        // searched for more headers.
        QTest::newRow("start of scan ends the walk")
            << Soi() + Segment(0xDA, "xx") + Exif300(false) << false << 0 << 0;
        QTest::newRow("BMP file") << Bmp24(11811, 11811) << false << 0 << 0;
        QTest::newRow("JFIF only") << TinyJpeg() << false << 0 << 0;
        QTest::newRow("empty file") << QByteArray() << false << 0 << 0;
    }
    // Runs the Exif reader alone, without the fallback that OpenPictureFile adds, so a missing
    // axis shows as 0.
    void exif()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, present);
        QFETCH(int, x);
        QFETCH(int, y);
        TExif reader;
        reader.ReadExifFile(WriteFile(dir_, "camera.jpg", file));
        QCOMPARE(reader.ExifPresent(), present);
        QCOMPARE(reader.XResolution(), x);
        QCOMPARE(reader.YResolution(), y);
    }

    // One rule for every reader: a real number that cannot be a resolution is no resolution.
    void plausibleDpi_data()
    {
        QTest::addColumn<double>("dotsPerInch");
        QTest::addColumn<int>("dpi"); // 0: none
        QTest::newRow("300") << 300.0 << 300;
        QTest::newRow("halves to even") << 190.5 << 190;
        QTest::newRow("a million") << 1e6 << 1000000;
        // The limit itself is allowed, one above it is not. Larger values, infinity and
        // not-a-number have to be refused before any conversion to int, which is undefined for a
        // double out of range.
        QTest::newRow("beyond a million") << 1e6 + 1 << 0;
        QTest::newRow("2^32") << 4294967296.0 << 0;
        QTest::newRow("1e30") << 1e30 << 0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
        // Judged after rounding: 0.5 goes to the even 0 and is none, while 0.51 becomes 1.
        QTest::newRow("rounds to 0") << 0.5 << 0;
        QTest::newRow("rounds to 1") << 0.51 << 1;
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("negative") << -300.0 << 0;
    }
    void plausibleDpi()
    {
        QFETCH(double, dotsPerInch);
        QFETCH(int, dpi);
        QCOMPARE(PlausibleDpi(dotsPerInch).value_or(0), dpi);
    }

    // A resolution beyond any optics opens as none: the fallback and its warning, never a value
    // wrapped into the 32-bit fields.
    void impossibleResolutionFallsBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<ResolutionSource>("source");
        const auto none = ResolutionSource::Default;
        const auto tiff = ResolutionSource::TiffTags;
        QTest::newRow("TIFF 4294967000/1 per inch")
            << "wrap.tif"
            << GreyTiffWith(
                   [](Tiff& t) { t.Rational(kX, 4294967000u, 1).Rational(kY, 4294967000u, 1); },
                   false)
            << 100 << 100 << none;
        // Chosen because wrapping would look plausible: 1690932096 x 2.54 is about 4294967524,
        // which leaves 228 in 32 bits.
        QTest::newRow("TIFF 1690932096 per centimetre")
            << "cm.tif"
            << GreyTiffWith(
                   [](Tiff& t) { t.Rational(kX, 1690932096, 1).Rational(kY, 1690932096, 1); }, true)
            << 100 << 100 << none;
        QTest::newRow("TIFF FLOAT +inf")
            << "inf.tif"
            << GreyTiffWith(
                   [](Tiff& t) {
                       const quint32 inf = FloatBits(std::numeric_limits<float>::infinity());
                       t.Entry(kX, kFloat, 1, inf).Entry(kY, kFloat, 1, inf);
                   },
                   false)
            << 100 << 100 << none;
        // For TIFF the refused axis takes the value of the good one, and the source stays the
        // tags. JPEG keeps a 0 in that place.
        QTest::newRow("TIFF X impossible, Y 300: square in the other")
            << "half.tif"
            << GreyTiffWith([](Tiff& t) { t.Rational(kX, 4294967000u, 1).Rational(kY, 300, 1); },
                            false)
            << 300 << 300 << tiff;
        QTest::newRow("TIFF 300/1 still read")
            << "fine.tif"
            << GreyTiffWith([](Tiff& t) { t.Rational(kX, 300, 1).Rational(kY, 300, 1); }, false)
            << 300 << 300 << tiff;
        // About 109 million dpi, so it is refused; 11811 in the next row gives 299.9994, so 300.
        QTest::newRow("PNG pHYs 4294967295 per metre")
            << "phys.png" << PngWithPhys(4294967295u, 4294967295u) << 100 << 100 << none;
        QTest::newRow("PNG pHYs 11811 per metre")
            << "fine.png" << PngWithPhys(11811, 11811) << 300 << 300 << ResolutionSource::PngPhys;
    }
    // A refused resolution must not cost the picture, so its size is checked first. The extension
    // in "name" goes with the format of the row's bytes.
    void impossibleResolutionFallsBack()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, file);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(ResolutionSource, source);
        const OpenedPicture opened = OpenPictureFile(WriteFile(dir_, name, file));
        QCOMPARE(opened.picture.pixels.size(), QSize(2, 2));
        QCOMPARE(opened.resolution.dpiX, dpiX);
        QCOMPARE(opened.resolution.dpiY, dpiY);
        QCOMPARE(opened.resolution.source, source);
        // In this table the warning is due exactly where the fallback was used; the rows at 300 x
        // 300 must not raise it.
        QCOMPARE(IsDoubtfulResolution(opened.resolution.source, opened.resolution.dpiX,
                                      opened.resolution.dpiY, QSize(2, 2)),
                 source == ResolutionSource::Default);
    }

    // One reader object is used twice. The second file does not exist, and even that failed read
    // has to drop the 300 left by the first.
    void exifReadClearsEarlierValues()
    {
        TExif reader;
        reader.ReadExifFile(WriteFile(dir_, "one.jpg", Soi() + Exif300(false)));
        QCOMPARE(reader.XResolution(), 300);
        reader.ReadExifFile(dir_.filePath("missing.jpg"));
        QVERIFY(!reader.ExifPresent());
        QCOMPARE(reader.XResolution(), 0);
    }

    void hostileSegmentChainEndsQuickly()
    {
        // 300 000 empty segments: the walk gives up long before the end, without an error.
        QByteArray file = Soi();
        // Each segment is 4 bytes, a marker and the smallest legal length 2, so the chain is 1.2
        // MB long.
        for (int i = 0; i < 300000; ++i)
            file += QByteArray("\xFF\xE2\x00\x02", 4);
        // A valid Exif segment ends the chain. Without it the final check would pass even if the
        // reader walked all the way through.
        file += Exif300(false);
        TExif reader;
        reader.ReadExifFile(WriteFile(dir_, "chain.jpg", file));
        QVERIFY(!reader.ExifPresent());
    }
};

// Starts the tests with a core application only, so no display is needed. The included moc file
// holds the meta-object code, required because the class with Q_OBJECT is defined in this source
// file.
QTEST_GUILESS_MAIN(ResolutionTest)
#include "resolution_test.moc"
