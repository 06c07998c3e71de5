#include "PictureFixtures.h"

#include "core/image/BmpFile.h"
#include "core/image/Exif.h"
#include "core/image/Jfif.h"
#include "core/image/PictureFile.h"

#include <QTest>

using namespace arealyx;
using namespace fixtures;

Q_DECLARE_METATYPE(arealyx::ResolutionSource)

namespace {

constexpr quint16 kX = 282;
constexpr quint16 kY = 283;
constexpr quint16 kUnit = 296;
constexpr quint16 kExifIfd = 34665;

QByteArray Soi()
{
    return QByteArray("\xFF\xD8", 2);
}

QByteArray Exif300(bool big)
{
    return ExifSegment(Tiff(big).Rational(kX, 300, 1).Rational(kY, 300, 1).Build());
}

} // namespace

class ResolutionTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;

private slots:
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
        QTest::newRow("94488 is 2400, not 735")
            << 94488 << 94488 << 2400 << 2400 << ResolutionSource::BmpHeader;
        QTest::newRow("X 0, Y 11811") << 0 << 11811 << 96 << 300 << ResolutionSource::BmpHeader;
        QTest::newRow("negative says nothing")
            << -11811 << 3937 << 96 << 100 << ResolutionSource::BmpHeader;
    }
    void bmpHeader()
    {
        QFETCH(int, ppmX);
        QFETCH(int, ppmY);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(ResolutionSource, source);
        const QString path = WriteFile(dir_, "scan.bmp", Bmp24(ppmX, ppmY));
        QCOMPARE(ReadBmpResolution(path), (Resolution{dpiX, dpiY}));
        const OpenedPicture opened = OpenPictureFile(path);
        QCOMPARE(opened.dpiX, dpiX);
        QCOMPARE(opened.dpiY, dpiY);
        QCOMPARE(opened.fileDpiX, dpiX);
        QCOMPARE(opened.fileDpiY, dpiY);
        QCOMPARE(opened.source, source);
        QCOMPARE(opened.picture.pixels.size(), QSize(2, 2));
    }

    void os2HeaderHasNoResolution()
    {
        QByteArray b(14 + 12, '\0');
        b[0] = 'B';
        b[1] = 'M';
        Put32(b, 14, 12);
        QCOMPARE(ReadBmpResolution(WriteFile(dir_, "os2.bmp", b)), (Resolution{96, 96}));
    }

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
        QTest::newRow("units 0, 1 x 1 is unknown")
            << WithJfif(jpeg, 0, 1, 1) << 100 << 100 << 0 << 0 << none;
        QTest::newRow("units 1, 96") << WithJfif(jpeg, 1, 96, 96) << 96 << 96 << 96 << 96 << jfif;
        QTest::newRow("units 1, 300 x 150")
            << WithJfif(jpeg, 1, 300, 150) << 300 << 150 << 300 << 150 << jfif;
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
        QTest::newRow("APP0 0 x 0, then APP1")
            << InsertAt(WithJfif(jpeg, 1, 0, 0), 20, Exif300(false)) << 300 << 300 << 300 << 300
            << exif;
        QTest::newRow("APP0 1 x 1 unknown, then APP1")
            << InsertAt(WithJfif(jpeg, 0, 1, 1), 20, Exif300(true)) << 300 << 300 << 300 << 300
            << exif;
        QTest::newRow("usable JFIF wins over EXIF")
            << InsertAt(WithJfif(jpeg, 1, 200, 200), 20, Exif300(false)) << 200 << 200 << 200 << 200
            << jfif;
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
        QCOMPARE(opened.dpiX, dpiX);
        QCOMPARE(opened.dpiY, dpiY);
        QCOMPARE(opened.fileDpiX, fileDpiX);
        QCOMPARE(opened.fileDpiY, fileDpiY);
        QCOMPARE(opened.source, source);
        QCOMPARE(opened.picture.pixels.size(), QSize(8, 8));
    }

    void jfifHeader()
    {
        const QByteArray jpeg = TinyJpeg();
        QCOMPARE(ReadJfifDensity(WriteFile(dir_, "a.jpg", WithJfif(jpeg, 2, 118, 0))),
                 (JfifDensity{true, 300, 0}));
        QCOMPARE(ReadJfifDensity(WriteFile(dir_, "a.jpg", WithoutJfif(jpeg))), JfifDensity{});
        QCOMPARE(ReadJfifDensity(WriteFile(dir_, "a.jpg", jpeg.left(15))), JfifDensity{});
    }

    void exif_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        const QByteArray app0 = TinyJpeg().mid(2, 18);
        const auto file = [](const QByteArray& tiff) { return Soi() + ExifSegment(tiff); };
        QTest::newRow("little-endian 72/1")
            << file(Tiff(false).Rational(kX, 72, 1).Rational(kY, 72, 1).Build()) << true << 72
            << 72;
        QTest::newRow("big-endian 72/1")
            << file(Tiff(true).Rational(kX, 72, 1).Rational(kY, 72, 1).Build()) << true << 72 << 72;
        QTest::newRow("first directory at 26")
            << file(Tiff(false, 26).Rational(kX, 300, 1).Rational(kY, 300, 1).Build()) << true
            << 300 << 300;
        QTest::newRow("APP0 then APP1") << Soi() + app0 + Exif300(true) << true << 300 << 300;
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
        QTest::newRow("zero denominator is no value")
            << file(Tiff(false).Rational(kX, 300, 0).Rational(kY, 300, 1).Build()) << true << 0
            << 300;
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
        QTest::newRow("cut off after the first directory")
            << file(withSub + QByteArray(200, '\0')).left(2 + 10 + 8 + 2 + 36 + 4 + 16) << true
            << 300 << 300;
        const QByteArray twoEntries = Tiff(false).Rational(kX, 300, 1).Rational(kY, 300, 1).Build();
        QTest::newRow("cut inside the first directory")
            << file(twoEntries).left(2 + 10 + 8 + 2 + 12 + 6) << true << 0 << 0;
        QTest::newRow("directory offset outside")
            << file(Tiff(false, 8).Build()).replace(2 + 10 + 4, 4, "\xF0\xFF\xFF\xFF") << true << 0
            << 0;
        QByteArray hostileCount = Tiff(true).Rational(kX, 300, 1).Build();
        Put16(hostileCount, 8, 65535, true);
        Put32(hostileCount, 22, 0xFFFFFFFFu); // no zero tag after the one real entry
        QTest::newRow("count beyond the segment") << file(hostileCount) << true << 300 << 0;
        QByteArray badRational = Tiff(false).Rational(kX, 300, 1).Rational(kY, 300, 1).Build();
        Put32(badRational, 8 + 2 + 8, 0xFFFFFFF8u);
        QTest::newRow("rational offset outside") << file(badRational) << true << 0 << 300;
        QTest::newRow("segment length below 2")
            << Soi() + QByteArray("\xFF\xE1\x00\x01", 4) + Exif300(false) << false << 0 << 0;
        QTest::newRow("start of scan ends the walk")
            << Soi() + Segment(0xDA, "xx") + Exif300(false) << false << 0 << 0;
        QTest::newRow("BMP file") << Bmp24(11811, 11811) << false << 0 << 0;
        QTest::newRow("JFIF only") << TinyJpeg() << false << 0 << 0;
        QTest::newRow("empty file") << QByteArray() << false << 0 << 0;
    }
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
        for (int i = 0; i < 300000; ++i)
            file += QByteArray("\xFF\xE2\x00\x02", 4);
        file += Exif300(false);
        TExif reader;
        reader.ReadExifFile(WriteFile(dir_, "chain.jpg", file));
        QVERIFY(!reader.ExifPresent());
    }
};

QTEST_GUILESS_MAIN(ResolutionTest)
#include "resolution_test.moc"
