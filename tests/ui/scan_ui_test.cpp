#include "UiFixtures.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <memory>

// Scans come from SANE's test backend through a private configuration folder.
class ScanUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;

    static void UseConfig(const char* folder)
    {
        qputenv("SANE_CONFIG_DIR",
                qgetenv("AREALYX_TEST_DIR") + QByteArray("/sane/") + QByteArray(folder));
    }

private slots:
    void init()
    {
        scratch_ = std::make_unique<ScratchDirectory>();
        qunsetenv("AREALYX_SANE_LIBRARY");
    }
    void cleanup()
    {
        scratch_.reset();
        qunsetenv("AREALYX_SANE_LIBRARY");
    }

    void scanInstallsThePage()
    {
        UseConfig("grey");
        TForm1 form;
        QStringList messages;
        form.ShowMessage = [&](const QString& t, const QString& m) { messages << t << m; };
        form.btnBrush->click();
        form.Edit2->setText(QStringLiteral("kept"));
        form.btnScanClick();
        QCOMPARE(messages, QStringList());
        QVERIFY(QFile::exists(scratch_->filePath(QStringLiteral("temp.bmp"))));
        QVERIFY(!form.Image1->isHidden());
        QCOMPARE(form.SpinEdit1->value(), 50);
        QCOMPARE(form.SpinEdit2->value(), 50);
        QCOMPARE(form.State.FileDpiX, 50);
        QCOMPARE(form.State.ZoomPercent, 100);
        QCOMPARE(form.State.ImageWidth, form.Picture1.width());
        QCOMPARE(form.StatusText(0), QStringLiteral("Image from scaner"));
        QCOMPARE(form.StatusText(4), QStringLiteral("Zoom=100%"));
        QVERIFY(form.btnCalc->isEnabled() && form.mnuSave->isEnabled());
        QCOMPARE(form.History1.SnapshotCount(), 1);
        QVERIFY(!form.mnuUndo->isEnabled());
        // The scan leaves the tool and the other results alone.
        QVERIFY(form.btnBrush->isChecked());
        QCOMPARE(form.Edit2->text(), QStringLiteral("kept"));
        QVERIFY(form.isEnabled());
    }

    void colourScansArePosterized()
    {
        UseConfig("colour");
        TForm1 form;
        form.State.AutoPosterize = 0;
        form.btnScanClick();
        QCOMPARE(form.Picture1.format.bitsPerPixel, 24);
        QCOMPARE(form.SpinEdit1->value(), 75);
        const QImage& pixels = form.Picture1.pixels;
        for (int y = 0; y < pixels.height(); y += 7)
            for (int x = 0; x < pixels.width(); x += 7)
                for (int v : {qRed(pixels.pixel(x, y)), qGreen(pixels.pixel(x, y)),
                              qBlue(pixels.pixel(x, y))})
                    QVERIFY2(v % 64 == 0 || v == 255, qPrintable(QString::number(v)));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("library");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no library")
            << "eng" << false << QStringList({"Error", "Device is not detected."});
        QTest::newRow("no library, German")
            << "ger" << false << QStringList({"Fehler", "Gerat nicht erkannt."});
        QTest::newRow("scan fails")
            << "rus" << true << QStringList({"Ошибка", "Ошибка сканирования."});
        QTest::newRow("unknown language: no box") << "ENG" << true << QStringList();
    }
    void failures()
    {
        QFETCH(QString, lang);
        QFETCH(bool, library);
        QFETCH(QStringList, expected);
        UseConfig("grey");
        if (!library) qputenv("AREALYX_SANE_LIBRARY", "libsane-that-is-not-installed.so");
        TForm1 form;
        form.State.LangCode = lang;
        QStringList messages;
        form.ShowMessage = [&](const QString& t, const QString& m) { messages << t << m; };
        // A source that does not exist makes the acquisition fail.
        form.SelectSourceDialog = [](const QList<arealyx::ScanSource>&, const QString&) {
            return std::optional<QString>(QStringLiteral("test:99"));
        };
        if (library) form.mnuSelectClick();
        const QString statusBefore = form.StatusText(0);
        form.mnuScanClick();
        QCOMPARE(messages, expected);
        QVERIFY(form.Image1->isHidden());
        QCOMPARE(form.StatusText(0), statusBefore);
        QVERIFY(!QFile::exists(scratch_->filePath(QStringLiteral("temp.bmp"))));
    }

    void selectSourceOffersTheScanners()
    {
        UseConfig("grey");
        TForm1 form;
        QStringList offered;
        form.SelectSourceDialog = [&](const QList<arealyx::ScanSource>& sources, const QString&) {
            for (const arealyx::ScanSource& s : sources)
                offered << s.name;
            return std::optional<QString>(QStringLiteral("test:1"));
        };
        form.mnuSelectClick();
        QCOMPARE(offered, QStringList({"test:0", "test:1"}));
        form.mnuScanClick();
        QCOMPARE(form.StatusText(0), QStringLiteral("Image from scaner"));
    }
};

QTEST_MAIN(ScanUiTest)
#include "scan_ui_test.moc"
