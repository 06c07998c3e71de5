#include "UiFixtures.h"
#include "measure/TFindForm.h"
#include "tools/PictureView.h"
#include "ui/WhenModal.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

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
private slots:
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
        QString found;
        WhenModal([&](QWidget* dialog) {
            auto* find = qobject_cast<TFindForm*>(dialog);
            if (find == nullptr) return;
            tinted = form.Image1->HasTint();
            pixelsKept = form.Document->picture().pixels == before;
            found = find->labFound->text();
            (ok ? find->OkButton : find->CancelButton)->click();
        });
        form.mnuFind->trigger();
        QVERIFY(tinted);
        QVERIFY(pixelsKept);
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
            automaticFirst = find->cbAutomatic->isChecked();
            find->sldThreshold->setValue(0); // nothing is darker than black
            automaticAfter = find->cbAutomatic->isChecked();
            QTest::qWait(20); // the queued find runs
            found = find->labFound->text();
            find->OkButton->click();
        });
        form.mnuFind->trigger();
        QVERIFY(automaticFirst && !automaticAfter);
        QVERIFY2(found.startsWith(QStringLiteral("0 figures found")), qPrintable(found));
        QCOMPARE(form.Document->history().SnapshotCount(), 1);
    }
};

QTEST_MAIN(FindUiTest)
#include "find_ui_test.moc"
