#include "UiFixtures.h"
#include "core/file/OpenFile.h"
#include "core/image/PictureFile.h"
#include "core/job/MeasureJob.h"
#include "core/measure/Figures.h"
#include "measure/TFindForm.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"
#include "ui/WhenModal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Three dark squares on white paper, one of them with a hole.
arealyx::Picture Squares()
{
    arealyx::Picture picture = DrawingWithFrames({200, 120}, {});
    QPainter painter(&picture.pixels);
    painter.fillRect(QRect(10, 10, 40, 40), Qt::black);
    painter.fillRect(QRect(70, 10, 40, 40), Qt::black);
    painter.fillRect(QRect(80, 20, 10, 10), Qt::white); // a hole
    painter.fillRect(QRect(130, 60, 50, 30), Qt::black);
    painter.end();
    return picture;
}

// Squares with holes under the dust size (1 mm² is 100 pixels at 254 dpi) and one over it,
// and three specks under it; dark on white, or light on black.
arealyx::Picture SquaresWithPinholes(bool light)
{
    arealyx::Picture picture = DrawingWithFrames({200, 120}, {});
    const QColor ground = light ? Qt::black : Qt::white;
    const QColor object = light ? Qt::white : Qt::black;
    picture.pixels.fill(ground);
    QPainter painter(&picture.pixels);
    painter.fillRect(QRect(10, 10, 40, 40), object);
    painter.fillRect(QRect(25, 25, 3, 3), ground);
    painter.fillRect(QRect(70, 10, 40, 40), object);
    painter.fillRect(QRect(85, 20, 6, 6), ground);
    painter.fillRect(QRect(130, 50, 50, 50), object);
    painter.fillRect(QRect(145, 65, 14, 14), ground);
    for (int i = 0; i < 3; ++i)
        painter.fillRect(QRect(20 + 30 * i, 90, 2, 2), object);
    painter.end();
    return picture;
}

// Two disks whose rims overlap by 4 pixels, antialiased, in `ink` on white paper.
arealyx::Picture TouchingDisks(QColor ink)
{
    arealyx::Picture picture = DrawingWithFrames({200, 120}, {});
    QPainter painter(&picture.pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QPointF(60, 60), 40, 40);
    painter.drawEllipse(QPointF(136, 60), 40, 40);
    painter.end();
    return picture;
}

// An A4 page at 600 dpi of disks touching in pairs.
arealyx::Picture DisksPage()
{
    arealyx::Picture picture = DrawingWithFrames({4960, 7016}, {});
    picture.pixels.fill(Qt::white);
    QPainter painter(&picture.pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 60; y + 60 < picture.pixels.height(); y += 120)
        for (int x = 60; x + 150 < picture.pixels.width(); x += 240) {
            painter.drawEllipse(QPointF(x, y), 48, 48);
            painter.drawEllipse(QPointF(x + 90, y), 48, 48);
        }
    painter.end();
    return picture;
}

int CountColour(const QImage& pixels, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            count += (pixels.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

} // namespace

// Tools > Find figures in the window: the dialog, its preview and its one undo step.
class FindUiTest : public QObject {
    Q_OBJECT
    // The window reads its fill colour and units from the settings file: never the user's own.
    std::unique_ptr<ScratchDirectory> scratch_;

private slots:
    void init() { scratch_ = std::make_unique<ScratchDirectory>(); }
    void cleanup() { scratch_.reset(); }

    // While the dialog is open the view tints what would be painted and the pixels stay; OK
    // paints every figure as one undo step and measures them; Cancel changes nothing.
    void okPaintsOneStepCancelNothing_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void okPaintsOneStepCancelNothing()
    {
        QFETCH(bool, ok);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, Squares(), 254); // 100 pixels to the centimetre
        const QImage before = form.Document->picture().pixels.copy();
        QVERIFY(form.mnuFind->isEnabled());
        bool tinted = false;
        bool pixelsKept = false;
        bool leftOutHidden = false;
        QString found;
        WhenModal([&](QWidget* dialog) {
            auto* find = qobject_cast<TFindForm*>(dialog);
            if (find == nullptr) return;
            QVERIFY(QTest::qWaitFor([find] { return !find->Finding(); })); // the first find
            tinted = form.Image1->HasTint();
            pixelsKept = form.Document->picture().pixels == before;
            found = find->labFound->text();
            leftOutHidden = find->labLeftOut->isHidden(); // nothing is too small
            (ok ? find->OkButton : find->CancelButton)->click();
        });
        form.mnuFind->trigger();
        QVERIFY(tinted);
        QVERIFY(pixelsKept);
        QVERIFY(leftOutHidden);
        QVERIFY2(found.startsWith(QStringLiteral("3 figures found")), qPrintable(found));
        QVERIFY(!form.Image1->HasTint());
        if (!ok) {
            QCOMPARE(form.Document->picture().pixels, before);
            QCOMPARE(form.Document->history().SnapshotCount(), 1);
            QCOMPARE(form.Edit1->text(), QString());
            return;
        }
        // 1600 + 1600 - 100 + 1500 pixels of the fill colour: the hole stays a hole.
        QCOMPARE(CountColour(form.Document->picture().pixels, qRgb(0, 255, 0)), 4600);
        QCOMPARE(form.Document->history().SnapshotCount(), 2);
        QVERIFY(form.mnuUndo->isEnabled());
        QCOMPARE(form.Edit1->text(), QStringLiteral("0.46"));
        form.mnuUndoClick();
        QCOMPARE(form.Document->picture().pixels, before);
    }

    // Separate touching objects: ticked, the count and the tint follow at once; OK paints two
    // figures apart in the pixels (their dividing line is not the fill colour, even on objects
    // painted in it already) as one undo step; Cancel changes nothing.
    void touchingObjectsApart_data()
    {
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<bool>("ok");
        QTest::newRow("dark disks, OK") << QColor(30, 30, 30) << true;
        QTest::newRow("disks in the fill colour, OK") << QColor(0, 255, 0) << true;
        QTest::newRow("dark disks, Cancel") << QColor(30, 30, 30) << false;
    }
    void touchingObjectsApart()
    {
        QFETCH(QColor, ink);
        QFETCH(bool, ok);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, TouchingDisks(ink), 254);
        const QImage before = form.Document->picture().pixels.copy();
        QString whole, apart;
        bool tinted = false, pixelsKept = false;
        WhenModal([&](QWidget* dialog) {
            auto* find = qobject_cast<TFindForm*>(dialog);
            if (find == nullptr) return;
            QVERIFY(QTest::qWaitFor([find] { return !find->Finding(); })); // the first find
            whole = find->labFound->text();
            QTest::mouseClick(find->cbSplit, Qt::LeftButton, {},
                              QPoint(8, find->cbSplit->height() / 2));
            QVERIFY(QTest::qWaitFor([find] { return !find->Finding(); })); // the find runs
            apart = find->labFound->text();
            tinted = form.Image1->HasTint();
            pixelsKept = form.Document->picture().pixels == before;
            (ok ? find->OkButton : find->CancelButton)->click();
        });
        form.mnuFind->trigger();
        QVERIFY2(whole.startsWith(QStringLiteral("1 figure found")), qPrintable(whole));
        QVERIFY2(apart.startsWith(QStringLiteral("2 figures found")), qPrintable(apart));
        QVERIFY(tinted);
        QVERIFY(pixelsKept);
        QVERIFY(!form.Image1->HasTint());
        if (!ok) {
            QCOMPARE(form.Document->picture().pixels, before);
            QCOMPARE(form.Document->history().SnapshotCount(), 1);
            return;
        }
        const arealyx::FigureAnalysis painted =
            arealyx::AnalyzeFigures(form.Document->picture().pixels, arealyx::kLime, 254, 254);
        QCOMPARE(int(painted.Figures.size()), 2);
        QCOMPARE(form.Document->history().SnapshotCount(), 2);
        form.mnuUndoClick();
        QCOMPARE(form.Document->picture().pixels, before);
    }

    // The window and the command line find the same figures in the same picture with the same
    // answers: holes under the dust size are filled by both, a larger hole stays in both.
    void sameFiguresAsTheCommandLine_data()
    {
        QTest::addColumn<bool>("light");
        QTest::newRow("dark on white") << false;
        QTest::newRow("light on black") << true;
    }
    void sameFiguresAsTheCommandLine()
    {
        QFETCH(bool, light);
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("pinholes.bmp"));
        arealyx::SavePictureFile(SquaresWithPinholes(light), in, 254, 254);
        arealyx::MeasureJob job;
        job.autoPosterize = 0;
        job.find = arealyx::FigureKind::Objects;
        job.saveFilledAs = dir.filePath(QStringLiteral("filled.bmp"));
        arealyx::RunMeasureJob(in, job);
        const QImage batch = arealyx::OpenPictureFile(job.saveFilledAs)
                                 .picture.pixels.convertToFormat(QImage::Format_RGB32);

        TForm1 form;
        InstallForTest(form, SquaresWithPinholes(light), 254);
        WhenModal([](QWidget* dialog) {
            if (auto* find = qobject_cast<TFindForm*>(dialog)) find->OkButton->click();
        });
        form.mnuFind->trigger();
        const QImage window = form.Document->picture().pixels.convertToFormat(QImage::Format_RGB32);
        // 1600 + 1600 + 2500 - 196 pixels: the squares less the one hole over the dust size.
        QCOMPARE(CountColour(window, qRgb(0, 255, 0)), 5504);
        QCOMPARE(window, batch);
    }

    // The smallest figure as the dialog opens is the command line's default exactly, whatever
    // the unit: in square inches the field rounds 1 mm\u00B2 to 0.0016, which once made the
    // window leave out figures the command line kept.
    void defaultSmallestFigureAsTheCommandLine()
    {
        QImage picture(300, 300, QImage::Format_RGB32);
        picture.fill(qRgb(255, 255, 255));
        const int pixels = int(arealyx::DefaultMinimumFigurePixels(300, 300)) + 2;
        for (int i = 0; i < pixels; ++i)
            picture.setPixel(40 + i / 2, 100 + i % 2, qRgb(0, 0, 0));
        TForm1 form;
        form.State.UnitIndex = arealyx::kUnitInches;
        InstallForTest(form, arealyx::Picture{picture, {}}, 300);
        WhenModal([](QWidget* dialog) {
            if (auto* find = qobject_cast<TFindForm*>(dialog)) find->OkButton->click();
        });
        form.mnuFind->trigger();
        QCOMPARE(CountColour(form.Document->picture().pixels.convertToFormat(QImage::Format_RGB32),
                             qRgb(0, 255, 0)),
                 pixels);
    }

    // Light objects on black: the automatic choice says it took them as lighter and finds the
    // squares, the specks under the smallest size are counted under the field's name; said
    // darker, the ground and the large hole's black are the objects, and the pinholes' black is
    // what is too small.
    void objectToneAndLeftOut()
    {
        TForm1 form;
        InstallForTest(form, SquaresWithPinholes(true), 254);
        QString automaticTone, foundAuto, leftOutAuto, foundDarker, leftOutDarker;
        bool leftOutShown = false;
        WhenModal([&](QWidget* dialog) {
            auto* find = qobject_cast<TFindForm*>(dialog);
            if (find == nullptr) return;
            QVERIFY(QTest::qWaitFor([find] { return !find->Finding(); })); // the first find
            automaticTone = find->cbObjectTone->itemText(0);
            foundAuto = find->labFound->text();
            leftOutAuto = find->labLeftOut->text();
            leftOutShown = !find->labLeftOut->isHidden();
            find->cbObjectTone->setCurrentIndex(1);
            QVERIFY(QTest::qWaitFor([find] { return !find->Finding(); })); // the find runs
            foundDarker = find->labFound->text();
            leftOutDarker = find->labLeftOut->isHidden() ? QString() : find->labLeftOut->text();
            find->CancelButton->click();
        });
        form.mnuFind->trigger();
        QCOMPARE(automaticTone, QStringLiteral("Automatic (lighter than the paper)"));
        QVERIFY2(foundAuto.startsWith(QStringLiteral("3 figures found")), qPrintable(foundAuto));
        QVERIFY(leftOutShown);
        QCOMPARE(leftOutAuto, QStringLiteral("3 smaller than “Smallest figure” left out"));
        QCOMPARE(foundDarker, QStringLiteral("2 figures found, 1 at the edge"));
        QCOMPARE(leftOutDarker,
                 QStringLiteral("2 smaller than \u201CSmallest figure\u201D left out"));
    }

    // The threshold set by hand replaces the automatic one; a threshold below the ink's level
    // finds nothing, and OK then paints nothing and records no step.
    void thresholdByHand()
    {
        TForm1 form;
        InstallForTest(form, Squares(), 254);
        QString found;
        bool automaticFirst = false;
        bool automaticAfter = true;
        WhenModal([&](QWidget* dialog) {
            auto* find = qobject_cast<TFindForm*>(dialog);
            if (find == nullptr) return;
            QVERIFY(QTest::qWaitFor([find] { return !find->Finding(); })); // the first find
            automaticFirst = find->cbAutomatic->isChecked();
            find->sldThreshold->setValue(0); // nothing is darker than black
            automaticAfter = find->cbAutomatic->isChecked();
            QVERIFY(QTest::qWaitFor([find] { return !find->Finding(); })); // the find runs
            found = find->labFound->text();
            find->OkButton->click();
        });
        form.mnuFind->trigger();
        QVERIFY(automaticFirst && !automaticAfter);
        QVERIFY2(found.startsWith(QStringLiteral("0 figures found")), qPrintable(found));
        QCOMPARE(form.Document->history().SnapshotCount(), 1);
    }

    // Stop keeps the preview of the answers before, whether the change's find is still queued
    // or running; the dialog's Cancel during a find closes at once. None of them touches the
    // picture or its history. A page of touching disks split apart keeps a find running.
    void stopKeepsPreviewAndPicture_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<bool>("stop");
        QTest::newRow("Stop before the find starts") << false << true;
        QTest::newRow("Stop while it runs") << true << true;
        QTest::newRow("Cancel while it runs") << true << false;
    }
    void stopKeepsPreviewAndPicture()
    {
        QFETCH(bool, large);
        QFETCH(bool, stop);
        TForm1 form;
        InstallForTest(form, large ? DisksPage() : Squares(), large ? 600 : 254);
        const QImage before = form.Document->picture().pixels.copy();
        QString shownBefore, shownAfter;
        bool running = false, findingAfterStop = true, noteShown = false, tintKept = false;
        WhenModal([&](QWidget* dialog) {
            auto* find = qobject_cast<TFindForm*>(dialog);
            if (find == nullptr) return;
            QVERIFY(QTest::qWaitFor([find] { return !find->Finding(); }, 60000));
            shownBefore = find->labFound->text();
            // Small: a threshold under the ink finds nothing; large: the split takes its time.
            if (large)
                find->cbSplit->setChecked(true);
            else
                find->sldThreshold->setValue(0);
            // The change's find starts: on the large page it is still running after this.
            if (large) QCoreApplication::processEvents();
            running = find->Finding();
            if (stop) {
                find->StopButton->click();
                findingAfterStop = find->Finding();
                QTest::qWait(100); // a late result would arrive now
                shownAfter = find->labFound->text();
                noteShown = !find->labStopped->isHidden();
                tintKept = form.Image1->HasTint();
            }
            find->CancelButton->click();
        });
        form.mnuFind->trigger();
        QVERIFY2(shownBefore.contains(QStringLiteral("figures found")), qPrintable(shownBefore));
        QVERIFY(running);
        if (stop) {
            QVERIFY(!findingAfterStop);
            QCOMPARE(shownAfter, shownBefore);
            QVERIFY(noteShown);
            QVERIFY(tintKept);
        }
        QVERIFY(!form.Image1->HasTint());
        QCOMPARE(form.Document->picture().pixels, before);
        QCOMPARE(form.Document->history().SnapshotCount(), 1);
    }

    // OK right after a change, before its find is done, paints what the latest answers find:
    // nothing below the ink's level, and all three squares once Automatic is ticked again.
    void okTakesTheLatestAnswers_data()
    {
        QTest::addColumn<bool>("automaticAgain");
        QTest::addColumn<int>("painted");
        QTest::addColumn<int>("steps");
        QTest::newRow("threshold 0") << false << 0 << 1;
        QTest::newRow("threshold 0, then automatic") << true << 4600 << 2;
    }
    void okTakesTheLatestAnswers()
    {
        QFETCH(bool, automaticAgain);
        QFETCH(int, painted);
        QFETCH(int, steps);
        TForm1 form;
        InstallForTest(form, Squares(), 254);
        WhenModal([&](QWidget* dialog) {
            auto* find = qobject_cast<TFindForm*>(dialog);
            if (find == nullptr) return;
            QVERIFY(QTest::qWaitFor([find] { return !find->Finding(); }));
            find->sldThreshold->setValue(0);
            QCoreApplication::processEvents();
            if (automaticAgain) find->cbAutomatic->setChecked(true);
            find->OkButton->click();
        });
        form.mnuFind->trigger();
        QCOMPARE(CountColour(form.Document->picture().pixels, qRgb(0, 255, 0)), painted);
        QCOMPARE(form.Document->history().SnapshotCount(), steps);
    }
};

QTEST_MAIN(FindUiTest)
#include "find_ui_test.moc"
