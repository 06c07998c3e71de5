#include "UiFixtures.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"

#include <QAction>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

QRgb At(const TForm1& form, int x, int y)
{
    return form.Picture1.pixels.pixel(x, y) & 0xFFFFFF;
}

constexpr QRgb kLimeRgb = 0x00FF00;
constexpr QRgb kWhiteRgb = 0xFFFFFF;

} // namespace

class HistoryUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;
private slots:
    void init() { scratch_ = std::make_unique<ScratchDirectory>(); }
    void cleanup() { scratch_.reset(); }

    void filtersBeforeAnyPicture()
    {
        TForm1 form;
        form.mnuPosterize->trigger();
        form.mnuBlackWhite->trigger();
        QVERIFY(!form.mnuUndo->isEnabled());
        QVERIFY(!form.mnuRedo->isEnabled());
        QVERIFY(form.Image1->isHidden());
    }

    void keysStepThroughTheHistory()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Two framed regions: the first fill gives B, the second C.
        InstallForTest(
            form, DrawingWithFrames({80, 80}, {QRect(5, 20, 20, 20), QRect(40, 20, 20, 20)}), 100);
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(10, 15)); // seed (12, 30)
        QCOMPARE(At(form, 12, 30), kLimeRgb);
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(45, 15)); // seed (47, 30)
        QCOMPARE(At(form, 47, 30), kLimeRgb);
        QVERIFY(form.mnuUndo->isEnabled());
        QVERIFY(!form.mnuRedo->isEnabled());
        // One press is one step back, not two: B is on screen.
        QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(At(form, 12, 30), kLimeRgb);
        QCOMPARE(At(form, 47, 30), kWhiteRgb);
        QCOMPARE(form.History1.UndoPosition(), 1);
        // Shift is not looked at: Ctrl+Shift+Z undoes as well, back to A.
        QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(At(form, 12, 30), kWhiteRgb);
        QVERIFY(!form.mnuUndo->isEnabled());
        QVERIFY(form.mnuRedo->isEnabled());
        // A disabled command ignores its key.
        QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.History1.UndoPosition(), 0);
        // Without Ctrl the letters are only letters.
        QTest::keyClick(&form, Qt::Key_Y);
        QCOMPARE(form.History1.UndoPosition(), 0);
        QTest::keyClick(&form, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(At(form, 12, 30), kLimeRgb);
        QTest::keyClick(&form, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(At(form, 47, 30), kLimeRgb);
        QVERIFY(!form.mnuRedo->isEnabled());
        // The menu items run the same commands.
        form.mnuUndo->trigger();
        QCOMPARE(At(form, 47, 30), kWhiteRgb);
    }

    void rightClickIsNotRecorded()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, DrawingWithFrames({60, 60}, {QRect(5, 20, 20, 20)}), 100);
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(10, 15)); // B: region filled
        // A right click on the contour (seed (5, 25)) turns the whole line white.
        QTest::mouseClick(form.Image1, Qt::RightButton, {}, QPoint(3, 10));
        QCOMPARE(At(form, 5, 20), kWhiteRgb);
        QCOMPARE(form.History1.SnapshotCount(), 2);
        form.mnuUndoClick();
        // A: the contour is back and the region white, both changes taken back.
        QCOMPARE(At(form, 5, 20), 0x000000u);
        QCOMPARE(At(form, 12, 30), kWhiteRgb);
    }

    void filterCommandsRecord()
    {
        TForm1 form;
        arealyx::Picture grey = DrawingWithFrames({40, 40}, {});
        grey.pixels.fill(qRgb(100, 100, 100));
        InstallForTest(form, std::move(grey), 100);
        form.mnuBlackWhite->trigger();
        QCOMPARE(At(form, 3, 3), 0x000000u);
        QVERIFY(form.mnuUndo->isEnabled());
        form.mnuPosterize->trigger();
        QCOMPARE(form.History1.SnapshotCount(), 3);
        form.mnuUndoClick();
        form.mnuUndoClick();
        QCOMPARE(At(form, 3, 3), qRgb(100, 100, 100) & 0xFFFFFF);
    }
};

QTEST_MAIN(HistoryUiTest)
#include "history_ui_test.moc"
