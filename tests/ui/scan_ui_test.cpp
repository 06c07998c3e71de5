#include "SaneTestBackend.h"
#include "UiFixtures.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <memory>

namespace {

// A page that takes the backend a while: many lines, handed out a few bytes at a time.
const QStringList kLongScan = {"number_of_devices 1", "mode Gray",         "depth 8",
                               "resolution 300.0",    "br_x 200.0",        "br_y 200.0",
                               "read-limit true",     "read-limit-size 64"};

// Runs act on the scan's progress window as soon as it is up, unless the scan is already over.
void WhenProgressShows(std::shared_ptr<bool> over, std::function<void(QProgressDialog*)> act)
{
    QTimer::singleShot(5, [over, act] {
        if (*over) return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(widget);
                progress != nullptr && progress->isVisible()) {
                act(progress);
                return;
            }
        WhenProgressShows(over, act);
    });
}

} // namespace

// Scans come from SANE's test backend through a private configuration folder.
class ScanUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;
    QStringList messages_;

    void ListenForMessages(TForm1& form)
    {
        form.ShowMessage = [this](const QString& t, const QString& m) { messages_ << t << m; };
    }
    // Edits made before a scan are let go when the scan asks about them.
    static void LetEditsGo(TForm1& form)
    {
        form.AskSaveChanges = [](const QString&, const QString&) {
            return TForm1::SaveChangesAnswer::DontSave;
        };
    }

private slots:
    // Qt Test catches SIGPIPE; the program leaves it as the system has it, and SANE's reader
    // threads, whose pipe a cancelled scan closes, then ignore it. Scan as the program does.
    void initTestCase() { std::signal(SIGPIPE, SIG_DFL); }
    void init()
    {
        scratch_ = std::make_unique<ScratchDirectory>();
        messages_.clear();
    }
    void cleanup()
    {
        scratch_.reset();
        qunsetenv("TMPDIR");
    }

    void scanInstallsThePage()
    {
        const SaneTestBackend backend("grey");
        TForm1 form;
        ListenForMessages(form);
        form.btnBrush->click();
        for (QLineEdit* result : {form.Edit1, form.Edit2, form.Edit3, form.Edit4})
            result->setText(QStringLiteral("of the old picture"));
        form.btnScanClick();
        QCOMPARE(messages_, QStringList());
        QVERIFY(!form.Image1->isHidden());
        QCOMPARE(form.SpinEdit1->value(), 50);
        QCOMPARE(form.SpinEdit2->value(), 50);
        QCOMPARE(form.Document->FileDpiX(), 50);
        QCOMPARE(form.State.ZoomPercent, 100);
        QCOMPARE(form.StatusText(0), QStringLiteral("Image from scaner"));
        QCOMPARE(form.StatusText(4), QStringLiteral("Zoom=100%"));
        QVERIFY(form.btnCalc->isEnabled() && form.mnuSave->isEnabled());
        QCOMPARE(form.Document->history().SnapshotCount(), 1);
        QVERIFY(!form.mnuUndo->isEnabled());
        // The scan leaves the tool alone; no result of the old picture stays beside the new one.
        QVERIFY(form.btnBrush->isChecked());
        for (QLineEdit* result : {form.Edit1, form.Edit2, form.Edit3, form.Edit4})
            QCOMPARE(result->text(), QString());
        QVERIFY(form.isEnabled());
    }

    // A file and a scan arrive the same way: nothing of the old picture's zoom, scroll position,
    // history, results or figure numbers stays beside the new one.
    void everySourceInstallsAlike_data()
    {
        QTest::addColumn<bool>("scanned");
        QTest::newRow("a file") << false;
        QTest::newRow("a scan") << true;
    }
    void everySourceInstallsAlike()
    {
        QFETCH(bool, scanned);
        const SaneTestBackend backend("grey"); // a page of 50 dpi
        TForm1 form;
        ListenForMessages(form);
        LetEditsGo(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, DrawingWithFrames({1500, 1500}, {{100, 100, 50, 50}}), 100);
        form.mnuResultsClick();
        GiveHistoryAndResults(form);
        QVERIFY(!form.Image1->FigureNumbers().isEmpty());
        form.ApplyZoom(200);
        form.ScrollBox1->horizontalScrollBar()->setValue(300);
        form.ScrollBox1->verticalScrollBar()->setValue(200);

        QString name = QStringLiteral("Image from scaner");
        if (scanned) {
            form.btnScanClick();
        } else {
            const QString path = scratch_->filePath(QStringLiteral("page.bmp"));
            arealyx::SavePictureFile(DrawingWithFrames({40, 30}, {}), path, 50, 50);
            QVERIFY(form.OpenPictureFromPath(path));
            name = QStringLiteral("page.bmp");
        }
        QCOMPARE(messages_, QStringList());
        QCOMPARE(form.StatusText(0), name);
        QCOMPARE(form.State.ZoomPercent, 100);
        QCOMPARE(form.ScrollBox1->horizontalScrollBar()->value(), 0);
        QCOMPARE(form.ScrollBox1->verticalScrollBar()->value(), 0);
        QCOMPARE(form.SpinEdit1->value(), 50);
        QCOMPARE(form.Document->DpiY(), 50);
        for (QLineEdit* result : {form.Edit1, form.Edit2, form.Edit3, form.Edit4})
            QCOMPARE(result->text(), QString());
        QVERIFY(form.Image1->FigureNumbers().isEmpty());
        QCOMPARE(form.Document->history().SnapshotCount(), 1);
        QVERIFY(!form.mnuUndo->isEnabled() && !form.mnuRedo->isEnabled());
        QVERIFY(!form.Document->ChangedSinceSaved());
    }

    void colourScansArePosterized()
    {
        const SaneTestBackend backend("colour");
        TForm1 form;
        ListenForMessages(form);
        form.State.AutoPosterize = 0;
        form.btnScanClick();
        QCOMPARE(messages_, QStringList());
        QCOMPARE(form.Document->picture().format.bitsPerPixel, 24);
        QCOMPARE(form.SpinEdit1->value(), 75);
        const QImage& pixels = form.Document->picture().pixels;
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
            << "rus" << true
            << QStringList({"Ошибка", "Ошибка сканирования.\nСканер сообщил: Invalid argument"});
        QTest::newRow("unknown language: English")
            << "ENG" << true
            << QStringList({"Error", "Error scan.\nThe scanner reported: Invalid argument"});
    }
    void failures()
    {
        QFETCH(QString, lang);
        QFETCH(bool, library);
        QFETCH(QStringList, expected);
        const SaneTestBackend backend("grey");
        if (!library) qputenv("AREALYX_SANE_LIBRARY", "libsane-that-is-not-installed.so");
        TForm1 form;
        form.State.LangCode = lang;
        ListenForMessages(form);
        // A source that does not exist makes the acquisition fail.
        form.SelectSourceDialog = [](const QList<arealyx::ScanSource>&, const QString&) {
            return std::optional<QString>(QStringLiteral("test:99"));
        };
        if (library) form.mnuSelectClick();
        const QString statusBefore = form.StatusText(0);
        form.mnuScanClick();
        QCOMPARE(messages_, expected);
        QVERIFY(form.Image1->isHidden());
        QCOMPARE(form.StatusText(0), statusBefore);
        QVERIFY(!QFile::exists(scratch_->filePath(QStringLiteral("temp.bmp"))));
    }

    // A scan that fails leaves the picture, the fields, the results and the history alone.
    void failedScanChangesNothing_data()
    {
        QTest::addColumn<bool>("library");
        QTest::newRow("no SANE library") << false;
        QTest::newRow("the source does not open") << true;
    }
    void failedScanChangesNothing()
    {
        QFETCH(bool, library);
        const SaneTestBackend backend("grey");
        if (!library) qputenv("AREALYX_SANE_LIBRARY", "libsane-that-is-not-installed.so");
        TForm1 form;
        ListenForMessages(form);
        form.SelectSourceDialog = [](const QList<arealyx::ScanSource>&, const QString&) {
            return std::optional<QString>(QStringLiteral("test:99"));
        };
        if (library) form.mnuSelectClick();
        LetEditsGo(form);
        InstallForTest(form, DrawingWithFrames({40, 30}, {{5, 5, 20, 10}}), 100);
        const QList<QImage> pictures = GiveHistoryAndResults(form);
        const QStringList before = DescribeWindow(form);
        QVERIFY(!form.Edit1->text().isEmpty());
        form.btnScanClick();
        QCOMPARE(messages_.size(), 2);
        QCOMPARE(messages_[0], QStringLiteral("Error"));
        QCOMPARE(DescribeWindow(form), before);
        QVERIFY(HistoryLeadsThrough(form, pictures));
        QVERIFY(form.isEnabled());
    }

    void selectSourceOffersTheScanners()
    {
        const SaneTestBackend backend("grey");
        TForm1 form;
        ListenForMessages(form);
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
        QCOMPARE(messages_, QStringList());
    }

    // The page passes through a private folder: what the current folder holds or allows does not
    // matter, and nothing of the scan stays behind.
    void scanLeavesTheCurrentFolderAlone_data()
    {
        QTest::addColumn<QString>("current");
        QTest::newRow("a file named temp.bmp") << "file";
        QTest::newRow("a link named temp.bmp") << "link";
        QTest::newRow("a folder that takes no files") << "removed";
    }
    void scanLeavesTheCurrentFolderAlone()
    {
        QFETCH(QString, current);
        const SaneTestBackend backend("grey");
        QDir scratch(scratch_->path());
        QVERIFY(scratch.mkdir(QStringLiteral("tmp")) && scratch.mkdir(QStringLiteral("cwd")));
        qputenv("TMPDIR", scratch.filePath(QStringLiteral("tmp")).toLocal8Bit());
        const QString mine = scratch.filePath(QStringLiteral("mine.bmp"));
        const QString named = scratch.filePath(QStringLiteral("cwd/temp.bmp"));
        QFile file(current == "link" ? mine : named);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("the user's own") == 14);
        file.close();
        if (current == "link") QVERIFY(QFile::link(mine, named));
        QVERIFY(QDir::setCurrent(scratch.filePath(QStringLiteral("cwd"))));
        // Even root cannot create a file in a folder that has been removed.
        if (current == "removed")
            QVERIFY(QDir(scratch.filePath(QStringLiteral("cwd"))).removeRecursively());

        TForm1 form;
        ListenForMessages(form);
        form.btnScanClick();
        QCOMPARE(messages_, QStringList());
        QCOMPARE(form.StatusText(0), QStringLiteral("Image from scaner"));
        if (current != "removed") {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("the user's own"));
        }
        if (current == "link") QCOMPARE(QFileInfo(named).symLinkTarget(), mine);
        QCOMPARE(QDir(scratch.filePath(QStringLiteral("tmp")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    // During a scan the progress window's Cancel works while the main window takes nothing, not
    // even the undo keys; the page waits in a folder only its owner can enter.
    void cancelEndsTheScan_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z);
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y);
    }
    void cancelEndsTheScan()
    {
        QFETCH(int, key);
        const SaneTestBackend backend(kLongScan);
        QDir scratch(scratch_->path());
        QVERIFY(scratch.mkdir(QStringLiteral("tmp")));
        qputenv("TMPDIR", scratch.filePath(QStringLiteral("tmp")).toLocal8Bit());
        TForm1 form;
        ListenForMessages(form);
        LetEditsGo(form);
        InstallForTest(form, DrawingWithFrames({40, 30}, {{5, 5, 20, 10}}), 100);
        // Two edits, one undone: both Undo and Redo have something to do.
        for (const QRgb colour : {qRgb(0, 0, 255), qRgb(255, 0, 0)})
            EditPicture(form, [colour](QImage& pixels) { pixels.setPixel(1, 1, colour); });
        form.mnuUndoClick();
        const QImage edited = form.Document->picture().pixels;
        form.show();

        auto over = std::make_shared<bool>(false);
        bool windowEnabled = true;
        bool progressEnabled = false;
        QFileInfoList folders;
        WhenProgressShows(over, [&](QProgressDialog* progress) {
            windowEnabled = form.isEnabled();
            progressEnabled = progress->isEnabled();
            folders = QDir(scratch.filePath(QStringLiteral("tmp")))
                          .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
            QTest::keyClick(form.Image1, Qt::Key(key), Qt::ControlModifier);
            auto* cancel = progress->findChild<QPushButton*>();
            QVERIFY(cancel != nullptr);
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        form.btnScanClick();
        *over = true;

        QVERIFY(!windowEnabled);
        QVERIFY(progressEnabled);
        QCOMPARE(folders.size(), 1);
        QVERIFY(folders[0].isDir());
        QCOMPARE(folders[0].permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                      QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        QCOMPARE(messages_, QStringList({"Error", "Error scan."}));
        QCOMPARE(form.Document->picture().pixels, edited);
        QVERIFY(form.Document->history().CanUndo() && form.Document->history().CanRedo());
        QVERIFY(form.isEnabled());
        QVERIFY(form.isVisible());
    }

    // Closing the window during a scan ends the scan and closes the program: the window and the
    // progress go at once, no window is left, and nothing is written into it afterwards. Edited
    // before the scan, the picture is not asked about again.
    void closeDuringTheScanClosesCleanly_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::newRow("a long page read a few bytes at a time") << kLongScan;
        // Read to its end, this page would take the backend most of an hour.
        QTest::newRow("a slow page") << QStringList{
            "number_of_devices 1", "mode Color", "depth 16",        "resolution 1200.0",
            "br_x 200.0",          "br_y 200.0", "read-delay true", "read-delay-duration 200000"};
    }
    void closeDuringTheScanClosesCleanly()
    {
        QFETCH(QStringList, settings);
        const SaneTestBackend backend(settings);
        TForm1 form;
        ListenForMessages(form);
        int asked = 0;
        form.AskSaveChanges = [&asked](const QString&, const QString&) {
            ++asked;
            return TForm1::SaveChangesAnswer::DontSave;
        };
        form.show();
        InstallForTest(form, DrawingWithFrames({40, 30}, {{5, 5, 20, 10}}), 100);
        EditPicture(form, [](QImage& pixels) { pixels.setPixel(1, 1, qRgb(0, 0, 255)); });
        auto over = std::make_shared<bool>(false);
        bool acted = false;
        bool goneAtOnce = false;
        WhenProgressShows(over, [&](QProgressDialog* progress) {
            acted = true;
            form.close();
            goneAtOnce = !form.isVisible() && !progress->isVisible();
        });
        form.btnScanClick();
        *over = true;
        QVERIFY(acted);
        QVERIFY(goneAtOnce);
        QCOMPARE(asked, 1); // when the scan began
        // No window of the program is left up, so the program ends with its event loop.
        for (const QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        QVERIFY(!form.isVisible());
        QCOMPARE(messages_, QStringList());
        QCOMPARE(form.StatusText(0), QStringLiteral("test.bmp"));
        // The close saved the settings, as every close does.
        QVERIFY(QFile::exists(scratch_->configSettingsPath()));
    }

    // The same close with the program's event loop running: the loop ends, as after any close of
    // the window, instead of the program staying up without a window. (The minute is only a
    // guard against a loop that never ends.)
    void closeDuringTheScanEndsTheProgram()
    {
        const SaneTestBackend backend(QStringList{"number_of_devices 1", "mode Color", "depth 16",
                                                  "resolution 1200.0", "br_x 200.0", "br_y 200.0",
                                                  "read-delay true", "read-delay-duration 200000"});
        TForm1 form;
        ListenForMessages(form);
        form.show();
        auto over = std::make_shared<bool>(false);
        WhenProgressShows(over, [&](QProgressDialog*) { form.close(); });
        QTimer::singleShot(0, &form, [&form] { form.btnScanClick(); });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        guard.start(60000);
        const int ended = QApplication::exec();
        *over = true;
        QCOMPARE(ended, 0);
        QVERIFY(!form.isVisible());
        QCOMPARE(messages_, QStringList());
    }

    // A page larger than the largest picture is refused before the scan with its size and the
    // largest resolution that fits; a failing backend's reason follows "Error scan.".
    void failureSaysWhy_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("message");
        const QStringList square = {
            "number_of_devices 1", "mode Gray",  "depth 8",   "resolution_max 4800.0",
            "resolution 2400.0",   "br_x 200.0", "br_y 200.0"};
        QTest::newRow("too large") << "eng" << square
                                   << "Error scan.\nAt 2400 dpi the page would be 18897 × 18897 "
                                      "pixels, more than the 268 million pixels Arealyx can hold. "
                                      "Scan at 2080 dpi or less, or scan a smaller area.";
        QTest::newRow("too large, German")
            << "ger" << square
            << "Fehler Scannen.\nBei 2400 dpi hätte die Seite 18897 × 18897 Pixel, mehr als die "
               "268 "
               "Millionen Pixel, die Arealyx aufnehmen kann. Scannen Sie mit höchstens 2080 dpi "
               "oder einen kleineren Bereich.";
        QTest::newRow("too large at any resolution offered")
            << "eng" << (square + QStringList{"resolution_min 2200.0"})
            << "Error scan.\nAt 2400 dpi the page would be 18897 × 18897 pixels, more than the "
               "268 million pixels Arealyx can hold. Scan a smaller area.";
        QTest::newRow("no scanner, Ukrainian")
            << "ukr" << QStringList() << "Помилка сканування.\nСканер не знайдено.";
    }
    void failureSaysWhy()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, settings);
        QFETCH(QString, message);
#ifdef AREALYX_SANE_STAYS_LOADED
        if (settings.isEmpty()) QSKIP("libsane stays loaded in this build: it keeps its backends");
#endif
        // No settings: a configuration without any backend.
        const SaneTestBackend backend =
            settings.isEmpty() ? SaneTestBackend("none") : SaneTestBackend(settings);
        TForm1 form;
        form.State.LangCode = lang;
        ListenForMessages(form);
        InstallForTest(form, DrawingWithFrames({40, 30}, {{5, 5, 20, 10}}), 100);
        const QStringList before = DescribeWindow(form);
        form.btnScanClick();
        QCOMPARE(messages_.size(), 2);
        QCOMPARE(messages_[1], message);
        QCOMPARE(DescribeWindow(form), before);
        QVERIFY(form.isEnabled());
    }
};

QTEST_MAIN(ScanUiTest)
#include "scan_ui_test.moc"
