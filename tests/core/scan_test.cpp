#include "SaneTestBackend.h"
#include "core/image/BmpFile.h"
#include "core/scan/SaneFrames.h"
#include "core/scan/SaneScanner.h"
#include "core/scan/ScanSize.h"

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

    // A page larger than the largest picture is refused before the backend is started, with its
    // size and the largest resolution at which it fits.
    void refusesAPageTooLarge_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("largest");
        // The test backend makes floor(dpi x mm / 25.4) pixels a side: 200 mm at 2080 dpi is
        // 16377 (fits: 16377² < 2^28), at 2081 dpi 16385 (does not).
        const QStringList square = {"number_of_devices 1",   "mode Gray",  "depth 8",
                                    "resolution_max 4800.0", "br_x 200.0", "br_y 200.0"};
        QTest::newRow("200 x 200 mm at 2400 dpi")
            << (square + QStringList{"resolution 2400.0"}) << QSize(18897, 18897) << 2400 << 2080;
        QTest::newRow("at 2081 dpi, a pixel too many")
            << (square + QStringList{"resolution 2081.0"}) << QSize(16385, 16385) << 2081 << 2080;
        QTest::newRow("in steps of 100 dpi")
            << (square + QStringList{"resolution 4800.0", "resolution_quant 100.0"})
            << QSize(37795, 37795) << 4800 << 2001;
        QTest::newRow("colour, 16 bits")
            << QStringList{"number_of_devices 1", "mode Color", "depth 16", "resolution_max 9600.0",
                           "resolution 9600.0",   "br_x 200.0", "br_y 20.0"}
            << QSize(75590, 7559) << 9600 << 6580;
    }
    void refusesAPageTooLarge()
    {
        QFETCH(QStringList, settings);
        QFETCH(QSize, page);
        QFETCH(int, dpi);
        QFETCH(int, largest);
        const SaneTestBackend backend(settings);
        Picture picture;
        int dpiX = 0;
        int dpiY = 0;
        AcquireFailure failure;
        QCOMPARE(SaneScanner::AcquirePicture(QString(), picture, dpiX, dpiY, {}, &failure),
                 AcquireResult::TooLarge);
        QCOMPARE(failure.page, page);
        QCOMPARE(failure.dpi, dpi);
        QCOMPARE(failure.largestDpi, largest);
        QVERIFY(picture.pixels.isNull());
    }

    // The largest resolution offered at which the page fits, judged by the page each resolution
    // gives, as the test backend computes it (floor(dpi x length / 25.4) pixels a side).
    void largestFittingResolution_data()
    {
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QList<int>>("list"); // empty: a range
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("quant");
        QTest::addColumn<int>("expected");
        QTest::newRow("A4 at 4800, any value")
            << 210.0 << 297.0 << 4800 << QList<int>{} << 1 << 0 << 1666;
        QTest::newRow("A4 at 4800, steps of 50 from 50")
            << 210.0 << 297.0 << 4800 << QList<int>{} << 50 << 50 << 1650;
        QTest::newRow("A4 at 4800, a list")
            << 210.0 << 297.0 << 4800 << QList<int>{75, 150, 300, 600, 1200, 2400, 4800} << 1 << 0
            << 1200;
        QTest::newRow("A0 at 1200, a list starting too high")
            << 841.0 << 1189.0 << 1200 << QList<int>{600, 1200} << 1 << 0 << 0;
        QTest::newRow("a range whose least value is too high")
            << 841.0 << 1189.0 << 1200 << QList<int>{} << 500 << 0 << 0;
        QTest::newRow("a long strip") << 20.0 << 3000.0 << 2400 << QList<int>{} << 1 << 0 << 1699;
        QTest::newRow("legal at 9600") << 215.9 << 355.6 << 9600 << QList<int>{} << 1 << 0 << 1501;
    }
    void largestFittingResolution()
    {
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        QFETCH(int, dpi);
        QFETCH(QList<int>, list);
        QFETCH(int, min);
        QFETCH(int, quant);
        QFETCH(int, expected);
        const auto pageAt = [&](int resolution) {
            return QSize(int(resolution * widthMm / 25.4), int(resolution * heightMm / 25.4));
        };
        ResolutionChoices choices;
        choices.list.assign(list.begin(), list.end());
        choices.min = min;
        choices.quant = quant;
        const int largest = LargestFittingResolution(pageAt(dpi), dpi, choices);
        QCOMPARE(largest, expected);
        // The largest offered value whose page fits, found by trying each.
        int fitting = 0;
        for (int offered = 1; offered <= dpi; ++offered)
            if ((list.isEmpty() ? offered >= min && (quant == 0 || (offered - min) % quant == 0)
                                : list.contains(offered)) &&
                ScanFits(pageAt(offered)))
                fitting = offered;
        QCOMPARE(largest, fitting);
    }

    // A cancel stops the page at once, not after the rest of it has been read: this page would
    // take the backend most of an hour (a 64 KB buffer each 200 ms).
    void cancelStopsThePageAtOnce()
    {
        const SaneTestBackend backend(QStringList{"number_of_devices 1", "mode Color", "depth 16",
                                                  "resolution 1200.0", "br_x 200.0", "br_y 200.0",
                                                  "read-delay true", "read-delay-duration 200000"});
        Picture picture;
        int dpiX = 0;
        int dpiY = 0;
        AcquireFailure failure;
        int polls = 0;
        // Asked before the first read and after it: cancelled from the second poll on.
        const auto cancelled = [&polls] { return ++polls > 1; };
        QCOMPARE(SaneScanner::AcquirePicture(QString(), picture, dpiX, dpiY, cancelled, &failure),
                 AcquireResult::NoImage);
        QVERIFY(failure.status.isEmpty());
        QVERIFY(picture.pixels.isNull());
        // The device is free for the next scan.
        const SaneTestBackend small("grey");
        QVERIFY(!Scan({"number_of_devices 1", "resolution 25.0"}).pixels.isNull());
    }

    // Why a scan failed, in the backend's own words where it gave them.
    void failureReasons_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("noDevice");
        const QStringList one = {"number_of_devices 1", "resolution 25.0"};
        // The test backend's own read errors (jammed, cover open) are left out: it answers them
        // before its reader thread is set up, and its asynchronous cancel of that thread can then
        // stop it inside malloc and lock the allocator for good.
        QTest::newRow("a device that does not exist") << one << "test:99"
                                                      << "Invalid argument" << false;
        QTest::newRow("no scanner at all") << QStringList() << QString() << QString() << true;
    }
    void failureReasons()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, device);
        QFETCH(QString, status);
        QFETCH(bool, noDevice);
#ifdef AREALYX_SANE_STAYS_LOADED
        if (settings.isEmpty()) QSKIP("libsane stays loaded in this build: it keeps its backends");
#endif
        // No settings: a configuration without any backend.
        const SaneTestBackend backend =
            settings.isEmpty() ? SaneTestBackend("none") : SaneTestBackend(settings);
        Picture picture;
        int dpiX = 0;
        int dpiY = 0;
        AcquireFailure failure;
        QCOMPARE(SaneScanner::AcquirePicture(device, picture, dpiX, dpiY, {}, &failure),
                 AcquireResult::NoImage);
        QCOMPARE(failure.status, status);
        QCOMPARE(failure.noDevice, noDevice);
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
