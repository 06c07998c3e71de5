/*
 * Saves and opens small pictures as BMP and JPEG and checks the bytes written, the pixels and
 * resolution read back, the file names offered and the errors raised. The builders come first:
 * some make pictures to hand to SavePictureFile, others make raw file bytes that go through
 * WriteFile to OpenPictureFile. Qt Test runs the slots of the class; a slot whose name ends in
 * _data fills a table, and its namesake runs once for each row, fetching the columns by the names
 * given there. The tests share one temporary directory, so a test that reads a file writes it
 * first.
 */
#include "PictureFixtures.h"

#include "core/file/OpenFile.h"
#include "core/image/BmpFile.h"
#include "core/image/PictureFile.h"

#include <QDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <sys/stat.h>

#include <jpeglib.h>

using namespace arealyx;
using namespace fixtures;

// A type can be a column of test data only when Qt's meta-type system knows it, and both enums are
// columns below. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(arealyx::PictureFileFormat)
Q_DECLARE_METATYPE(arealyx::ResolutionSource)

namespace {

// A JPEG of colour spaces our encoder never writes: `setUp` chooses the stored space after the
// defaults, `fill` writes one row of `components` samples per pixel.
QByteArray ForeignJpeg(int width, int height, int components, J_COLOR_SPACE input,
                       const std::function<void(jpeg_compress_struct&)>& setUp,
                       const std::function<void(int y, JSAMPLE* row)>& fill)
{
    // jpeg_std_error installs libjpeg's default handler, which prints a message and ends the
    // process on a fatal error. A wrong setup here therefore stops the whole test program instead
    // of failing one row.
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Given a null buffer and size 0, libjpeg allocates the memory itself and grows it as needed.
    // `out` and `size` describe the finished file only after jpeg_finish_compress, and the buffer
    // then belongs to the caller, hence the std::free once the bytes are copied.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = components;
    c.in_color_space = input;
    // The defaults are derived from in_color_space, so that field is set before. They also choose
    // a stored colour space, so `setUp` has to run afterwards or its choice would be overwritten.
    jpeg_set_defaults(&c);
    setUp(c);
    // Quality 100 brings the quantization steps down to 1, which lets the tests compare colours
    // with narrow tolerances.
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * components);
    while (c.next_scanline < c.image_height) {
        // next_scanline is the row about to be written; jpeg_write_scanlines moves it on, and that
        // is what ends the loop.
        fill(int(c.next_scanline), row.data());
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    std::free(out);
    jpeg_destroy_compress(&c);
    return bytes;
}

// A single-component JPEG.
QByteArray GreyJpeg(int width, int height)
{
    // For the 40 x 24 picture the test asks for, the ramp peaks at 39 * 4 + 23 * 2 = 202. A larger
    // picture could pass 255, where the cast wraps round and puts a hard edge into the ramp.
    return ForeignJpeg(
        width, height, 1, JCS_GRAYSCALE, [](jpeg_compress_struct&) {},
        [width](int y, JSAMPLE* row) {
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<JSAMPLE>(x * 4 + y * 2);
        });
}

// Five 16-pixel stripes of red, green, blue, white and black as a four-ink JPEG, the way print
// and scanning software write them: with an Adobe marker the inks are stored inverted.
const QRgb kStripeColours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                               qRgb(255, 255, 255), qRgb(0, 0, 0)};

// Black is taken out first: k is what the brightest channel lacks, and each other ink is what its
// channel lacks beyond k. Red gives the inks 0, 255, 255, 0 and black gives 0, 0, 0, 255. With
// `adobe` set, each value is subtracted from 255, so red is stored as 255, 0, 0, 255.
QByteArray CmykJpeg(J_COLOR_SPACE stored, bool adobe)
{
    return ForeignJpeg(
        80, 16, 4, JCS_CMYK,
        [&](jpeg_compress_struct& c) {
            // jpeg_set_colorspace turns write_Adobe_marker on by itself for CMYK and YCCK. The
            // wanted value must be assigned after the call, or the plain case would carry a marker
            // too.
            jpeg_set_colorspace(&c, stored);
            c.write_Adobe_marker = adobe;
        },
        [&](int, JSAMPLE* row) {
            for (int x = 0; x < 80; ++x) {
                const QRgb colour = kStripeColours[x / 16];
                const int k = 255 - std::max({qRed(colour), qGreen(colour), qBlue(colour)});
                const int ink[4] = {255 - qRed(colour) - k, 255 - qGreen(colour) - k,
                                    255 - qBlue(colour) - k, k};
                for (int i = 0; i < 4; ++i)
                    row[x * 4 + i] = static_cast<JSAMPLE>(adobe ? 255 - ink[i] : ink[i]);
            }
        });
}

// A gentle gradient that JPEG can keep closely: neighbours differ by 4 in red or green, and blue
// is constant. Up to 64 pixels a side the channels reach at most 63 * 4 = 252; beyond that qRgb
// keeps only the low eight bits and the ramp would jump back to 0.
Picture SmoothPicture(int width, int height)
{
    Picture p;
    p.pixels = QImage(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.setPixel(x, y, qRgb(x * 4, y * 4, 128));
    return p;
}

// A width of 13 exercises row padding at each palette depth: 13, 52 and 104 bits of pixels are
// stored in 4, 8 and 16 bytes. Colours are picked by (x * 3 + y * 7) modulo the palette size, so
// the palette must not be empty, and each pixel starts out with a colour the palette holds.
Picture PalettePicture(int bits, const QList<QRgb>& palette)
{
    Picture p;
    p.format = {bits, palette};
    p.pixels = QImage(13, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            p.pixels.setPixel(x, y, palette[(x * 3 + y * 7) % palette.size()]);
    return p;
}

// The JPEG with the size in its frame header replaced.
QByteArray WithFrameSize(QByteArray jpeg, quint16 width, quint16 height)
{
    // A frame header is the marker (2 bytes), length (2), precision (1), height (2) and width (2),
    // which puts the height at +5 and the width at +7. The input must be a baseline JPEG: with no
    // FF C0 in it, indexOf gives -1 and the sizes would land near the start of the file.
    const int sof = static_cast<int>(jpeg.indexOf(QByteArray("\xFF\xC0", 2)));
    Put16(jpeg, sof + 5, height, true);
    Put16(jpeg, sof + 7, width, true);
    return jpeg;
}

// A bottom-up BMP stored top-down instead: the rows in the other order and the height negated.
QByteArray TopDown(const QByteArray& bmp)
{
    // The bytes pass through uchar because char may be signed: 0xC4 would otherwise widen to a
    // negative number and fill the higher bytes with ones.
    const auto i32 = [&](int at) {
        return qint32(quint32(uchar(bmp[at])) | quint32(uchar(bmp[at + 1])) << 8 |
                      quint32(uchar(bmp[at + 2])) << 16 | quint32(uchar(bmp[at + 3])) << 24);
    };
    const int offset = i32(10);
    const int width = i32(18);
    const int height = i32(22);
    const int bits = uchar(bmp[28]) | uchar(bmp[29]) << 8;
    // Rows are padded to whole 32-bit units. For 13 pixels at 24 bits that is 312 bits, (312 + 31)
    // / 32 = 10 units, so 40 bytes.
    const int rowBytes = (width * bits + 31) / 32 * 4;
    QByteArray out = bmp.left(offset);
    // The last row of a bottom-up file is the top of the picture, so copying from the end puts the
    // top row first. What lies before the offset, the palette included, is already in `out`
    // unchanged.
    for (int row = height - 1; row >= 0; --row)
        out += bmp.mid(offset + row * rowBytes, rowBytes);
    // A negative height is how a BMP says its rows run top-down: 5 becomes -5, stored low byte
    // first as FB FF FF FF.
    const quint32 negated = quint32(-height);
    for (int i = 0; i < 4; ++i)
        out[22 + i] = char(negated >> (8 * i));
    return out;
}

// A bottom-up 32-bit BMP, which our writer never makes.
QByteArray Bmp32(const QImage& pixels)
{
    // 14 bytes of file header and 40 of information header. Fields not set below stay 0; for the
    // compression field, 0 means plain uncompressed rows.
    QByteArray bmp(54, '\0');
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, quint32(54 + pixels.width() * pixels.height() * 4));
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(pixels.width()));
    put32(22, quint32(pixels.height()));
    bmp[26] = 1;
    bmp[28] = 32;
    // At 4 bytes a pixel the rows need no padding. They are copied as they lie in memory, which on
    // a little-endian machine is blue, green, red, alpha, the order BMP uses. The image must be in
    // a 32-bit format for this.
    for (int y = pixels.height() - 1; y >= 0; --y)
        bmp +=
            QByteArray(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4);
    return bmp;
}

// Red steps by 13, an odd number, and qRgb keeps the low eight bits, so up to 256 entries are all
// different and a wrong palette index shows as a wrong colour. Entry 20, for example, has red 260
// - 256 = 4.
QList<QRgb> Colours(int count)
{
    QList<QRgb> colours;
    for (int i = 0; i < count; ++i)
        colours.append(qRgb(i * 13, 255 - i * 9, (i * 71) & 255));
    return colours;
}

// Finds the largest difference in red, green or blue over the pixels, leaving alpha out. The loops
// take their size from `a`, so `b` must be at least as large.
int MaxChannelDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// Reads the stored alpha bytes straight from the scan lines, because QImage::pixel reports 255 for
// Format_RGB32 whatever is stored. The cast holds for 32-bit formats only.
bool AllOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

} // namespace

class PictureFileTest : public QObject {
    Q_OBJECT
private:
    // Removed with its content when the test object is destroyed. Names such as plan.bmp are used
    // by several tests, each overwriting the last. No test may write missing.bmp or missing.jpg,
    // because missingFile relies on their absence.
    QTemporaryDir dir_;

private slots:
    // BMP stores pixels a metre, so dots an inch are divided by 0.0254 and rounded: 300 gives
    // 11811, or 0x2E23, stored as 23 2e 00 00, and 11811 * 0.0254 = 299.9994 rounds back to 300.
    // 1665 gives 65551, just past 65535, so a value cut to 16 bits would show.
    void bmpRoundTrip_data()
    {
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<QByteArray>("fields"); // bytes 38-45, hex
        QTest::addColumn<int>("reopenX");
        QTest::addColumn<int>("reopenY");
        QTest::newRow("300") << 300 << 300 << QByteArray("232e0000232e0000") << 300 << 300;
        QTest::newRow("72 x 96") << 72 << 96 << QByteArray("130b0000c40e0000") << 72 << 96;
        QTest::newRow("1665 needs 17 bits")
            << 1665 << 1665 << QByteArray("0f0001000f000100") << 1665 << 1665;
        QTest::newRow("2400") << 2400 << 2400 << QByteArray("1871010018710100") << 2400 << 2400;
        QTest::newRow("0 reopens at 96") << 0 << 0 << QByteArray("0000000000000000") << 96 << 96;
    }
    void bmpRoundTrip()
    {
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(QByteArray, fields);
        QFETCH(int, reopenX);
        QFETCH(int, reopenY);
        const Picture picture = ColourPicture(13, 7); // 39 bytes a row: one byte of padding
        const QString path = dir_.filePath("plan.bmp");
        SavePictureFile(picture, path, dpiX, dpiY);
        const QByteArray bytes = ReadFile(path);
        // 54 bytes of headers, then 7 rows of 40 bytes; a 24-bit file has no palette between them.
        QCOMPARE(bytes.size(), 54 + 40 * 7);
        QCOMPARE(bytes.mid(38, 8).toHex(), fields);
        QCOMPARE(int(bytes[28]), 24);
        const OpenedPicture opened = OpenPictureFile(path);
        QCOMPARE(opened.resolution.fileDpiX, reopenX);
        QCOMPARE(opened.resolution.fileDpiY, reopenY);
        QCOMPARE(opened.picture.format.bitsPerPixel, 24);
        QCOMPARE(opened.picture.pixels, picture.pixels);
    }

    // The twelve bytes are the JFIF tag with its closing zero, version 1.1, a unit byte of 1 for
    // dots an inch, and two densities high byte first: 300 is 01 2c. A density of 0 says nothing
    // about size, so the picture reopens at 100 with the source given as Default. 70000 does not
    // fit in 16 bits, so ff ff is written and 65535 comes back.
    void jpegRoundTrip_data()
    {
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<QByteArray>("jfif"); // bytes 6-17, hex
        QTest::addColumn<int>("reopenX");
        QTest::addColumn<int>("reopenY");
        QTest::addColumn<ResolutionSource>("source");
        QTest::newRow("300") << 300 << 300
                             << QByteArray("4a4649460001010101"
                                           "2c012c")
                             << 300 << 300 << ResolutionSource::JfifDensity;
        QTest::newRow("72 x 96") << 72 << 96
                                 << QByteArray("4a4649460001010100"
                                               "480060")
                                 << 72 << 96 << ResolutionSource::JfifDensity;
        QTest::newRow("0 reopens at 100") << 0 << 0
                                          << QByteArray("4a4649460001010100"
                                                        "000000")
                                          << 100 << 100 << ResolutionSource::Default;
        QTest::newRow("above 16 bits is held at 65535")
            << 70000 << 150
            << QByteArray("4a46494600010101ff"
                          "ff0096")
            << 65535 << 150 << ResolutionSource::JfifDensity;
    }
    void jpegRoundTrip()
    {
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(QByteArray, jfif);
        QFETCH(int, reopenX);
        QFETCH(int, reopenY);
        QFETCH(ResolutionSource, source);
        const Picture picture = SmoothPicture(64, 48);
        const QString path = dir_.filePath("plan.jpg");
        SavePictureFile(picture, path, dpiX, dpiY);
        const QByteArray bytes = ReadFile(path);
        QCOMPARE(bytes.mid(6, 12).toHex(), jfif);
        // Within compressed data an FF byte is followed by 00 or a restart marker, so pixel data
        // cannot be mistaken for either of these markers.
        QVERIFY(bytes.contains(QByteArray("\xFF\xC0", 2)));  // baseline frame
        QVERIFY(!bytes.contains(QByteArray("\xFF\xC2", 2))); // not progressive
        // Two length bytes and one byte for precision and table number follow the marker, so the
        // first step is at +5. At quality 90 libjpeg scales its tables to 20 per cent: (16 * 20 +
        // 50) / 100 = 3 in whole numbers.
        const int dqt = static_cast<int>(bytes.indexOf(QByteArray("\xFF\xDB", 2)));
        QCOMPARE(int(bytes[dqt + 5]), 3); // luminance DC step 16 at quality 90
        const OpenedPicture opened = OpenPictureFile(path);
        QCOMPARE(opened.resolution.dpiX, reopenX);
        QCOMPARE(opened.resolution.dpiY, reopenY);
        QCOMPARE(opened.resolution.source, source);
        QCOMPARE(opened.picture.format.bitsPerPixel, 24);
        QVERIFY(opened.picture.format.palette.isEmpty());
        // Checked before AllOpaque, which reads the scan lines as 32-bit pixels.
        QCOMPARE(opened.picture.pixels.format(), QImage::Format_RGB32);
        QVERIFY(AllOpaque(opened.picture.pixels));
        QVERIFY(MaxChannelDifference(opened.picture.pixels, picture.pixels) <= 8);
    }

    // A JPEG with one component opens as an 8-bit picture with the grey palette, yet its pixels
    // are held as RGB32 like those of a colour JPEG. The expected value repeats GreyJpeg's
    // formula, 4 * 10 + 2 * 5 = 50 at (10, 5), with 2 levels allowed for rounding.
    void greyJpegOpensAsGreyPalette()
    {
        const OpenedPicture opened = OpenPictureFile(WriteFile(dir_, "grey.jpg", GreyJpeg(40, 24)));
        QCOMPARE(opened.picture.format.bitsPerPixel, 8);
        QCOMPARE(opened.picture.format.palette, GreyPalette());
        const QImage& pixels = opened.picture.pixels;
        QCOMPARE(pixels.format(), QImage::Format_RGB32);
        QVERIFY(AllOpaque(pixels));
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x) {
                const QRgb p = pixels.pixel(x, y);
                QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
                QVERIFY(std::abs(qRed(p) - (x * 4 + y * 2)) <= 2);
            }
    }

    // The colour space travels as an int because no meta-type is declared for J_COLOR_SPACE. The
    // inks arrive inverted in the first two rows and direct in the third, and the same five
    // colours must come out of each, so the opener has to tell the cases apart.
    void cmykJpegOpensAsRgb_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("adobe");
        QTest::newRow("CMYK, Adobe inverted") << int(JCS_CMYK) << true;
        QTest::newRow("YCCK, Adobe inverted") << int(JCS_YCCK) << true;
        QTest::newRow("CMYK, plain") << int(JCS_CMYK) << false;
    }
    void cmykJpegOpensAsRgb()
    {
        QFETCH(int, stored);
        QFETCH(bool, adobe);
        const OpenedPicture opened = OpenPictureFile(
            WriteFile(dir_, "cmyk.jpg", CmykJpeg(static_cast<J_COLOR_SPACE>(stored), adobe)));
        QCOMPARE(opened.picture.format.bitsPerPixel, 24);
        QCOMPARE(opened.picture.pixels.size(), QSize(80, 16));
        QVERIFY(AllOpaque(opened.picture.pixels));
        for (int stripe = 0; stripe < 5; ++stripe) {
            // Samples the middle of each stripe, at x = 8, 24, 40, 56 and 72, away from the edges,
            // where compression mixes neighbouring colours.
            const QRgb got = opened.picture.pixels.pixel(stripe * 16 + 8, 8);
            const QRgb want = kStripeColours[stripe];
            QVERIFY2(std::abs(qRed(got) - qRed(want)) <= 6 &&
                         std::abs(qGreen(got) - qGreen(want)) <= 6 &&
                         std::abs(qBlue(got) - qBlue(want)) <= 6,
                     qPrintable(QStringLiteral("stripe %1: %2").arg(stripe).arg(got, 0, 16)));
        }
    }

    // Only the two bytes of the end marker go, so the picture data is complete and the file must
    // open. A file cut inside its data is an error instead, as openErrors checks. Any change to
    // the handling of short files has to keep these two cases apart.
    void jpegWithoutEndMarkerOpens()
    {
        QByteArray jpeg = WithJfif(TinyJpeg(), 1, 300, 300);
        QVERIFY(jpeg.endsWith("\xFF\xD9"));
        jpeg.chop(2);
        QCOMPARE(OpenPictureFile(WriteFile(dir_, "noend.jpg", jpeg)).picture.pixels.size(),
                 QSize(8, 8));
    }

    void topDownBmpOpens_data()
    {
        QTest::addColumn<int>("bits");
        for (int bits : {1, 4, 8, 24, 32})
            QTest::newRow(qPrintable(QStringLiteral("%1-bit").arg(bits))) << bits;
    }
    void topDownBmpOpens()
    {
        QFETCH(int, bits);
        QByteArray bottomUp;
        Picture expected;
        // SavePictureFile is not asked for 32 bits, so that file is built by hand. The other
        // depths are saved bottom-up first and turned over by TopDown. Below 24 bits the palette
        // is full, 1 << bits colours, so 16 at 4 bits and 256 at 8.
        if (bits == 32) {
            expected = ColourPicture(13, 5);
            bottomUp = Bmp32(expected.pixels);
        } else {
            expected = bits == 24
                           ? ColourPicture(13, 5)
                           : PalettePicture(
                                 bits, bits == 1 ? QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}
                                                 : Colours(1 << bits));
            SavePictureFile(expected, dir_.filePath("up.bmp"), 300, 300);
            bottomUp = ReadFile(dir_.filePath("up.bmp"));
        }
        // A save can fall back to 24 bits when a colour is not in the palette, so this makes sure
        // the row tests the depth it names.
        QCOMPARE(int(uchar(bottomUp[28])), bits);
        const OpenedPicture opened =
            OpenPictureFile(WriteFile(dir_, "down.bmp", TopDown(bottomUp)));
        QCOMPARE(opened.picture.pixels.size(), QSize(13, 5));
        QCOMPARE(opened.picture.format.bitsPerPixel, bits);
        // Setting the alpha bits on both sides limits the comparison to red, green and blue.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x)
                QCOMPARE(opened.picture.pixels.pixel(x, y) | 0xFF000000u,
                         expected.pixels.pixel(x, y) | 0xFF000000u);
    }

    void notARegularFileIsRefused()
    {
        // Both names here end in extensions that OpenPictureFile accepts, so the refusal has to
        // come from the kind of file and not from its name.
        const QString fifo = dir_.filePath("pipe.jpg");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Refused at once: opening a pipe without a writer would block for ever.
        QVERIFY_THROWS_EXCEPTION(UserError, OpenPictureFile(fifo));
        QVERIFY(QDir().mkdir(dir_.filePath("folder.bmp")));
        QVERIFY_THROWS_EXCEPTION(UserError, OpenPictureFile(dir_.filePath("folder.bmp")));
    }

    // Palettes shorter than the depth allows, 5 of 16 and 40 of 256, check that the number of
    // colours is stored and read back rather than assumed from the depth.
    void paletteBmpKeepsDepth_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QList<QRgb>>("palette");
        QTest::newRow("1-bit") << 1 << QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)};
        QTest::newRow("4-bit, 16 colours") << 4 << Colours(16);
        QTest::newRow("4-bit, 5 colours") << 4 << Colours(5);
        QTest::newRow("8-bit grey") << 8 << GreyPalette();
        QTest::newRow("8-bit, 40 colours") << 8 << Colours(40);
    }
    void paletteBmpKeepsDepth()
    {
        QFETCH(int, bits);
        QFETCH(QList<QRgb>, palette);
        const Picture picture = PalettePicture(bits, palette);
        const QString path = dir_.filePath("palette.bmp");
        SavePictureFile(picture, path, 150, 150);
        const QByteArray bytes = ReadFile(path);
        QCOMPARE(int(bytes[28]), bits);
        // Bytes 46-49 hold the number of palette colours in use, low byte first.
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 46), quint32(palette.size()));
        const OpenedPicture opened = OpenPictureFile(path);
        QCOMPARE(opened.picture.format.bitsPerPixel, bits);
        QCOMPARE(opened.picture.format.palette, palette);
        QCOMPARE(opened.picture.pixels, picture.pixels);
        QCOMPARE(opened.resolution.fileDpiX, 150);
    }

    void colourOutsidePaletteSavesAs24Bit()
    {
        // A single pixel outside the palette means 4 bits can no longer hold the picture exactly.
        // The save then gives up the palette and writes 24 bits, so the pixels still come back
        // unchanged.
        Picture picture = PalettePicture(4, Colours(16));
        picture.pixels.setPixel(3, 2, qRgb(1, 2, 3)); // a fill colour the palette lacks
        QVERIFY(!picture.format.palette.contains(qRgb(1, 2, 3)));
        const QString path = dir_.filePath("filled.bmp");
        SavePictureFile(picture, path, 300, 300);
        QCOMPARE(int(ReadFile(path)[28]), 24);
        const OpenedPicture opened = OpenPictureFile(path);
        QCOMPARE(opened.picture.format.bitsPerPixel, 24);
        QCOMPARE(opened.picture.pixels, picture.pixels);
    }

    // The extension is matched in any letter case and the last one decides, so plan.bmp.jpg opens
    // as a JPEG.
    void openLetterCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("size");
        const QByteArray bmp = Bmp24(3937, 3937);
        const QByteArray jpeg = TinyJpeg();
        for (const char* name : {"plan.bmp", "plan.BMP", "plan.Bmp"})
            QTest::newRow(name) << QString(name) << bmp << QSize(2, 2);
        for (const char* name : {"plan.jpg", "plan.JPG", "plan.Jpg", "plan.bmp.jpg"})
            QTest::newRow(name) << QString(name) << jpeg << QSize(8, 8);
    }
    void openLetterCase()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QSize, size);
        QCOMPARE(OpenPictureFile(WriteFile(dir_, name, content)).picture.pixels.size(), size);
    }

    // An extension the program writes is kept as typed, even against the chosen format. Any other
    // counts as part of the name and the format's extension is added after it, so plan.pdf becomes
    // plan.pdf.jpg. The dot is looked for in the file name alone, which the row with
    // /tmp/a.jpg/plan checks.
    void saveFileName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<PictureFileFormat>("format");
        QTest::addColumn<QString>("written");
        const auto jpeg = PictureFileFormat::Jpeg;
        const auto bmp = PictureFileFormat::Bmp;
        QTest::newRow("plan, JPEG") << "plan" << jpeg << "plan.jpg";
        QTest::newRow("plan, BMP") << "plan" << bmp << "plan.bmp";
        QTest::newRow("plan.jpg, JPEG") << "plan.jpg" << jpeg << "plan.jpg";
        QTest::newRow("plan.JPG, JPEG") << "plan.JPG" << jpeg << "plan.JPG";
        QTest::newRow("plan.Bmp, BMP") << "plan.Bmp" << bmp << "plan.Bmp";
        // The extension typed decides when it is one the program writes.
        QTest::newRow("plan.bmp, JPEG") << "plan.bmp" << jpeg << "plan.bmp";
        QTest::newRow("plan.jpg, BMP") << "plan.jpg" << bmp << "plan.jpg";
        QTest::newRow("leaves_filled.png, JPEG")
            << "leaves_filled.png" << jpeg << "leaves_filled.png";
        QTest::newRow("plan.PNG, BMP") << "plan.PNG" << bmp << "plan.PNG";
        QTest::newRow("plan.tif, PNG") << "plan.tif" << PictureFileFormat::Png << "plan.tif.png";
        QTest::newRow("plan.pdf, JPEG") << "plan.pdf" << jpeg << "plan.pdf.jpg";
        QTest::newRow("folder with a dot") << "/tmp/a.jpg/plan" << jpeg << "/tmp/a.jpg/plan.jpg";
    }
    void saveFileName()
    {
        QFETCH(QString, chosen);
        QFETCH(PictureFileFormat, format);
        QFETCH(QString, written);
        QCOMPARE(SaveFileNameFor(chosen, format), written);
    }

    // The two functions must stay inverses over entries 0 to 2: entry 2 gives Png and Png gives 2.
    // Renumbering one without the other breaks the loop below.
    void saveFilterEntries()
    {
        QCOMPARE(SaveFormatForFilter(0), PictureFileFormat::Jpeg);
        QCOMPARE(SaveFormatForFilter(1), PictureFileFormat::Bmp);
        QCOMPARE(SaveFormatForFilter(2), PictureFileFormat::Png);
        for (int entry : {0, 1, 2})
            QCOMPARE(SaveFilterForFormat(SaveFormatForFilter(entry)), entry);
    }

    // What a save offers for the picture's file: the file itself when the program writes its
    // format, else a PNG beside it.
    void saveProposal_data()
    {
        // Unlike SaveFileNameFor, which adds to a foreign extension, the proposal replaces it, and
        // only the last one: a.b.pgm gives a.b.png. An empty path stays empty, with no name made
        // up for it.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("offered");
        QTest::newRow("PNG") << "/s/leaves.png"
                             << "/s/leaves.png";
        QTest::newRow("JPEG in capitals") << "/s/photo.JPG"
                                          << "/s/photo.JPG";
        QTest::newRow("BMP") << "/s/plan.bmp"
                             << "/s/plan.bmp";
        QTest::newRow("TIFF") << "/s/scan.tiff"
                              << "/s/scan.png";
        QTest::newRow("PGM") << "/s/a.b.pgm"
                             << "/s/a.b.png";
        QTest::newRow("a scan never saved") << ""
                                            << "";
    }
    void saveProposal()
    {
        QFETCH(QString, path);
        QFETCH(QString, offered);
        QCOMPARE(SaveProposalFor(path), offered);
    }

    void savedFormatFollowsExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        // FF D8 opens a JPEG and FF E0 begins its JFIF segment; a BMP opens with the letters BM.
        QTest::newRow("PLAN.JPG") << "PLAN.JPG" << QByteArray("\xFF\xD8\xFF\xE0", 4);
        QTest::newRow("plan.Bmp") << "plan.Bmp" << QByteArray("BM");
    }
    void savedFormatFollowsExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        // Something else is already stored under the name, so the save has to replace a file and
        // not just create one.
        const QString path = WriteFile(dir_, name, "an older file");
        SavePictureFile(ColourPicture(5, 5), path, 96, 96);
        QVERIFY(ReadFile(path).startsWith(start));
    }

    void failedSaveKeepsTheExistingFile()
    {
        // A directory of its own, because the listing at the end must show this test's files and
        // no others.
        QTemporaryDir dir;
        const QString path = WriteFile(dir, "keep.jpg", "the older file");
        Picture tooWide;
        tooWide.pixels = QImage(65501, 1, QImage::Format_RGB32); // beyond what JPEG can hold
        tooWide.pixels.fill(Qt::white);
        QVERIFY(ErrorOf([&] { SavePictureFile(tooWide, path, 300, 300); }).contains("65500"));
        QVERIFY(
            ErrorOf([&] { SavePictureFile(Picture{}, path, 300, 300); }).contains("no picture"));
        QVERIFY(ErrorOf([&] {
                    SavePictureFile(ColourPicture(2, 2), dir.filePath("a.tif"), 0, 0);
                }).contains("not a .jpg, .bmp or .png file name"));
        QCOMPARE(ReadFile(path), QByteArray("the older file"));
        // Hidden files are listed too, so a temporary file left behind by a failed save, or an
        // a.tif begun before its name was refused, would make this fail.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.jpg"});
    }

    void openErrors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // Only the header claims 100000 x 100000, which is 10^10 pixels against a limit of
        // 268435456, or 2^28. The row data stays tiny, so the size has to be checked before the
        // length of the data, or the message would be the one for a cut-off file.
        QByteArray hugeBmp = Bmp24(0, 0);
        Put32(hugeBmp, 18, 100000);
        Put32(hugeBmp, 22, 100000);
        QByteArray jpeg =
            Encode([](QIODevice& out) { WriteJpegPicture(ColourPicture(64, 64), out, 0, 0); });
        QTest::newRow("unknown extension")
            << "plan.gif" << Bmp24(0, 0) << "not a picture file Arealyx opens";
        QTest::newRow(".jpeg is not .jpg")
            << "plan.jpeg" << jpeg << "not a picture file Arealyx opens";
        QTest::newRow("no extension") << "plan" << jpeg << "not a picture file Arealyx opens";
        QTest::newRow("empty BMP") << "empty.bmp" << QByteArray() << "too short";
        // 30 bytes end inside the 54 bytes of headers, while the 60 of the next row end just after
        // them, which is why the two messages differ.
        QTest::newRow("BMP cut inside the header")
            << "short.bmp" << Bmp24(0, 0).left(30) << "too short";
        QTest::newRow("BMP cut inside the rows") << "cut.bmp" << Bmp24(0, 0).left(60) << "cut off";
        QTest::newRow("garbage as BMP") << "garbage.bmp" << QByteArray(100, 'x') << "not a BMP";
        QTest::newRow("JPEG named .bmp") << "photo.bmp" << jpeg << "not a BMP";
        QTest::newRow("BMP header 100000 x 100000") << "huge.bmp" << hugeBmp << "268435456 pixels";
        // The messages for the empty file and for data that is no JPEG are libjpeg's own wording,
        // passed on to the caller.
        QTest::newRow("empty JPEG") << "empty.jpg" << QByteArray() << "Empty input file";
        QTest::newRow("garbage as JPEG")
            << "garbage.jpg" << QByteArray(100, 'x') << "Not a JPEG file";
        QTest::newRow("BMP named .jpg") << "plan.jpg" << Bmp24(0, 0) << "Not a JPEG file";
        QTest::newRow("JPEG cut inside the data")
            << "cut.jpg" << jpeg.left(jpeg.size() * 2 / 3) << "premature end";
        // Which message appears depends on where the header is cut, so only the word JPEG is
        // required. The search minds letter case, so the name head.jpg cannot satisfy it.
        QTest::newRow("JPEG cut inside the header") << "head.jpg" << jpeg.left(100) << "JPEG";
        // 30000 x 30000 is 9 * 10^8 pixels, over the pixel limit although each side is below
        // 65500. At 65535 a side libjpeg's own limit of 65500 is reported instead.
        QTest::newRow("JPEG header 30000 x 30000")
            << "huge.jpg" << WithFrameSize(jpeg, 30000, 30000) << "268435456 pixels";
        QTest::newRow("JPEG header 65535 x 65535")
            << "max.jpg" << WithFrameSize(jpeg, 65535, 65535) << "65500";
    }
    void openErrors()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = WriteFile(dir_, name, content);
        const QString error = ErrorOf([&] { OpenPictureFile(path); });
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY2(error.contains(name), qPrintable(error));
    }

    void missingFile()
    {
        for (const char* name : {"missing.bmp", "missing.jpg"}) {
            const QString error = ErrorOf([&] { OpenPictureFile(dir_.filePath(name)); });
            QVERIFY2(error.startsWith("Cannot open \u201C" + QString(name)), qPrintable(error));
        }
    }

    // A picture of the size of one just let go of is decoded into its buffer, and keeps nothing
    // of the old picture.
    void reusedBufferHoldsOnlyTheNewPicture_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("jpeg") << ".jpg";
        QTest::newRow("bmp") << ".bmp";
    }

    void reusedBufferHoldsOnlyTheNewPicture()
    {
        QFETCH(QString, extension);
        // 2048 x 2048 in 32 bits: big enough to be kept for reuse.
        Picture first = ColourPicture(2048, 2048);
        // One flat colour, so pixels left over from the first picture would stand out.
        Picture second{QImage(2048, 2048, QImage::Format_RGB32), PixelFormat{24, {}}};
        second.pixels.fill(qRgb(250, 250, 250));
        const QString firstPath = dir_.filePath("first" + extension);
        const QString secondPath = dir_.filePath("second" + extension);
        SavePictureFile(first, firstPath, 600, 600);
        SavePictureFile(second, secondPath, 600, 600);

        // copy() gives `expected` memory of its own, so the opened picture's buffer is let go at
        // the end of this statement and later decoding cannot change `expected`. Taking the
        // reference from the file rather than from `second` keeps JPEG loss out of the comparison.
        const QImage expected = OpenPictureFile(secondPath).picture.pixels.copy();
        const uchar* oldBuffer = nullptr;
        {
            // The scope ends before the next open, because a buffer can be reused only once no
            // picture holds it. constBits does not detach, so the address is that of the decoded
            // buffer itself; later it is compared as an address and not read through.
            const OpenedPicture old = OpenPictureFile(firstPath);
            oldBuffer = old.picture.pixels.constBits();
        }
        const OpenedPicture opened = OpenPictureFile(secondPath);
        QCOMPARE(opened.picture.pixels.constBits(), oldBuffer);
        QCOMPARE(opened.picture.pixels, expected);
    }
};

// Runs under QCoreApplication, so the tests need no display. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(PictureFileTest)
#include "picturefile_test.moc"
