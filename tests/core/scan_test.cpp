#include "SaneTestBackend.h"
#include "core/image/BmpFile.h"
#include "core/scan/SaneFrames.h"
#include "core/scan/SaneScanner.h"

#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace arealyx;

// Runs against SANE's own test backend through a private configuration folder.
class ScanTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // One scan of the test backend with these settings, straight into memory.
    static Picture Scan(const QStringList& settings)
    {
        const SaneTestBackend backend(settings);
        Picture picture;
        int dpiX = 0;
        int dpiY = 0;
        const AcquireResult result = SaneScanner::AcquirePicture(QString(), picture, dpiX, dpiY);
        if (result != AcquireResult::Written) picture = Picture();
        return picture;
    }

private slots:
    // Qt Test catches SIGPIPE; the program leaves it as the system has it, and SANE's reader
    // threads, whose pipe a cancelled scan closes, then ignore it. Scan as the program does.
    void initTestCase() { std::signal(SIGPIPE, SIG_DFL); }
    void listsTheTestScanners()
    {
        const SaneTestBackend backend("grey");
        QVERIFY(SaneScanner::ManagerPresent());
        QStringList names;
        for (const ScanSource& source : SaneScanner::Sources())
            names << source.name;
        QVERIFY2(names.contains(QStringLiteral("test:0")), qPrintable(names.join(',')));
        QVERIFY(names.contains(QStringLiteral("test:1")));
    }

    void acquireToBmp_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("bitsPerPixel");
        QTest::newRow("grey, first device") << QByteArray("grey") << QString() << 50 << 8;
        QTest::newRow("grey, named device") << QByteArray("grey") << "test:1" << 50 << 8;
        QTest::newRow("colour") << QByteArray("colour") << "test:0" << 75 << 24;
    }
    void acquireToBmp()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, device);
        QFETCH(int, dpi);
        QFETCH(int, bitsPerPixel);
        const SaneTestBackend backend(config.constData());
        const QString file = dir_.filePath(QStringLiteral("temp.bmp"));
        QCOMPARE(SaneScanner::AcquireToBmpFile(device, file), AcquireResult::Written);
        const Resolution resolution = ReadBmpResolution(file);
        QCOMPARE(resolution.dpiX, dpi);
        QCOMPARE(resolution.dpiY, dpi);
        const Picture picture = ReadBmpPicture(file);
        QCOMPARE(picture.format.bitsPerPixel, bitsPerPixel);
        // The test backend scans 80 x 100 mm by default.
        QCOMPARE(picture.width(), qRound(80 / 25.4 * dpi));
        QVERIFY(picture.height() > picture.width());
    }

    void failures()
    {
        const SaneTestBackend backend("grey");
        const QString file = dir_.filePath(QStringLiteral("failed.bmp"));
        QCOMPARE(SaneScanner::AcquireToBmpFile(QStringLiteral("test:99"), file),
                 AcquireResult::NoImage);
        QCOMPARE(SaneScanner::AcquireToBmpFile(QString(), file, [] { return true; }),
                 AcquireResult::NoImage);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(SaneScanner::AcquireToBmpFile(QString(),
                                               dir_.filePath(QStringLiteral("no/such/dir.bmp"))),
                 AcquireResult::CreateFailed);

        qputenv("AREALYX_SANE_LIBRARY", "libsane-that-is-not-installed.so");
        QVERIFY(!SaneScanner::ManagerPresent());
        QVERIFY(SaneScanner::Sources().isEmpty());
        QCOMPARE(SaneScanner::AcquireToBmpFile(QString(), file), AcquireResult::NoImage);
    }

    // Line art from the backend in colour: a solid page reads the same at 1 bit as at 8 bits.
    void colourLineArtMatchesEightBits_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("white") << "Solid white";
        QTest::newRow("black") << "Solid black";
    }
    void colourLineArtMatchesEightBits()
    {
        QFETCH(QString, page);
        const auto settings = [&](int depth) {
            return QStringList({"number_of_devices 1", "mode Color", QString("depth %1").arg(depth),
                                "resolution 25.0", QString("test-picture \"%1\"").arg(page)});
        };
        const Picture lineArt = Scan(settings(1));
        const Picture eightBits = Scan(settings(8));
        QVERIFY(!eightBits.pixels.isNull());
        QCOMPARE(lineArt.format.bitsPerPixel, 24);
        QCOMPARE(lineArt.pixels, eightBits.pixels);
    }

    // Frames built by hand, bit by bit as the SANE standard lays them out: 1-bit samples most
    // significant bit first, a pixel's red, green and blue side by side in an RGB frame.
    void decodesOneBitFrames_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QList<QRgb>>("expected");
        const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        // 100 010 001 111 000 011: red, green, blue, white, black, cyan.
        QTest::newRow("rgb") << int(SANE_FRAME_RGB) << QList<QByteArray>{"\x88\xf0\xc0"}
                             << QList<QRgb>{red, green, blue, white, black, qRgb(0, 255, 255)};
        // In grey line art a set bit is black.
        QTest::newRow("grey") << int(SANE_FRAME_GRAY) << QList<QByteArray>{"\x50"}
                              << QList<QRgb>{white, black, white, black};
        // Three passes: a set bit is full intensity of the pass's colour.
        QTest::newRow("three passes")
            << int(SANE_FRAME_RED) << QList<QByteArray>{"\x90", "\x50", "\xe0"}
            << QList<QRgb>{qRgb(255, 0, 255), qRgb(0, 255, 255), blue, qRgb(255, 255, 0)};
    }
    void decodesOneBitFrames()
    {
        QFETCH(int, format);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(QList<QRgb>, expected);
        std::vector<SaneFrame> input;
        for (int i = 0; i < frames.size(); ++i) {
            SaneFrame frame;
            frame.parameters.format = static_cast<SANE_Frame>(format + i);
            frame.parameters.last_frame = i + 1 == frames.size();
            frame.parameters.bytes_per_line = static_cast<SANE_Int>(frames[i].size());
            frame.parameters.pixels_per_line = static_cast<SANE_Int>(expected.size());
            frame.parameters.lines = 1;
            frame.parameters.depth = 1;
            frame.bytes.assign(frames[i].begin(), frames[i].end());
            frame.lines = 1;
            input.push_back(frame);
        }
        Picture picture;
        QCOMPARE(BuildScanPicture(input, picture), AcquireResult::Written);
        QList<QRgb> decoded;
        for (int x = 0; x < picture.width(); ++x)
            decoded << picture.pixels.pixel(x, 0);
        QCOMPARE(decoded, expected);
    }

    void refusesLinesTooShortForTheirSamples()
    {
        SaneFrame frame;
        frame.parameters = {SANE_FRAME_RGB, SANE_TRUE, 1, 4, 1, 1};
        frame.bytes = {0xff};
        frame.lines = 1;
        Picture picture;
        QCOMPARE(BuildScanPicture({frame}, picture), AcquireResult::NoImage);
    }
};

QTEST_GUILESS_MAIN(ScanTest)
#include "scan_test.moc"
