// What a batch knows of a file before decoding it, and the rule that lets files start.
#include "core/PictureFixtures.h"

#include "core/batch/MemoryBudget.h"
#include "core/file/DeclaredSize.h"
#include "core/file/OpenFile.h"
#include "core/image/BmpFile.h"
#include "core/image/PictureFile.h"
#include "core/image/PictureMemory.h"
#include "core/image/PngFile.h"

#include <QDir>
#include <QTest>
#include <limits>
#include <tiffio.h>
#include <unistd.h>

using namespace arealyx;
using namespace fixtures;

namespace {

// Held in 64 bits, so 4096 * kMiB, which is 2^32, does not overflow an int.
constexpr std::int64_t kMiB = std::int64_t(1) << 20;

// A BMP header alone, 24 bits, rows top-down when the height is negative: no pixel follows.
QByteArray BmpHeaderOnly(qint32 width, qint32 height)
{
    // The 54 bytes are the 14 of the file header and the 40 of the info header; width and height
    // stand at offsets 18 and 22 and are overwritten here.
    QByteArray b = Bmp24(0, 0).left(54);
    Put32(b, 18, quint32(width));
    // The cast keeps the sign as two's complement: -16384 is stored as 0xFFFFC000, which a BMP
    // reader takes as top-down rows.
    Put32(b, 22, quint32(height));
    return b;
}

QByteArray GreyTiff(int width, int height)
{
    // The directory is deleted when the function returns, so the result has to be the file's bytes
    // and not its path.
    QTemporaryDir dir;
    const QString path = dir.filePath("grey.tif");
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    // As many rows per strip as the picture has, so all pixels lie in one strip.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height);
    std::vector<uint8_t> row(std::size_t(width), 0x80);
    for (int y = 0; y < height; ++y)
        TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
    // Closing writes the TIFF directory with the width and height; reading the file before this
    // would miss them.
    TIFFClose(t);
    return ReadFile(path);
}

// A JPEG of 64 x 48 pixels with `insert` placed right after its start-of-image marker.
QByteArray JpegWithAfterStart(const QByteArray& insert)
{
    const QByteArray jpeg =
        Encode([](QIODevice& out) { WriteJpegPicture(ColourPicture(64, 48), out, 0, 0); });
    // The start-of-image marker is two bytes, so offset 2 puts the insert before every segment the
    // encoder wrote, the frame header included.
    return InsertAt(jpeg, 2, insert);
}

// A baseline frame header of the given size: what a marker walk takes for the picture's size.
QByteArray FrameHeader(quint16 width, quint16 height)
{
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end. It is 6 bytes of fixed fields and 3 for each of 3 components, 15 in all.
    QByteArray payload("\x08\0\0\0\0\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 15);
    // JPEG stores the height before the width, each with its high byte first.
    Put16(payload, 1, height, true);
    Put16(payload, 3, width, true);
    return Segment(0xC0, payload);
}

// The size the decoder of that format finds, or none when it refuses the file.
std::optional<QSize> DecodedSize(const QString& path)
{
    // Only UserError counts as a refusal; another exception leaves this function and fails the
    // test.
    try {
        return OpenPictureFile(path).picture.pixels.size();
    } catch (const UserError&) {
        return std::nullopt;
    }
}

} // namespace

// Qt Test runs each slot once for every row its _data twin adds, and the values streamed into a
// row must follow the order and types of the columns. The slots go from the start rule and the
// budget's size to the sizes read from headers, then to the bytes counted for those sizes.
class MemoryBudgetTest : public QObject {
    Q_OBJECT
private:
    // Shared by all slots, and names such as a.bmp occur in more than one table, so each row
    // writes its file before reading it.
    QTemporaryDir dir_;

private slots:
    void mayStart_data()
    {
        QTest::addColumn<qint64>("cost");
        QTest::addColumn<qint64>("inUse");
        QTest::addColumn<int>("running");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<bool>("starts");
        // 30 + 70 is exactly 100: the limit itself still fits.
        QTest::newRow("fits in what is left")
            << qint64(30) << qint64(70) << 2 << qint64(100) << true;
        QTest::newRow("one byte too many") << qint64(31) << qint64(70) << 2 << qint64(100) << false;
        QTest::newRow("nothing running, fits")
            << qint64(100) << qint64(0) << 0 << qint64(100) << true;
        // With nothing running, a file starts whatever it costs; otherwise one larger than the
        // budget would wait forever.
        QTest::newRow("larger than the budget, alone")
            << qint64(500) << qint64(0) << 0 << qint64(100) << true;
        QTest::newRow("larger than the budget, others running")
            << qint64(500) << qint64(10) << 1 << qint64(100) << false;
        // The oversized file alone holds 500 of 100, so even a cost of 1 waits until it ends.
        QTest::newRow("small after an oversized one")
            << qint64(1) << qint64(500) << 1 << qint64(100) << false;
        // A cost of 0 adds nothing to the 100 in use, so the file starts although the budget is
        // used up.
        QTest::newRow("unknown size costs nothing")
            << qint64(0) << qint64(100) << 3 << qint64(100) << true;
    }
    void mayStart()
    {
        QFETCH(qint64, cost);
        QFETCH(qint64, inUse);
        QFETCH(int, running);
        QFETCH(qint64, budget);
        QFETCH(bool, starts);
        QCOMPARE(MayStart(cost, inUse, running, budget), starts);
    }

    void parseMemorySize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("bytes"); // 0: refused
        QTest::newRow("bytes") << QString("1048576") << qint64(1048576);
        QTest::newRow("K") << QString("900k") << qint64(900) * 1024;
        QTest::newRow("M") << QString("512M") << qint64(512 * kMiB);
        QTest::newRow("G") << QString("4G") << qint64(4096 * kMiB);
        // The parentheses are needed: without them the shift would be read as streaming 40 into a
        // further column.
        QTest::newRow("T") << QString("2t") << (qint64(2) << 40);
        QTest::newRow("zero") << QString("0G") << qint64(0);
        QTest::newRow("negative") << QString("-1G") << qint64(0);
        QTest::newRow("fraction") << QString("1.5G") << qint64(0);
        QTest::newRow("unknown unit") << QString("4X") << qint64(0);
        QTest::newRow("unit alone") << QString("G") << qint64(0);
        QTest::newRow("empty") << QString("") << qint64(0);
        // The number alone fits in 64 bits; it is the multiplication by 2^40, to about 1.1 *
        // 10^27, that passes the limit of about 9.2 * 10^18.
        QTest::newRow("overflows") << QString("999999999999999T") << qint64(0);
    }
    void parseMemorySize()
    {
        QFETCH(QString, text);
        QFETCH(qint64, bytes);
        QCOMPARE(ParseMemorySize(text).value_or(0), bytes);
    }

    void defaultBudgetIsAShareOfTheMachine()
    {
        // The page count is widened before it is multiplied, so the product is 64 bits even where
        // long has 32.
        const std::int64_t physical = std::int64_t(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
        const std::int64_t budget = DefaultMemoryBudget();
        QVERIFY(budget > 0);
        QVERIFY2(budget <= physical / 2, qPrintable(QString::number(budget)));
    }

    void declaredSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size"); // invalid: none declared
        // The sides differ, so a reader that swaps width and height fails.
        const Picture picture = ColourPicture(7, 3);
        QTest::newRow("BMP") << QString("a.bmp")
                             << Encode([&](QIODevice& out) { WriteBmpPicture(picture, out, 0, 0); })
                             << QSize(7, 3);
        // The size must come back positive although the stored height is negative, and without any
        // pixel data to read.
        QTest::newRow("BMP top-down, header only")
            << QString("b.bmp") << BmpHeaderOnly(16384, -16384) << QSize(16384, 16384);
        QTest::newRow("PNG") << QString("a.png")
                             << Encode([&](QIODevice& out) { WritePngPicture(picture, out, 0, 0); })
                             << QSize(7, 3);
        QTest::newRow("JPEG") << QString("a.jpg") << Encode([&](QIODevice& out) {
            WriteJpegPicture(picture, out, 0, 0);
        }) << QSize(7, 3);
        // The 4000 bytes push the frame header far back, so it is found only by stepping over the
        // segment by its length.
        QTest::newRow("JPEG with EXIF")
            << QString("e.jpg")
            << InsertAt(Encode([&](QIODevice& out) { WriteJpegPicture(picture, out, 0, 0); }), 2,
                        ExifSegment(QByteArray(4000, 'x')))
            << QSize(7, 3);
        QTest::newRow("TIFF") << QString("a.tif") << GreyTiff(7, 3) << QSize(7, 3);
        QTest::newRow("PGM with a comment")
            << QString("a.pgm") << QByteArray("P5\n# scanned\n7 3\n255\n") + QByteArray(21, '\x80')
            << QSize(7, 3);
        QTest::newRow("not a BMP")
            << QString("c.bmp") << QByteArray("not a picture at all") << QSize();
        QTest::newRow("empty PNG") << QString("c.png") << QByteArray() << QSize();
        // The name's extension picks the format, so picture bytes under an extension that is not
        // handled declare no size.
        QTest::newRow("unknown extension") << QString("a.gif") << TinyJpeg() << QSize();
    }
    void declaredSize()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        const auto declared = ReadDeclaredSize(WriteFile(dir_, name, bytes));
        QCOMPARE(declared.value_or(QSize()), size);
    }

    // The budget counts the size the decoder will allocate, whatever the bytes before the frame:
    // the walk to the frame header steps over what libjpeg steps over.
    void declaredSizeIsTheDecodersSize_data()
    {
        // In the first row, taking FF 00 for a marker would make 00 0A its length, 10. Less the
        // two length bytes that skips 8: the APP1 marker, its length and "abcd". The walk would
        // land on the hidden frame header and report 1 x 1 instead of 64 x 48.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decodes");
        // FF 00 is stuffed data, not a marker with a length that would jump into the APP1 below.
        QTest::newRow("frame of 1 x 1 hidden in APP1 behind FF 00")
            << JpegWithAfterStart(QByteArray("\xFF\x00\x00\x0A", 4) +
                                  Segment(0xE1, "abcd" + FrameHeader(1, 1) + "padding"))
            << true;
        // None of these markers has a length field. The last two FF bytes are fill that runs into
        // the FF of the encoder's next marker.
        QTest::newRow("fill bytes, restart and TEM markers")
            << JpegWithAfterStart(QByteArray("\xFF\xFF\xFF\xD0\xFF\x01\xFF\xFF", 8)) << true;
        QTest::newRow("stray bytes before a marker")
            << JpegWithAfterStart(QByteArray("stray\x00\x01", 7)) << true;
        // A segment's length counts its own two bytes, so 1 leaves nothing to skip and reading
        // goes on right after it.
        QTest::newRow("APP segment whose length counts less than itself")
            << JpegWithAfterStart(QByteArray("\xFF\xE5\x00\x01", 4)) << true;
        // A search for FF C0 inside the comment would report 16384 x 16384 instead of 64 x 48.
        QTest::newRow("COM segment holding a frame header")
            << JpegWithAfterStart(Segment(0xFE, FrameHeader(16384, 16384))) << true;
        // libjpeg refuses a second start of image, so the walk must stop there too and not report
        // the 1 x 1 behind it.
        QTest::newRow("second start of image")
            << JpegWithAfterStart(QByteArray("\xFF\xD8", 2) + FrameHeader(1, 1)) << false;
        QTest::newRow("marker libjpeg does not know")
            << JpegWithAfterStart(Segment(0xF0, "") + FrameHeader(1, 1)) << false;
    }
    void declaredSizeIsTheDecodersSize()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decodes);
        const QString path = WriteFile(dir_, "walk.jpg", bytes);
        const std::optional<QSize> decoded = DecodedSize(path);
        // Checked first, so that a row meant to decode cannot pass because both sides found
        // nothing.
        QCOMPARE(bool(decoded), decodes);
        QCOMPARE(ReadDeclaredSize(path), decoded);
    }

    // What a decoder finds is held against what the budget counted before any pixel is
    // allocated, in every reader.
    void decoderSizeIsHeldToTheCountedSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const Picture picture = ColourPicture(7, 3);
        QTest::newRow("BMP") << QString("a.bmp") << Encode([&](QIODevice& out) {
            WriteBmpPicture(picture, out, 0, 0);
        });
        QTest::newRow("PNG") << QString("a.png") << Encode([&](QIODevice& out) {
            WritePngPicture(picture, out, 0, 0);
        });
        QTest::newRow("JPEG") << QString("a.jpg") << Encode([&](QIODevice& out) {
            WriteJpegPicture(picture, out, 0, 0);
        });
        QTest::newRow("TIFF") << QString("a.tif") << GreyTiff(7, 3);
        QTest::newRow("PGM") << QString("a.pgm")
                             << QByteArray("P5\n7 3\n255\n") + QByteArray(21, '\x80');
    }
    void decoderSizeIsHeldToTheCountedSize()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path = WriteFile(dir_, name, bytes);
        {
            // The count holds until the closing brace. 3 x 7 and 7 x 3 are both 21 pixels, so
            // opening passes: the number of pixels is compared, not the sides.
            const CountedPictureSize counted(QSize(3, 7)); // as many pixels, other shape
            QCOMPARE(OpenPictureFile(path).picture.pixels.size(), QSize(7, 3));
        }
        {
            // 20 pixels counted against 21 found: one too many is enough to be refused.
            const CountedPictureSize counted(QSize(4, 5));
            const QString error = ErrorOf([&] { OpenPictureFile(path); });
            QVERIFY2(error.contains("7 \u00D7 3 pixels, but its header declares 4 \u00D7 5"),
                     qPrintable(error));
        }
        {
            // A file whose size was not found was counted as nothing, so within such a scope no
            // picture size is accepted.
            const CountedPictureSize counted(std::nullopt);
            const QString error = ErrorOf([&] { OpenPictureFile(path); });
            QVERIFY2(error.contains("could not be read from its header"), qPrintable(error));
        }
        QCOMPARE(OpenPictureFile(path).picture.pixels.size(), QSize(7, 3)); // no scope, no limit
    }

    void aFolderIsNoPicture()
    {
        // The .png ending leads to the PNG case, which must answer with no size instead of
        // throwing.
        QVERIFY(QDir(dir_.path()).mkdir("folder.png"));
        QVERIFY(!ReadDeclaredSize(dir_.filePath("folder.png")));
    }

    void peakBytes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("A4 at 600 dpi") << QSize(4960, 7016) << qint64(4960) * 7016 * 8;
        // 2^28 pixels at 8 bytes are 2^31 bytes, one more than a signed 32-bit number holds.
        QTest::newRow("the largest held") << QSize(16384, 16384) << qint64(kMaxPicturePixels * 8);
        // One column more than the row above, 16384 pixels over the limit; such a picture is never
        // allocated, so it counts 0.
        QTest::newRow("refused before allocating") << QSize(16385, 16384) << qint64(0);
        QTest::newRow("no size") << QSize(0, 5) << qint64(0);
    }
    void peakBytes()
    {
        QFETCH(QSize, size);
        QFETCH(qint64, bytes);
        QCOMPARE(PeakBytesFor(size), bytes);
    }

    // A file's estimate holds its figure analysis: with every figure kept, the records of a
    // checkerboard's figures on top of the picture; with the totals, opening costs more.
    void measureBytes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("A4 at 600 dpi") << QSize(4960, 7016);
        QTest::newRow("an 8192 checkerboard") << QSize(8192, 8192);
        // An odd count tests the rounding up: 30001 pixels need 3751 bytes at one bit each and
        // allow 15001 figures.
        QTest::newRow("one row") << QSize(30001, 1);
    }
    void measureBytes()
    {
        QFETCH(QSize, size);
        const std::int64_t pixels = std::int64_t(size.width()) * size.height();
        // With totals only, the analysis needs no more than opening already did, so the peak of
        // opening is the whole estimate.
        QCOMPARE(MeasureBytesFor(size, FigureDetail::TotalsOnly), PeakBytesFor(size));
        QVERIFY(PeakBytesFor(size) >=
                4 * pixels + FigureAnalysisBytes(pixels, FigureDetail::TotalsOnly));
        // Every figure: at most one in two pixels, each a Figure record and its share of the
        // blocks that hold the records.
        QCOMPARE(MeasureBytesFor(size, FigureDetail::EveryFigure),
                 4 * pixels + (pixels + 7) / 8 +
                     (pixels + 1) / 2 * std::int64_t(sizeof(Figure) + sizeof(Figure) / 8));
        QCOMPARE(MeasureBytesFor(QSize(16385, 16384), FigureDetail::EveryFigure), 0);
    }

    // The spare picture buffer kept for the next picture is given up when a batch has no room
    // left for it.
    void spareBufferIsTrimmed()
    {
        constexpr std::int64_t unlimited = std::numeric_limits<std::int64_t>::max();
        // Drops a buffer that earlier slots may have left, so that what is measured below comes
        // from this picture.
        TrimSparePicture(0);
        {
            // The inner block matters: the buffer becomes the spare one only when the QImage is
            // destroyed at its end.
            const QImage picture = NewPicturePixels(2048, 2048, QStringLiteral("big.png"));
            QVERIFY(!picture.isNull());
        }
        // An unlimited allowance drops nothing, so the call just reports how much is kept.
        const std::int64_t kept = TrimSparePicture(unlimited);
        QVERIFY2(kept >= 2048 * 2048 * 4, qPrintable(QString::number(kept)));
        QCOMPARE(TrimSparePicture(kept), kept);
        // An allowance equal to the buffer keeps it, one byte less frees it whole. The order of
        // these calls counts, since the last one shows that the buffer is gone and not just hidden
        // by a small allowance.
        QCOMPARE(TrimSparePicture(kept - 1), std::int64_t(0));
        QCOMPARE(TrimSparePicture(unlimited), std::int64_t(0));
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(MemoryBudgetTest)
#include "memorybudget_test.moc"
