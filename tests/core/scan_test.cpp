#include "core/image/BmpFile.h"
#include "core/scan/SaneScanner.h"

#include <QTemporaryDir>
#include <QTest>

using namespace arealyx;

// Runs against SANE's own test backend through a private configuration folder.
class ScanTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    static void UseConfig(const char* folder)
    {
        qputenv("SANE_CONFIG_DIR",
                qgetenv("AREALYX_TEST_DIR") + QByteArray("/sane/") + QByteArray(folder));
        qunsetenv("AREALYX_SANE_LIBRARY");
    }

private slots:
    void cleanup() { qunsetenv("AREALYX_SANE_LIBRARY"); }

    void listsTheTestScanners()
    {
        UseConfig("grey");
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
        UseConfig(config.constData());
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
        UseConfig("grey");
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
};

QTEST_GUILESS_MAIN(ScanTest)
#include "scan_test.moc"
