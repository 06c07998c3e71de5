// PNG, TIFF and PBM/PGM/PPM files: what opens, at which resolution, and a lossless PNG save.
#include "PictureFixtures.h"

#include "core/file/DeclaredSize.h"
#include "core/file/OpenFile.h"
#include "core/image/Filters.h"
#include "core/image/PictureFile.h"
#include "core/job/MeasureJob.h"

#include <QPainter>
#include <QTest>
#include <cstdio>
#include <functional>
#include <vector>

#include <png.h>
#include <tiffio.h>
#include <zlib.h>

using namespace arealyx;
using namespace fixtures;

using FileWriter = std::function<void(const QString& path)>;
// A test table can hold a std::function or an enum in a column only when it is a declared
// metatype. The declarations stand at global scope, before the first addColumn or QFETCH that uses
// them.
Q_DECLARE_METATYPE(FileWriter)
Q_DECLARE_METATYPE(arealyx::ResolutionSource)

namespace {

// The small odd size reaches edge cases in several writers: 7 pixels leave one bit of a 1-bit row
// unused, 5 rows do not divide into strips of 2, and the whole picture fits into one 16 x 16 tile.
// A larger size would break the tile writer, which writes a single tile.
constexpr int kWidth = 7;
constexpr int kHeight = 5;

// A sample that differs from pixel to pixel and channel to channel, at 8 or 16 bits.
int Sample(int x, int y, int channel, int bits)
{
    // The mask wraps the sum into 0 to 255: x = 3, y = 2, channel 1 gives 111 + 106 + 91 = 308, so
    // 52. At 16 bits, v * 257 repeats that byte in both halves (52 becomes 0x3434), so reducing
    // the sample to 8 bits gives back exactly 52, whether by its high byte or by scaling.
    const int v = (x * 37 + y * 53 + channel * 91) & 255;
    return bits == 16 ? v * 257 : v;
}

// The 8-bit colour a file of Sample values holds at (x, y).
QRgb Expected(int x, int y, bool grey)
{
    // The samples are taken at 8 bits for 16-bit files too, since their high byte is the same
    // value. A grey file holds channel 0 alone, which shows in all three colours. The fourth
    // channel of an RGBA file has no part here, so a reader that let alpha change the colour would
    // fail the comparison.
    return grey ? qRgb(Sample(x, y, 0, 8), Sample(x, y, 0, 8), Sample(x, y, 0, 8))
                : qRgb(Sample(x, y, 0, 8), Sample(x, y, 1, 8), Sample(x, y, 2, 8));
}

// A PNG of Sample values; unit < 0 writes no pHYs chunk.
FileWriter PngFixture(int colourType, int bits, int unit, png_uint_32 ppmX, png_uint_32 ppmY)
{
    // The writer captures its parameters by value because it runs later, when the test of that row
    // calls it with a path, long after this function has returned.
    return [=](const QString& path) {
        FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, f);
        png_set_IHDR(png, info, kWidth, kHeight, bits, colourType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // The test is for a negative unit, not for zero: PNG_RESOLUTION_UNKNOWN is 0 and must
        // still write a chunk, one that gives an aspect ratio only. The chunk has to be set before
        // png_write_info, which puts it into the file.
        if (unit >= 0) png_set_pHYs(png, info, ppmX, ppmY, unit);
        png_write_info(png, info);
        // libpng derives the channels from the colour type set above: 1 for grey, 3 for RGB, 4 for
        // RGBA. The row below is sized from this, for example 7 * 4 * 16 / 8 = 56 bytes for 16-bit
        // RGBA.
        const int channels = png_get_channels(png, info);
        std::vector<png_byte> row(std::size_t(kWidth) * channels * bits / 8);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < channels; ++c) {
                    const int v = Sample(x, y, c, bits);
                    // This is a byte offset, multiplied out before the division by 8: pixel 2,
                    // channel 1 of a 16-bit RGBA row lies at (2 * 4 + 1) * 16 / 8 = 18.
                    const std::size_t at = (std::size_t(x) * channels + c) * bits / 8;
                    if (bits == 16) {
                        // PNG stores 16-bit samples with the high byte first, whatever the
                        // machine's own order is.
                        row[at] = png_byte(v >> 8);
                        row[at + 1] = png_byte(v);
                    } else {
                        row[at] = png_byte(v);
                    }
                }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        // This frees libpng's structures but does not close the stream given to png_init_io. The
        // fclose after it flushes the last bytes, which the test needs on disk before it opens the
        // file.
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
    };
}

// A TIFF of Sample values; unit 0 writes no resolution tags.
FileWriter TiffFixture(int samples, int bits, int compression, bool tiled, int unit, float x,
                       float y)
{
    return [=](const QString& path) {
        TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC,
                     samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
        // With unit 0 all three tags stay out, so the reader finds no resolution and has to fall
        // back on its default. Both values count in the unit written here, per inch or per
        // centimetre.
        if (unit != 0) {
            TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, unit);
            TIFFSetField(t, TIFFTAG_XRESOLUTION, x);
            TIFFSetField(t, TIFFTAG_YRESOLUTION, y);
        }
        const int sampleBytes = bits / 8;
        // The offset counts bytes, not samples, so callers multiply by sampleBytes first. The
        // buffer must have two bytes free at that offset when bits is 16.
        auto put = [&](std::vector<uint8_t>& buffer, std::size_t at, int value) {
            if (bits == 16) {
                const uint16_t v = uint16_t(value);
                std::memcpy(&buffer[at], &v, 2); // libtiff takes samples in the machine's order
            } else {
                buffer[at] = uint8_t(value);
            }
        };
        // TIFF wants tile sides in multiples of 16, so the tile is larger than the picture. The
        // part outside 7 x 5 stays zero and must not show when the file is opened.
        if (tiled) {
            TIFFSetField(t, TIFFTAG_TILEWIDTH, 16);
            TIFFSetField(t, TIFFTAG_TILELENGTH, 16);
            std::vector<uint8_t> tile(std::size_t(16) * 16 * samples * sampleBytes, 0);
            // Rows inside the tile are 16 pixels apart, not kWidth: pixel (2, 1), channel 1 of an
            // 8-bit RGB tile goes to (1 * 16 + 2) * 3 + 1 = 55. Packing the rows at kWidth would
            // shear the picture.
            for (int yy = 0; yy < kHeight; ++yy)
                for (int xx = 0; xx < kWidth; ++xx)
                    for (int c = 0; c < samples; ++c)
                        put(tile, ((std::size_t(yy) * 16 + xx) * samples + c) * sampleBytes,
                            Sample(xx, yy, c, bits));
            TIFFWriteTile(t, tile.data(), 0, 0, 0, 0);
        } else {
            // Five rows in strips of 2 make strips of 2, 2 and 1 rows, so the reader also meets a
            // last strip that is shorter than the others.
            TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 2);
            std::vector<uint8_t> row(std::size_t(kWidth) * samples * sampleBytes);
            for (int yy = 0; yy < kHeight; ++yy) {
                for (int xx = 0; xx < kWidth; ++xx)
                    for (int c = 0; c < samples; ++c)
                        put(row, (std::size_t(xx) * samples + c) * sampleBytes,
                            Sample(xx, yy, c, bits));
                // Rows go out from top to bottom without gaps, as the compressed schemes need:
                // libtiff cannot jump back into a strip it is compressing.
                TIFFWriteScanline(t, row.data(), uint32_t(yy), 0);
            }
        }
        // Closing writes out the pending strip and the directory with all the tags. Until then the
        // file cannot be opened as a picture.
        TIFFClose(t);
    };
}

// A one-sample TIFF of Sample values: an 8-bit palette picture whose colour i is (i, 255 - i,
// i / 2), or a 1-bit picture where a set bit is black (white is zero, as fax and scanner
// software write them).
FileWriter TiffOneSample(bool palette)
{
    return [=](const QString& path) {
        TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, palette ? 8 : 1);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC,
                     palette ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_MINISWHITE);
        // CCITT G4 codes black and white only, so it serves the 1-bit picture, and the 8-bit
        // indices take LZW.
        TIFFSetField(t, TIFFTAG_COMPRESSION, palette ? COMPRESSION_LZW : COMPRESSION_CCITTFAX4);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, kHeight);
        // A TIFF colour map has 16-bit entries, so each 8-bit value is multiplied by 257 to span
        // the full range: 255 becomes 65535. Index 100 stands for (100, 155, 50) and is stored as
        // 25700, 39835 and 12850.
        std::vector<uint16_t> red(256), green(256), blue(256);
        for (int i = 0; i < 256; ++i) {
            red[i] = uint16_t(i * 257);
            green[i] = uint16_t((255 - i) * 257);
            blue[i] = uint16_t(i / 2 * 257);
        }
        // libtiff takes the length of the three arrays from the bits per sample, 256 entries at 8
        // bits, so that tag must be set first and the vectors must be full size.
        if (palette) TIFFSetField(t, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
        for (int y = 0; y < kHeight; ++y) {
            // The row is cleared for each y because the 1-bit branch only ever sets bits. Its
            // length suits the palette picture, one byte per pixel; the 1-bit picture uses just
            // the first byte, as 7 pixels fit into it.
            uint8_t row[kWidth] = {};
            for (int x = 0; x < kWidth; ++x) {
                // The 1-bit picture sets a bit where the sample is odd, the leftmost pixel in the
                // highest bit: x = 2 gives 0x80 >> 2 = 0x20. The test repeats the same odd-or-even
                // rule to know which pixels are black.
                if (palette)
                    row[x] = uint8_t(Sample(x, y, 0, 8));
                else if (Sample(x, y, 0, 8) & 1)
                    row[x / 8] |= uint8_t(0x80 >> (x % 8));
            }
            TIFFWriteScanline(t, row, uint32_t(y), 0);
        }
        TIFFClose(t);
    };
}

// A raw PGM (P5) or PPM (P6) of Sample values, with a comment in its header.
FileWriter PnmFixture(char kind)
{
    return [=](const QString& path) {
        const int channels = kind == '5' ? 1 : 3;
        // Exactly one whitespace byte may follow the maximum value: everything after it is sample
        // data, so another newline there would shift every pixel by a byte.
        QByteArray bytes = QByteArray("P") + kind + "\n# scanimage\n" + QByteArray::number(kWidth) +
                           " " + QByteArray::number(kHeight) + "\n255\n";
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < channels; ++c)
                    bytes.append(char(Sample(x, y, c, 8)));
        QFile file(path);
        // QVERIFY expands to a plain return on failure, which is allowed here because the lambda
        // returns nothing.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
}

// The colour a test stores at row r, column c of a file.
QRgb StoredColour(int r, int c)
{
    // Red tells the row and green the column: row 1, column 2 is (50, 90, 200). All six pixels of
    // the 3 x 2 picture differ, so each wrong flip or turn puts a wrong colour somewhere.
    return qRgb(r * 40 + 10, c * 40 + 10, 200);
}

// A 3 x 2 RGB TIFF of StoredColour in the order of its rows, with the Orientation tag given.
FileWriter OrientedTiff(int orientation)
{
    return [=](const QString& path) {
        TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 3);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        // Only the tag changes between orientations. The rows below are written in the same stored
        // order each time, so whatever turning the opened picture shows is the reader's work.
        TIFFSetField(t, TIFFTAG_ORIENTATION, orientation);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 2);
        for (int r = 0; r < 2; ++r) {
            uint8_t row[9];
            for (int c = 0; c < 3; ++c) {
                row[c * 3] = uint8_t(qRed(StoredColour(r, c)));
                row[c * 3 + 1] = uint8_t(qGreen(StoredColour(r, c)));
                row[c * 3 + 2] = uint8_t(qBlue(StoredColour(r, c)));
            }
            TIFFWriteScanline(t, row, uint32_t(r), 0);
        }
        TIFFClose(t);
    };
}

// A 2 x 1 RGBA TIFF of one colour at alphas 128 and 0, of the given alpha kind.
FileWriter AlphaTiff(uint16_t kind, QRgb colour)
{
    return [=](const QString& path) {
        TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 2);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        // The tag takes a count and a pointer to 16-bit values, which is why kind is a uint16_t
        // and not an int. It describes the one sample left over when RGB has taken three of the
        // four.
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &kind);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 1);
        const uint8_t r = uint8_t(qRed(colour)), g = uint8_t(qGreen(colour)),
                      b = uint8_t(qBlue(colour));
        // The same colour stands at half and at zero alpha. A reader that multiplied by alpha
        // would turn a red of 200 into about 100 in the first pixel and into 0 in the second.
        uint8_t row[8] = {r, g, b, 128, r, g, b, 0};
        TIFFWriteScanline(t, row, 0, 0);
        TIFFClose(t);
    };
}

// A PNG chunk: its length, type, data and checksum.
QByteArray PngChunk(const char* type, const QByteArray& data, quint32 length)
{
    // The length is a parameter of its own, not data.size(), so that a test can build a chunk that
    // claims more than it holds. An honest chunk has to pass the size of its data.
    QByteArray chunk(4, '\0');
    Put32(chunk, 0, length, true);
    chunk += QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    // The checksum covers the type and the data but not the length, hence the start at offset 4
    // and 4 bytes fewer. For a tEXt chunk with the data "abc" that is 7 bytes.
    Put32(crc, 0,
          quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData() + 4),
                        uInt(chunk.size() - 4))),
          true);
    return chunk + crc;
}

QByteArray Bytes(const FileWriter& write, QTemporaryDir& dir, const QString& name)
{
    // The fixture writes to a path, so its bytes are fetched by way of a real file. That file
    // stays in the directory under the given name, and a later call with the same name overwrites
    // it.
    const QString path = dir.filePath(name);
    write(path);
    return ReadFile(path);
}

// A closed black ring on white, filled inside with the fill colour as a left click does.
QImage FilledDrawing()
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the fill changes the image's pixels. Without
        // antialiasing, the painter's default, the ring is pure black on pure white, with no
        // in-between shades for the fill to stop at or leak through.
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawEllipse(QRect(10, 12, 95, 64));
    }
    // The point lies near the middle of the ellipse, which spans x from 10 to 104 and y from 12 to
    // 75, so the fill starts inside the ring and is bounded by its black line.
    FillLeftClick(image, QPoint(60, 45), FillType::Surface, kLime, kBlack);
    return image;
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row
// of that table. Most tests write a file into dir_, open it through the public entry points and
// compare pixels, depth or resolution; the last pair expects opening to fail and checks the
// message.
class LinuxFilesTest : public QObject {
    Q_OBJECT
private:
    // One directory serves all the tests and goes away with the object. Rows that use the same
    // file name overwrite each other's file, so a test must write its file before it opens it.
    QTemporaryDir dir_;

private slots:
    void opensWithResolution_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<FileWriter>("write");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<int>("bitsPerPixel");
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        // dpiX and dpiY are the resolution to work with, fileDpiX and fileDpiY what the file
        // itself states. A file that states none gives 100 x 100 for the first pair and 0 x 0 for
        // the second.
        QTest::addColumn<int>("fileDpiX");
        QTest::addColumn<int>("fileDpiY");
        QTest::addColumn<ResolutionSource>("source");
        const auto png = ResolutionSource::PngPhys;
        const auto tiff = ResolutionSource::TiffTags;
        const auto none = ResolutionSource::Default;
        // pHYs counts whole pixels per metre, so the dpi must be rounded: 11811 * 0.0254 =
        // 299.9994 gives 300, and 5906 * 0.0254 = 150.01 gives 150. Truncating would turn the
        // first into 299. The two axes differ so that a swap shows.
        QTest::newRow("PNG RGB, pHYs 300 x 150 dpi")
            << "scan.png" << PngFixture(PNG_COLOR_TYPE_RGB, 8, PNG_RESOLUTION_METER, 11811, 5906)
            << false << 24 << 300 << 150 << 300 << 150 << png;
        // The 16-bit grey file counts as 8 bits per pixel, the depth it is reduced to. The
        // upper-case name needs an extension match that ignores case.
        QTest::newRow("PNG grey 16-bit, pHYs 600 dpi, upper-case name")
            << "SCAN.PNG" << PngFixture(PNG_COLOR_TYPE_GRAY, 16, PNG_RESOLUTION_METER, 23622, 23622)
            << true << 8 << 600 << 600 << 600 << 600 << png;
        QTest::newRow("PNG without pHYs")
            << "plain.png" << PngFixture(PNG_COLOR_TYPE_RGB, 8, -1, 0, 0) << false << 24 << 100
            << 100 << 0 << 0 << none;
        // A pHYs chunk with an unknown unit gives only the shape of a pixel, so it must count as
        // no resolution at all, not as 1 pixel per metre.
        QTest::newRow("PNG RGBA 16-bit, pHYs aspect ratio only")
            << "aspect.png"
            << PngFixture(PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_RESOLUTION_UNKNOWN, 1, 1) << false << 32
            << 100 << 100 << 0 << 0 << none;
        QTest::newRow("TIFF RGB LZW strips, 300/1 per inch")
            << "scan.tif" << TiffFixture(3, 8, COMPRESSION_LZW, false, RESUNIT_INCH, 300.f, 300.f)
            << false << 24 << 300 << 300 << 300 << 300 << tiff;
        // Values per centimetre are multiplied by 2.54 and rounded: 118.11 gives 299.9994, so 300,
        // and 47.24 gives 119.99, so 120.
        QTest::newRow("TIFF RGB deflate tiles, 118.11 per centimetre")
            << "scan.TIFF"
            << TiffFixture(3, 8, COMPRESSION_ADOBE_DEFLATE, true, RESUNIT_CENTIMETER, 118.11f,
                           47.24f)
            << false << 24 << 300 << 120 << 300 << 120 << tiff;
        QTest::newRow("TIFF grey 16-bit, 200 per inch")
            << "grey16.tiff"
            << TiffFixture(1, 16, COMPRESSION_NONE, false, RESUNIT_INCH, 200.f, 200.f) << true << 8
            << 200 << 200 << 200 << 200 << tiff;
        QTest::newRow("TIFF RGB 16-bit PackBits, no resolution")
            << "rgb16.tif" << TiffFixture(3, 16, COMPRESSION_PACKBITS, false, 0, 0.f, 0.f) << false
            << 24 << 100 << 100 << 0 << 0 << none;
        QTest::newRow("PGM (P5)") << "scan.pgm" << PnmFixture('5') << true << 8 << 100 << 100 << 0
                                  << 0 << none;
        // The name .pnm does not tell grey from colour: the P6 in the header has to decide it.
        QTest::newRow("PPM (P6) named .pnm")
            << "scan.pnm" << PnmFixture('6') << false << 24 << 100 << 100 << 0 << 0 << none;
    }
    void opensWithResolution()
    {
        QFETCH(QString, name);
        QFETCH(FileWriter, write);
        QFETCH(bool, grey);
        QFETCH(int, bitsPerPixel);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(int, fileDpiX);
        QFETCH(int, fileDpiY);
        QFETCH(ResolutionSource, source);
        const QString path = dir_.filePath(name);
        write(path);
        const OpenedPicture opened = OpenPictureFile(path);
        // The pixels come out as RGB32 whatever the file held. The file's own kind survives only
        // in format.bitsPerPixel, which is why the two are checked apart.
        QCOMPARE(opened.picture.pixels.format(), QImage::Format_RGB32);
        QCOMPARE(opened.picture.pixels.size(), QSize(kWidth, kHeight));
        QCOMPARE(opened.picture.format.bitsPerPixel, bitsPerPixel);
        QCOMPARE(opened.resolution.dpiX, dpiX);
        QCOMPARE(opened.resolution.dpiY, dpiY);
        QCOMPARE(opened.resolution.fileDpiX, fileDpiX);
        QCOMPARE(opened.resolution.fileDpiY, fileDpiY);
        QCOMPARE(opened.resolution.source, source);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                QCOMPARE(opened.picture.pixels.pixel(x, y), Expected(x, y, grey));
    }

    void tiffPaletteAndBilevel_data()
    {
        QTest::addColumn<bool>("palette");
        QTest::newRow("8-bit palette, LZW") << true;
        QTest::newRow("1 bit, min-is-white, CCITT G4") << false;
    }
    void tiffPaletteAndBilevel()
    {
        QFETCH(bool, palette);
        const QString path = dir_.filePath(palette ? "palette.tif" : "bilevel.tif");
        TiffOneSample(palette)(path);
        const OpenedPicture opened = OpenPictureFile(path);
        QCOMPARE(opened.picture.format.bitsPerPixel, palette ? 8 : 1);
        QCOMPARE(opened.picture.format.palette.size(), palette ? 256 : 2);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // One sample serves both pictures. At (1, 0) it is 37: as a palette index it means
                // (37, 218, 18), and in the 1-bit picture it is odd and so black.
                const int i = Sample(x, y, 0, 8);
                const QRgb expected = palette   ? qRgb(i, 255 - i, i / 2)
                                      : (i & 1) ? qRgb(0, 0, 0)
                                                : qRgb(255, 255, 255);
                QCOMPARE(opened.picture.pixels.pixel(x, y), expected);
                // Each pixel's colour must also be an entry of the reported palette, or saving
                // could not keep the picture at its palette depth.
                QVERIFY(opened.picture.format.palette.contains(expected));
            }
    }

    void smallPnm_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("bitsPerPixel");
        QTest::addColumn<QRgb>("first");
        QTest::addColumn<QRgb>("second");
        QTest::newRow("P1: 1 is black")
            << QByteArray("P1\n2 1\n1 0\n") << 1 << qRgb(0, 0, 0) << qRgb(255, 255, 255);
        // Samples are scaled by the maximum value, here 5: a 1 becomes 1 * 255 / 5 = 51.
        QTest::newRow("P2, maxval 5")
            << QByteArray("P2 2 1 5 0 1\n") << 8 << qRgb(0, 0, 0) << qRgb(51, 51, 51);
        // The length of 17 is given because the samples contain zero bytes, at which the plain
        // constructor would stop: 13 bytes of header and two samples of two bytes. 0x8080 is 128 *
        // 257, so it scales to exactly 128.
        QTest::newRow("P5, 16 bits") << QByteArray("P5 2 1 65535\n\x00\x00\x80\x80", 17) << 8
                                     << qRgb(0, 0, 0) << qRgb(128, 128, 128);
        QTest::newRow("P3") << QByteArray("P3 2 1 255\n255 0 0 0 0 255\n") << 24 << qRgb(255, 0, 0)
                            << qRgb(0, 0, 255);
    }
    void smallPnm()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, bitsPerPixel);
        QFETCH(QRgb, first);
        QFETCH(QRgb, second);
        const OpenedPicture opened = OpenPictureFile(WriteFile(dir_, "plain.pnm", content));
        QCOMPARE(opened.picture.format.bitsPerPixel, bitsPerPixel);
        QCOMPARE(opened.picture.pixels.size(), QSize(2, 1));
        QCOMPARE(opened.picture.pixels.pixel(0, 0), first);
        QCOMPARE(opened.picture.pixels.pixel(1, 0), second);
    }

    // Each side may be as long as in the other formats; Qt's reader stopped at 32767.
    void wideNetpbmOpens()
    {
        QByteArray pgm("P5 33000 10\n255\n");
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 33000; ++x)
                pgm.append(char((x + y) & 255));
        const OpenedPicture opened = OpenPictureFile(WriteFile(dir_, "wide.pgm", pgm));
        QCOMPARE(opened.picture.pixels.size(), QSize(33000, 10));
        // The points are the first column, the last one and column 32767, the first that lies past
        // a limit of 32767 columns. Their values are 0, 33002 & 255 = 234 and 32776 & 255 = 8.
        for (const QPoint p : {QPoint(0, 0), QPoint(32999, 3), QPoint(32767, 9)}) {
            const int v = (p.x() + p.y()) & 255;
            QCOMPARE(opened.picture.pixels.pixel(p), qRgb(v, v, v));
        }
    }

    // The picture shows as its Orientation tag says: 2 to 4 flip it, 5 to 8 turn its rows into
    // columns as well.
    void tiffOrientation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("columnsAreRows");
        QTest::addColumn<bool>("mirrorX");
        QTest::addColumn<bool>("mirrorY");
        // Where stored row r, column c shows: (x, y) = (c, r), or (r, c) when columnsAreRows,
        // then mirrored in the shown picture.
        QTest::newRow("1 top left") << 1 << false << false << false;
        QTest::newRow("2 top right") << 2 << false << true << false;
        QTest::newRow("3 bottom right") << 3 << false << true << true;
        QTest::newRow("4 bottom left") << 4 << false << false << true;
        QTest::newRow("5 left top") << 5 << true << false << false;
        QTest::newRow("6 right top") << 6 << true << true << false;
        QTest::newRow("7 right bottom") << 7 << true << true << true;
        QTest::newRow("8 left bottom") << 8 << true << false << true;
    }
    void tiffOrientation()
    {
        QFETCH(int, orientation);
        QFETCH(bool, columnsAreRows);
        QFETCH(bool, mirrorX);
        QFETCH(bool, mirrorY);
        const QString path = dir_.filePath("oriented.tif");
        OrientedTiff(orientation)(path);
        const QSize shown = columnsAreRows ? QSize(2, 3) : QSize(3, 2);
        // The size read from the header alone must already be turned, 2 x 3 for orientations 5 to
        // 8, and agree with the decoded picture below. A missing size becomes an invalid QSize and
        // fails the comparison.
        QCOMPARE(ReadDeclaredSize(path).value_or(QSize()), shown);
        const QImage pixels = OpenPictureFile(path).picture.pixels;
        QCOMPARE(pixels.size(), shown);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                // The swap comes first and the mirroring second, in the shown picture's own width
                // and height. For orientation 6, stored (r, c) = (0, 0) gives x = 0, y = 0 and is
                // mirrored to x = 2 - 1 - 0 = 1: the first stored pixel shows at the top right.
                int x = columnsAreRows ? r : c;
                int y = columnsAreRows ? c : r;
                if (mirrorX) x = shown.width() - 1 - x;
                if (mirrorY) y = shown.height() - 1 - y;
                QCOMPARE(pixels.pixel(x, y), StoredColour(r, c));
            }
    }

    // Alpha is dropped, as a PNG's: the colours show as stored, never darkened by it.
    void tiffAlphaIsDropped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("unassociated") << int(EXTRASAMPLE_UNASSALPHA);
        QTest::newRow("associated") << int(EXTRASAMPLE_ASSOCALPHA);
        QTest::newRow("unspecified") << int(EXTRASAMPLE_UNSPECIFIED);
    }
    void tiffAlphaIsDropped()
    {
        QFETCH(int, kind);
        const QRgb colour = qRgb(200, 100, 50);
        const QString path = dir_.filePath("alpha.tif");
        AlphaTiff(uint16_t(kind), colour)(path);
        const QImage pixels = OpenPictureFile(path).picture.pixels;
        QCOMPARE(pixels.pixel(0, 0), colour);
        QCOMPARE(pixels.pixel(1, 0), colour);
    }

    // Ancillary chunks are stepped over, however large, as long as the file holds them.
    void pngWithLargeTextOpens()
    {
        QByteArray png = Bytes(
            PngFixture(PNG_COLOR_TYPE_RGB, 8, PNG_RESOLUTION_METER, 11811, 11811), dir_, "p.png");
        // A text chunk is a keyword, a zero byte and the text. The zero byte is appended as an
        // array of its own because a string literal would end at it.
        const QByteArray text = "Comment" + QByteArray(1, '\0') + QByteArray(300000, 'x');
        // Offset 33 is the end of the header chunk: 8 bytes of signature, then 4 of length, 4 of
        // type, 13 of data and 4 of checksum. The text so comes before pHYs and the pixels, and
        // the checks below pass only if reading resumes correctly after it.
        png = InsertAt(png, 33, PngChunk("tEXt", text, quint32(text.size())));
        const OpenedPicture opened = OpenPictureFile(WriteFile(dir_, "text.png", png));
        QCOMPARE(opened.resolution.dpiX, 300);
        QCOMPARE(opened.picture.pixels.pixel(3, 2), Expected(3, 2, false));
    }

    // A filled drawing saved as PNG and opened again (posterized, as the window opens it) gives
    // the same pixels, the same measurement and the same file resolution.
    void pngSaveMeasuresTheSame()
    {
        Picture drawing;
        drawing.pixels = FilledDrawing();
        const Measurement before =
            MeasureFillPixels(drawing.pixels, kLime, kUnitMillimetres, 300, 150);
        // This makes sure that the fill really happened: with no filled pixels, the comparisons of
        // before and after would hold for nothing.
        QVERIFY(before.scan.FillPixelCount > 1000);
        const QString path = dir_.filePath("filled.png");
        SavePictureFile(drawing, path, 300, 150);
        const OpenedPicture reopened = OpenWorkingPicture(path, 1);
        QCOMPARE(reopened.resolution.source, ResolutionSource::PngPhys);
        QCOMPARE(reopened.resolution.fileDpiX, 300);
        QCOMPARE(reopened.resolution.fileDpiY, 150);
        // The drawing consists of black, white and kLime alone, which posterizing has to leave as
        // they are for this to hold.
        QCOMPARE(reopened.picture.pixels, drawing.pixels);
        const Measurement after =
            MeasureFillPixels(reopened.picture.pixels, kLime, kUnitMillimetres,
                              reopened.resolution.dpiX, reopened.resolution.dpiY);
        QCOMPARE(after.scan.FillPixelCount, before.scan.FillPixelCount);
        QCOMPARE(after.scan.EdgePixelCount, before.scan.EdgePixelCount);
        QCOMPARE(after.results.AreaValue, before.results.AreaValue);
        QCOMPARE(after.results.PerimeterValue, before.results.PerimeterValue);
    }

    // A palette picture keeps its depth and palette through a PNG, as through a BMP; one with a
    // colour outside its palette is written in RGB so that no colour is lost.
    void pngKeepsPaletteDepth_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QList<QRgb>>("palette");
        QTest::addColumn<bool>("strayColour");
        QTest::addColumn<int>("reopenedBits");
        const QList<QRgb> blackWhite{qRgb(0, 0, 0), qRgb(255, 255, 255)};
        QTest::newRow("1 bit") << 1 << blackWhite << false << 1;
        QTest::newRow("4 bits, the posterize palette") << 4 << Palette16() << false << 4;
        QTest::newRow("8 bits, grey") << 8 << GreyPalette() << false << 8;
        QTest::newRow("4 bits with a colour outside") << 4 << Palette16() << true << 24;
    }
    void pngKeepsPaletteDepth()
    {
        QFETCH(int, bits);
        QFETCH(QList<QRgb>, palette);
        QFETCH(bool, strayColour);
        QFETCH(int, reopenedBits);
        Picture picture;
        picture.format = {bits, palette};
        // A width of 13 does not fill whole bytes at low depths: a row takes 2 bytes at 1 bit with
        // 3 bits spare, and 7 bytes at 4 bits with half a byte spare. Wrong packing would show at
        // the right edge.
        picture.pixels = QImage(13, 5, QImage::Format_RGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x)
                picture.pixels.setPixel(x, y, palette[(x * 7 + y * 3) % palette.size()]);
        // A single pixel outside the palette is enough to need RGB. It replaces the palette colour
        // at (4, 2), which had index (28 + 6) % 16 = 2.
        if (strayColour) picture.pixels.setPixel(4, 2, qRgb(1, 2, 3));
        const QString path = dir_.filePath("palette.png");
        SavePictureFile(picture, path, 200, 200);
        const OpenedPicture reopened = OpenPictureFile(path);
        QCOMPARE(reopened.picture.format.bitsPerPixel, reopenedBits);
        // The whole palette is compared, in its order and with entries that no pixel uses: the
        // grey picture reaches only index 12 * 7 + 4 * 3 = 96 of its palette.
        if (!strayColour) QCOMPARE(reopened.picture.format.palette, palette);
        QCOMPARE(reopened.picture.pixels, picture.pixels);
    }

    void pngSaveWithoutResolutionWritesNone()
    {
        const QString path = dir_.filePath("nodpi.png");
        SavePictureFile(ColourPicture(9, 4), path, 0, 0);
        // Chunk types stand uncompressed in a PNG, so a search of the raw bytes finds the chunk if
        // it was written.
        QVERIFY(!ReadFile(path).contains("pHYs"));
        const OpenedPicture reopened = OpenPictureFile(path);
        QCOMPARE(reopened.resolution.source, ResolutionSource::Default);
        QCOMPARE(reopened.picture.pixels, ColourPicture(9, 4).pixels);
    }

    void saveEntries()
    {
        // The extension is added only where it is missing. One that is there in another case is
        // accepted and kept as typed, not doubled or rewritten.
        QCOMPARE(SaveFileNameFor("plan", PictureFileFormat::Png), QString("plan.png"));
        QCOMPARE(SaveFileNameFor("plan.PNG", PictureFileFormat::Png), QString("plan.PNG"));
        // TIFF can be opened but not saved. The refusal has to name a format that works and must
        // come before a file is created, as the last check shows.
        const QString error =
            ErrorOf([&] { SavePictureFile(ColourPicture(2, 2), dir_.filePath("a.tif"), 0, 0); });
        QVERIFY2(error.contains(".png"), qPrintable(error));
        QVERIFY(!QFile::exists(dir_.filePath("a.tif")));
    }

    void openErrors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // The damaged files are mostly made from good ones, so that each has one defect and the
        // error must come from that defect.
        const QByteArray png = Bytes(
            PngFixture(PNG_COLOR_TYPE_RGB, 8, PNG_RESOLUTION_METER, 11811, 11811), dir_, "p.png");
        const QByteArray tiff = Bytes(
            TiffFixture(3, 8, COMPRESSION_NONE, false, RESUNIT_INCH, 300.f, 300.f), dir_, "t.tif");
        QByteArray hugePng = png;
        // Width and height start at offsets 16 and 20, after 8 bytes of signature, 4 of length and
        // 4 of type; the checksum follows the 13 data bytes at 29. The product, 10000000000
        // pixels, is far over the limit of 268435456 that the message must name.
        Put32(hugePng, 16, 100000, true);
        Put32(hugePng, 20, 100000, true);
        // The header's checksum covers its type and data, so a reader takes the new size.
        Put32(hugePng, 29,
              quint32(crc32(0, reinterpret_cast<const Bytef*>(hugePng.constData() + 12), 17)),
              true);
        QTest::newRow("empty PNG") << "empty.png" << QByteArray() << "PNG";
        // The same 100 bytes appear again as .tif and .pgm with another message each. As the
        // content fits no format, the name alone decides which reader reports the error.
        QTest::newRow("garbage as PNG") << "garbage.png" << QByteArray(100, 'x') << "PNG";
        // The 30 bytes cut off reach beyond the 12-byte end chunk and the 4-byte checksum before
        // it into the compressed pixels.
        QTest::newRow("PNG cut inside the data") << "cut.png" << png.left(png.size() - 30) << "PNG";
        QTest::newRow("PNG header 100000 x 100000") << "huge.png" << hugePng << "268435456";
        QTest::newRow("empty TIFF") << "empty.tif" << QByteArray() << "TIFF";
        QTest::newRow("garbage as TIFF") << "garbage.tif" << QByteArray(100, 'x') << "TIFF";
        QTest::newRow("TIFF cut inside the data")
            << "cut.tif" << tiff.left(tiff.size() / 2) << "Cannot read the TIFF";
        // libtiff refuses it without a reason of its own.
        QTest::newRow("BigTIFF with its first page at 0")
            << "zero.tif" << QByteArray("II\x2B\x00\x08\x00\x00\x00", 8) + QByteArray(8, '\0')
            << "Cannot read the TIFF picture \u201Czero.tif\u201D: the file is damaged.";
        // 44 bytes: a text chunk that claims 2 GB, which libpng would allocate before reading it.
        QTest::newRow("PNG chunk longer than the file")
            << "text.png" << png.left(33) + PngChunk("tEXt", "abc", 0x7FFFFFFF).left(11)
            << "longer than the rest";
        // libpng steps over the chunks it does not read without asking for the header first.
        QTest::newRow("PNG with a chunk before its header")
            << "first.png" << png.left(8) + PngChunk("gAMA", "abcd", 4) + png.mid(8)
            << "IHDR chunk";
        QTest::newRow("garbage as PGM") << "garbage.pgm" << QByteArray(100, 'x') << "P1 to P6";
        // The file has a header and no samples, so the limit must be checked on the declared
        // 1600000000 pixels before memory is taken or data is read.
        QTest::newRow("PGM of 40000 x 40000")
            << "huge.pgm" << QByteArray("P5 40000 40000 255\n") << "268435456 pixels";
        QTest::newRow("PGM of 0 x 10") << "flat.pgm" << QByteArray("P5 0 10 255\n") << "no size";
        QTest::newRow("PGM maximum value 0")
            << "zero.pgm" << QByteArray("P5 2 1 0\nab") << "maximum sample value of 0";
        // Netpbm samples have at most two bytes, so the maximum value may not exceed 65535.
        QTest::newRow("PPM maximum value 70000")
            << "deep.ppm" << QByteArray("P6 1 1 70000\nabcdef") << "maximum sample value of 70000";
        QTest::newRow("PBM without a height") << "half.pbm" << QByteArray("P4 7\n") << "no height";
        // The number fits no integer type, so it must be refused while its digits are read and not
        // wrap round to some plausible width.
        QTest::newRow("PGM width of 30 digits")
            << "long.pgm" << QByteArray("P5 123456789012345678901234567890 1 255\n")
            << "width in its header is too large";
        QTest::newRow("plain PBM with a stray letter")
            << "stray.pbm" << QByteArray("P1 2 1\n1 x\n") << "other than 0 and 1";
        // The header calls for 100 * 100 * 3 = 30000 bytes and three follow.
        QTest::newRow("PPM cut inside the data")
            << "cut.ppm" << QByteArray("P6 100 100 255\nabc") << "Cannot read";
    }
    void openErrors()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = WriteFile(dir_, name, content);
        const QString error = ErrorOf([&] { OpenPictureFile(path); });
        QVERIFY2(error.contains(message), qPrintable(error));
        // Every message must also name the file, so that the user can tell which one of several
        // failed.
        QVERIFY2(error.contains(name), qPrintable(error));
    }
};

// No GUI application is needed: painting shapes on a QImage works without one. Drawing text in a
// fixture would need it.
QTEST_GUILESS_MAIN(LinuxFilesTest)
#include "linuxfiles_test.moc"
