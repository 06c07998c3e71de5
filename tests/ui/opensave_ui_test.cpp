/*
 * Drives a TForm1 window through opening and saving pictures, then checks the window, its Document
 * and the files on disk. The form asks its questions through replaceable functions such as
 * OpenDialog1, SavePictureDialog1, AskQuestion and ShowMessage. Most tests swap these for lambdas
 * that answer at once, so a click runs from choice to file without stopping. Two tests keep the
 * real save dialog and hand WhenModal their answer before the click, because the click does not
 * return until the dialog closes. Failure tests describe the window beforehand and expect the same
 * description afterwards.
 */
#include "UiFixtures.h"
#include "core/AtomicFile.h"
#include "core/FileNames.h"
#include "core/UserError.h"
#include "core/image/BmpFile.h"
#include "tools/PictureView.h"
#include "tools/RsRuler.h"
#include "ui/ScratchDirectory.h"
#include "ui/WhenModal.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <cstdio>
#include <memory>

// Qt Test runs each _data function once, before init() of its first row, then runs init(), the
// test and cleanup() for each row. Every test builds its own TForm1, so no window state passes
// from one to another; only files in dir_ do.
class OpenSaveUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;
    // Lives as long as the test object, so _data functions can write to it while scratch_ is still
    // empty. Its files stay from test to test, so a test that needs a name to be unused takes a
    // folder of its own.
    QTemporaryDir dir_;

    // Writes a 50 x 40 picture with one frame into dir_, with the same dpi both ways. Rows of one
    // test call it with the same name again, which puts the file back to its starting content.
    QString Fixture(const QString& name, int dpi)
    {
        const QString path = dir_.filePath(name);
        arealyx::SavePictureFile(DrawingWithFrames({50, 40}, {QRect(5, 5, 20, 20)}), path, dpi,
                                 dpi);
        return path;
    }

    // A file that cannot be opened reads as empty, just like an empty file. Callers compare with
    // content that is not empty, so a missing file still fails the check.
    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The lambda copies the path and the index, so a temporary path may be passed. The answer
    // stays in place for every later open until Answer is called again.
    static void Answer(TForm1& form, const QString& path, int filterIndex = 0)
    {
        form.OpenDialog1 = [=] { return TForm1::FileChoice{path, filterIndex}; };
    }

private slots:
    // A new folder for each row, dropped again in cleanup(), which Qt Test also calls after a
    // failed check.
    void init() { scratch_ = std::make_unique<ScratchDirectory>(); }
    void cleanup() { scratch_.reset(); }

    void openInstallsThePicture()
    {
        TForm1 form;
        form.RsRuler1->SetScreenPixelsPerInch(96);
        form.State.AutoPosterize = 0;
        Answer(form, Fixture(QStringLiteral("plan.BMP"), 300));
        // Clicked before the open, so the zoom of 100 % and the checked hand button below are
        // results of opening and not just what a new window shows.
        form.btnZoomClick();
        form.btnOpenClick();
        QCOMPARE(form.SpinEdit1->value(), 300);
        QCOMPARE(form.SpinEdit2->value(), 300);
        QCOMPARE(form.Document->FileDpiX(), 300);
        QCOMPARE(form.State.ZoomPercent, 100);
        QCOMPARE(form.Document->picture().width(), 50);
        QCOMPARE(form.Document->picture().height(), 40);
        QCOMPARE(form.RsRuler1->Scale(), 312.5); // 300 dpi at 100 % on a 96 ppi screen
        QVERIFY(!form.Image1->isHidden());
        QCOMPARE(form.Image1->size(), QSize(50, 40));
        QCOMPARE(form.StatusText(0), QStringLiteral("plan.BMP"));
        QCOMPARE(form.StatusText(4), form.btnZoom->toolTip() + QStringLiteral("=100%"));
        QVERIFY(form.btnCalc->isEnabled() && form.btnSave->isEnabled() &&
                form.mnuSave->isEnabled());
        QVERIFY(!form.mnuUndo->isEnabled() && !form.mnuRedo->isEnabled());
        QVERIFY(form.btnHand->isChecked());
        // The opened picture itself is the one snapshot in the history, which is why there is
        // nothing to undo or redo yet.
        QCOMPARE(form.Document->history().SnapshotCount(), 1);
    }

    // AutoPosterize keeps the value a new form has, which must be on for this test. The fill (100,
    // 150, 30) is then expected as (128, 128, 0). Undo stays disabled, because the reduction
    // belongs to the opening and is not an edit that could be taken back.
    void autoPosterizeOnOpen()
    {
        TForm1 form;
        const QString path = dir_.filePath(QStringLiteral("grey.bmp"));
        arealyx::Picture grey = DrawingWithFrames({20, 20}, {});
        grey.pixels.fill(qRgb(100, 150, 30));
        arealyx::SavePictureFile(grey, path, 96, 96);
        Answer(form, path);
        form.btnOpenClick();
        // The mask drops the alpha byte, so only red, green and blue are compared.
        QCOMPARE(form.Document->picture().pixels.pixel(3, 3) & 0xFFFFFF,
                 qRgb(128, 128, 0) & 0xFFFFFF);
        QVERIFY(!form.mnuUndo->isEnabled());
    }

    void failedOpenChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::newRow("garbage jpg") << QByteArray(300, 'x') << "bad.jpg";
        QTest::newRow("short bmp") << QByteArray("BM12") << "short.bmp";
        QTest::newRow("other extension") << QByteArray(100, 0) << "photo.png";
        // Whole headers, then the pixels end halfway.
        for (const char* name : {"cut.bmp", "cut.png"}) {
            // Fixture leaves the whole file in dir_ under this name. The test later opens the same
            // name for writing, which truncates it, and puts only the first half there.
            const QByteArray whole = ReadAll(Fixture(QString::fromLatin1(name), 300));
            QTest::newRow(name) << whole.left(whole.size() / 2) << name;
        }
    }
    // Opens a good file, gives the window a history and results, then tries a bad file. Everything
    // seen before the bad file must still be there afterwards.
    void failedOpenChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        TForm1 form;
        Answer(form, Fixture(QStringLiteral("good.bmp"), 150));
        form.btnOpenClick();
        const QList<QImage> pictures = GiveHistoryAndResults(form);
        const QStringList before = DescribeWindow(form);
        // Without a result in Edit1 the comparison at the end could not show that a failed open
        // had cleared it.
        QVERIFY(!form.Edit1->text().isEmpty());
        QFile bad(dir_.filePath(name));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(bytes);
        // Closing flushes the bytes to disk before the form reads the file.
        bad.close();
        Answer(form, bad.fileName());
        QStringList messages;
        form.ShowMessage = [&](const QString& t, const QString& m) { messages << t << m; };
        // The edits are let go when asked; the failed open still changes nothing.
        form.AskSaveChanges = [](const QString&, const QString&) {
            return TForm1::SaveChangesAnswer::DontSave;
        };
        // Through a real click: the failure is reported by the command, not thrown through Qt.
        QTest::mouseClick(form.btnOpen, Qt::LeftButton);
        // Each message adds a title and a text, so two entries mean exactly one message was shown.
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0], QStringLiteral("Error"));
        QVERIFY(!messages[1].isEmpty());
        // The field holds 222 while the file said 150, so a failed open that set the fields again
        // from the resolution of a file would show up here.
        QCOMPARE(form.SpinEdit1->value(), 222);
        QCOMPARE(form.SpinEdit2->value(), 150);
        QCOMPARE(form.Document->FileDpiX(), 150);
        QCOMPARE(form.StatusText(0), QStringLiteral("good.bmp"));
        QCOMPARE(DescribeWindow(form), before);
        QVERIFY(HistoryLeadsThrough(form, pictures));
    }

    // A save that fails at any step says why, keeps the file it was to replace and leaves the
    // window as it was.
    void failedSaveChangesNothing_data()
    {
        // An index into the calls of the fault hook during one save: 0 is the first call, 4 the
        // fifth.
        QTest::addColumn<int>("failing"); // the step that fails, counted from 0
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("creating, no permission") << 0 << EACCES << "Permission denied";
        QTest::newRow("writing, disk full") << 1 << ENOSPC << "No space left on device";
        QTest::newRow("renaming, folder removed") << 4 << ENOENT << "No such file or directory";
    }
    // Makes one chosen step of the file write fail, with a file already under the target name, and
    // checks that file, the folder, the message and the window.
    void failedSaveChangesNothing()
    {
        QFETCH(int, failing);
        QFETCH(int, error);
        QFETCH(QString, reason);
        TForm1 form;
        Answer(form, Fixture(QStringLiteral("good.bmp"), 150));
        form.btnOpenClick();
        const QList<QImage> pictures = GiveHistoryAndResults(form);
        const QStringList before = DescribeWindow(form);
        const QString target = dir_.filePath(QStringLiteral("kept.png"));
        QFile old(target);
        // Rewritten for every row, since dir_ is shared between them. write() returns the number
        // of bytes, and the text has 19.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the user's own file") == 19);
        old.close();
        form.SavePictureDialog1 = [=] { return TForm1::FileChoice{target, 2}; };
        // Yes to replacing kept.png; a No would end the attempt before any write step could fail.
        form.AskQuestion = [](const QString&, const QString&) { return true; };
        QStringList messages;
        form.ShowMessage = [&](const QString& t, const QString& m) { messages << t << m; };
        // Counts the hook's calls and must outlive the save, as the lambda holds it by reference.
        // With failing = 1 the first call returns 0, meaning no fault, the second returns ENOSPC,
        // and any later call returns 0 again.
        int step = 0;
        arealyx::SetAtomicWriteFault([&step, failing, error](arealyx::AtomicWriteStep) {
            return step++ == failing ? error : 0;
        });
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        // The hook is set through a free function, not on the form, so it would outlast this test
        // with a reference to the dead local step. It is removed before the checks because a
        // failed QCOMPARE returns at once.
        arealyx::SetAtomicWriteFault({});
        QCOMPARE(messages,
                 QStringList({"Error", "Cannot write \u201Ckept.png\u201D: " + reason + '.'}));
        QCOMPARE(ReadAll(target), QByteArray("the user's own file"));
        // The wildcards and the Hidden filter also catch a leftover temporary file whose name
        // contains kept.png; only the target itself may remain.
        QCOMPARE(
            QDir(dir_.path()).entryList({QStringLiteral("*kept.png*")}, QDir::Files | QDir::Hidden),
            QStringList{"kept.png"});
        QVERIFY(form.btnSave->isEnabled());
        QCOMPARE(DescribeWindow(form), before);
        QVERIFY(HistoryLeadsThrough(form, pictures));
    }

    // Saves a 300 dpi picture as JPEG and opens it again, then saves that one as BMP. The
    // resolution must survive both formats, although the slider had moved the fields to 120.
    void saveWritesTheFileResolution()
    {
        TForm1 form;
        form.State.AutoPosterize = 0;
        Answer(form, Fixture(QStringLiteral("scan.bmp"), 300));
        form.btnOpenClick();
        form.TrackBar1->setValue(120); // calibration changes the fields, not what is saved
        const QString target = dir_.filePath(QStringLiteral("plan"));
        form.SavePictureDialog1 = [=] { return TForm1::FileChoice{target, 0}; };
        form.btnSaveClick();
        // The JPEG entry appends its extension to a name without one.
        QVERIFY(QFile::exists(target + QStringLiteral(".jpg")));
        Answer(form, target + QStringLiteral(".jpg"));
        form.btnOpenClick();
        QCOMPARE(form.SpinEdit1->value(), 300);

        const QString again = dir_.filePath(QStringLiteral("again"));
        form.SavePictureDialog1 = [=] { return TForm1::FileChoice{again, 1}; };
        form.btnSaveClick();
        // A BMP header stores pixels per metre: 300 dpi becomes 11811, which is 299.9994 dpi when
        // converted back and must still read as 300.
        QCOMPARE(arealyx::ReadBmpResolution(dir_.filePath("again.bmp")).dpiX, 300);
    }

    void saveAsksAboutTheNameItWrites_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("asked");
        QTest::newRow("extension added") << "plan.jpg"
                                         << "plan" << 0 << "plan.jpg" << true;
        // The extension typed decides the format, whatever the entry.
        QTest::newRow("other entry's extension") << "plan.jpg"
                                                 << "plan.jpg" << 1 << "plan.jpg" << true;
        QTest::newRow("PNG entry") << "plan.png"
                                   << "plan" << 2 << "plan.png" << true;
        QTest::newRow("PNG entry after a JPEG name") << "plan.jpg"
                                                     << "plan.jpg" << 2 << "plan.jpg" << true;
        // The PNG entry adds its extension to plan.tif, so plan.tif.png is written. That name is
        // free, so nothing is asked, even though plan.tif exists.
        QTest::newRow("a name the program does not write")
            << "plan.tif"
            << "plan.tif" << 2 << "plan.tif.png" << false;
    }
    // Saves twice: first with No as the answer to the question, then with Yes. The question must
    // be about the name finally written, not the name typed.
    void saveAsksAboutTheNameItWrites()
    {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QFETCH(bool, asked);
        // A folder for each row, because dir_ can already hold a plan.jpg from another test, and
        // the last row needs plan.tif.png to be absent.
        QTemporaryDir dir;
        const QByteArray kept("the user's own file");
        QFile old(dir.filePath(existing));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(kept);
        old.close();

        TForm1 form;
        InstallForTest(form, DrawingWithFrames({30, 20}, {QRect(2, 2, 9, 9)}), 300);
        QStringList questions;
        // The lambda reads this by reference, so changing it later turns the answer from No to Yes
        // without installing a new function.
        bool answer = false;
        form.AskQuestion = [&](const QString& title, const QString& text) {
            questions << title << text;
            return answer;
        };
        // No goes back to the dialog; the second time the user cancels.
        int dialogs = 0;
        form.SavePictureDialog1 = [&]() -> std::optional<TForm1::FileChoice> {
            if (++dialogs > 1) return std::nullopt;
            return TForm1::FileChoice{dir.filePath(typed), filter};
        };
        form.btnSaveClick();
        if (asked) {
            QCOMPARE(questions,
                     QStringList({"Save image", written + " already exists.\nDo you want to "
                                                          "replace it?"}));
            // One dialog for the typed name and another after the No, which is cancelled. A save
            // that gave up after the No would count only 1.
            QCOMPARE(dialogs, 2);
            QFile file(dir.filePath(existing));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), kept);
        } else {
            QCOMPARE(questions, QStringList());
        }

        // Yes replaces the file, which then holds the picture.
        answer = true;
        // Starts the count again, so the next dialog gives the typed name instead of cancelling.
        dialogs = 0;
        questions.clear();
        form.btnSaveClick();
        // Evaluated after the second save, when the written file exists, so the right side is
        // false in every row and a question is expected. In the row not asked before, the first
        // save created plan.tif.png and the second one now finds it.
        QCOMPARE(questions.isEmpty(), !asked && !QFile::exists(dir.filePath(written)));
        QCOMPARE(arealyx::OpenPictureFile(dir.filePath(written)).picture.pixels.size(),
                 QSize(30, 20));
        if (!asked) {
            QFile file(dir.filePath(existing));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), kept);
        }
    }

    // SavePictureDialog1 is left alone here, so a real QFileDialog comes up. The file must be
    // replaced after one question from the save, with none from the dialog.
    void realSaveDialogLeavesTheQuestionToTheSave()
    {
        QTemporaryDir dir;
        TForm1 form;
        InstallForTest(form, DrawingWithFrames({30, 20}, {}), 300);
        // At 10 x 10 this file differs in size from the 30 x 20 picture in the window, so the size
        // read at the end tells whether it was replaced.
        arealyx::SavePictureFile(DrawingWithFrames({10, 10}, {}),
                                 dir.filePath(QStringLiteral("plan.bmp")), 0, 0);
        QStringList questions;
        form.AskQuestion = [&](const QString&, const QString& text) {
            questions << text;
            return true;
        };
        // Starts as true, so the test also fails if no file dialog ever appears.
        bool confirmsItself = true;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // Any other modal window is closed, so the click can return and the checks can fail
            // instead of the test hanging.
            if (dialog == nullptr) {
                modal->close();
                return;
            }
            confirmsItself = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            // A dialog that confirms by itself would open a second modal box on accept, and
            // nothing here would answer it.
            if (confirmsItself) return dialog->reject();
            dialog->selectFile(dir.filePath(QStringLiteral("plan")));
            // The dialog's own accept, which would ask before replacing unless told not to.
            static_cast<QDialog*>(dialog)->accept();
        });
        form.btnSaveClick();
        QVERIFY(!confirmsItself);
        // The picture shown came from a BMP: its entry is offered and adds its extension.
        QCOMPARE(questions, QStringList({"plan.bmp already exists.\nDo you want to replace it?"}));
        QCOMPARE(arealyx::OpenPictureFile(dir.filePath(QStringLiteral("plan.bmp")))
                     .picture.pixels.size(),
                 QSize(30, 20));
    }

    // The real save dialog offers the picture shown, its own name and its format's entry, also
    // after another format was saved; the extension typed decides what is written, and a name
    // without one gets the entry's.
    void saveOffersThePictureShown_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed"); // empty: the offered name as it stands
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("magic"); // how the written file starts
        const QString png = QStringLiteral("PNG Image File (*.png)");
        const QString bmp = QStringLiteral("Bitmaps (*.bmp)");
        const QString jpeg = QStringLiteral("JPEG Image File (*.jpg)");
        QTest::newRow("a PNG, typed .png") << "leaves.png" << png << "leaves_filled.png"
                                           << "leaves_filled.png" << QByteArray("\x89PNG");
        QTest::newRow("a PNG, typed bare") << "leaves.png" << png << "leaves_filled"
                                           << "leaves_filled.png" << QByteArray("\x89PNG");
        QTest::newRow("a PNG, as offered") << "leaves.png" << png << ""
                                           << "leaves.png" << QByteArray("\x89PNG");
        QTest::newRow("a BMP, typed .png") << "plan.bmp" << bmp << "plan.png"
                                           << "plan.png" << QByteArray("\x89PNG");
        QTest::newRow("a BMP, typed bare") << "plan.bmp" << bmp << "plan2"
                                           << "plan2.bmp" << QByteArray("BM");
        // The extension is typed in capitals: it must still choose the BMP format, and the written
        // name keeps its capitals.
        QTest::newRow("a JPEG, typed .BMP") << "photo.jpg" << jpeg << "photo.BMP"
                                            << "photo.BMP" << QByteArray("BM");
        QTest::newRow("a JPEG, as offered") << "photo.jpg" << jpeg << ""
                                            << "photo.jpg" << QByteArray("\xFF\xD8");
    }
    // Saves another picture as JPEG, opens the row's file, then saves through the real dialog and
    // compares what it offered with what was written.
    void saveOffersThePictureShown()
    {
        QFETCH(QString, opened);
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, magic);
        const QString dir = scratch_->path();
        const QString original = QDir(dir).filePath(opened);
        arealyx::SavePictureFile(DrawingWithFrames({30, 20}, {QRect(2, 2, 9, 9)}), original, 300,
                                 300);
        TForm1 form;
        form.State.AutoPosterize = 0;
        // The rows that keep the offered name write over the opened file, and that replacement
        // needs a Yes.
        form.AskQuestion = [](const QString&, const QString&) { return true; };
        // Something else saved first, in another format: the dialog must not offer it again.
        InstallForTest(form, DrawingWithFrames({30, 20}, {}), 300);
        // Keeps the form's own dialog function, so it can be put back after the first save, which
        // uses a fixed answer.
        const auto realDialog = form.SavePictureDialog1;
        form.SavePictureDialog1 = [&] {
            return std::optional<TForm1::FileChoice>({QDir(dir).filePath("other.jpg"), 0});
        };
        form.btnSaveClick();
        QVERIFY(QFile::exists(QDir(dir).filePath("other.jpg")));
        form.SavePictureDialog1 = realDialog;
        Answer(form, original);
        form.btnOpenClick();
        QCOMPARE(form.Document->Path(), original);

        QString offered;
        QString offeredFilter;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                modal->close();
                return;
            }
            // Read before selectFile changes the selection. value(0) gives an empty string when
            // nothing is selected, where an index would be out of range.
            offered = dialog->selectedFiles().value(0);
            offeredFilter = dialog->selectedNameFilter();
            if (!typed.isEmpty()) dialog->selectFile(QDir(dir).filePath(typed));
            // QFileDialog overrides accept() as protected; calling it through QDialog, where it is
            // public, still runs the override.
            static_cast<QDialog*>(dialog)->accept();
        });
        form.btnSaveClick();
        QCOMPARE(offered, original);
        QCOMPARE(offeredFilter, filter);
        QVERIFY(ReadAll(QDir(dir).filePath(written)).startsWith(magic));
        // After a save the document belongs to the file just written, no longer to the one opened.
        QCOMPARE(form.Document->Path(), QDir(dir).filePath(written));
        // Catches an extension added to a name that already has one, such as photo.BMP.jpg.
        QVERIFY(!QFile::exists(QDir(dir).filePath(written + ".jpg")));
        QVERIFY(!QFile::exists(QDir(dir).filePath(written + ".png")));
    }

    // The expected scale is dpi / 96 x zoom: 300 / 96 x 100 = 312.5, and 300 / 96 x 120 = 375.
    // With zoom 0 that would give 0, so the rulers must keep their 100 instead.
    void trackBar_data()
    {
        QTest::addColumn<int>("zoom"); // percent
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("scale"); // on a 96 ppi screen
        QTest::newRow("zoom 100") << 100 << 300 << 312.5;
        QTest::newRow("zoom 120") << 120 << 300 << 375.0;
        QTest::newRow("no picture yet: the design scale stays") << 0 << 300 << 100.0;
    }
    void trackBar()
    {
        QFETCH(int, zoom);
        QFETCH(int, position);
        QFETCH(double, scale);
        TForm1 form;
        form.RsRuler1->SetScreenPixelsPerInch(96);
        form.RsRuler2->SetScreenPixelsPerInch(96);
        // Set directly, so the rows need no opened picture to get their zoom.
        form.State.ZoomPercent = zoom;
        form.TrackBar1->setValue(position);
        QCOMPARE(form.SpinEdit1->value(), position);
        QCOMPARE(form.SpinEdit2->value(), position);
        QCOMPARE(form.TrackBar1->toolTip(), QString::number(position));
        QCOMPARE(form.PctBtn->text(), QString::number(position));
        QCOMPARE(form.RsRuler1->Scale(), scale);
        QCOMPARE(form.RsRuler2->Scale(), scale);
        QTest::mouseClick(form.PctBtn, Qt::LeftButton);
        QCOMPARE(form.TrackBar1->value(), 100);
        QCOMPARE(form.SpinEdit1->value(), 100);
        // Already at 100: the button changes nothing.
        form.SpinEdit1->setValue(200);
        // A QSlider set to the value it already has sends no valueChanged, so nothing overwrites
        // the 200 in the field.
        QTest::mouseClick(form.PctBtn, Qt::LeftButton);
        QCOMPARE(form.SpinEdit1->value(), 200);
    }

    // The dialogs show a name that is not UTF-8 with U+FFFD: Open opens the file behind it, and
    // Save over that name replaces the same file, under its own bytes.
    void nameNotUtf8ThroughTheDialogs()
    {
        QTemporaryDir dir;
        // 0xE9 begins a three-byte sequence in UTF-8, and the full stop after it cannot continue
        // one, so this name is not valid UTF-8.
        const QByteArray bytesName = QFile::encodeName(dir.path()) + "/caf\xE9.png";
        const QString plain = dir.filePath(QStringLiteral("plain.png"));
        arealyx::SavePictureFile(DrawingWithFrames({50, 40}, {QRect(5, 5, 20, 20)}), plain, 300,
                                 300);
        // Written under a plain name first and then renamed with the C call, which takes the raw
        // bytes, because a QString cannot carry the lone byte through Qt's encoding.
        QCOMPARE(::rename(QFile::encodeName(plain).constData(), bytesName.constData()), 0);
        // Encoded back to bytes, U+FFFD becomes EF BF BD, which names a different file. That file
        // must not exist after the save.
        const QString shown = dir.filePath(QString::fromUtf8("caf\uFFFD.png"));

        TForm1 form;
        form.State.AutoPosterize = 0;
        QStringList messages;
        form.ShowMessage = [&](const QString&, const QString& m) { messages << m; };
        QStringList questions;
        form.AskQuestion = [&](const QString&, const QString& q) {
            questions << q;
            return true;
        };
        Answer(form, shown);
        form.btnOpenClick();
        QCOMPARE(messages, QStringList());
        QCOMPARE(form.Document->FileDpiX(), 300);

        // The same picture as if its file had said 150 dpi: Save writes the file's own value.
        arealyx::PictureOrigin origin = form.Document->Origin();
        // The file on disk still says 300, so reading 150 from it at the end proves that the save
        // rewrote this very file.
        origin.resolution.fileDpiX = origin.resolution.fileDpiY = 150;
        form.Document->Install(form.Document->picture(), origin);
        form.SavePictureDialog1 = [=] { return TForm1::FileChoice{shown, 2}; };
        form.btnSaveClick();
        QCOMPARE(messages, QStringList());
        QCOMPARE(questions.size(), 1); // the file is there, so its replacement is asked
        QVERIFY(!QFile::exists(shown));
        QCOMPARE(arealyx::OpenPictureFile(
                     arealyx::OpenableFileName(arealyx::FileNameFromBytes(bytesName)))
                     .resolution.dpiX,
                 150);
        // Removed by its bytes, which QTemporaryDir cannot do; nothing else is left.
        QCOMPARE(::unlink(bytesName.constData()), 0);
        // Hidden entries count as well, so a leftover temporary file would be noticed; the dot
        // entries must be left out, or no folder would be empty.
        QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
};

// Supplies main() with the application object that widgets need and runs the test slots. The class
// with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(OpenSaveUiTest)
#include "opensave_ui_test.moc"
