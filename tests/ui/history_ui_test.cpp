#include "UiFixtures.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"

#include <QAction>
#include <QPainter>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

QRgb At(const TForm1& form, int x, int y)
{
    return form.Document->picture().pixels.pixel(x, y) & 0xFFFFFF;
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
        QCOMPARE(form.Document->history().UndoPosition(), 1);
        // Shift is not looked at: Ctrl+Shift+Z undoes as well, back to A.
        QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(At(form, 12, 30), kWhiteRgb);
        QVERIFY(!form.mnuUndo->isEnabled());
        QVERIFY(form.mnuRedo->isEnabled());
        // A disabled command ignores its key.
        QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.Document->history().UndoPosition(), 0);
        // Without Ctrl the letters are only letters.
        QTest::keyClick(&form, Qt::Key_Y);
        QCOMPARE(form.Document->history().UndoPosition(), 0);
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
        QCOMPARE(form.Document->history().SnapshotCount(), 2);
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
        QCOMPARE(form.Document->history().SnapshotCount(), 3);
        form.mnuUndoClick();
        form.mnuUndoClick();
        QCOMPARE(At(form, 3, 3), qRgb(100, 100, 100) & 0xFFFFFF);
    }

    // Each tool tells the history where it drew, down to the reach of a wide pen across tile
    // borders: Undo writes back only those tiles and still gives back the picture exactly.
    void toolsAreTakenBackExactly_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<QPoint>>("drag"); // pointer positions: press, moves, release

        // The crosshair draws 9 pixels right of and below the pointer: x 115 draws at 124 and
        // x 122 at 131, and the wide pen reaches across the tile border at 128 either way.
        const QList<QPoint> stroke = {{115, 40}, {115, 300}, {300, 290}};
        QTest::newRow("pen") << "btnPen" << stroke;
        QTest::newRow("eraser") << "btnErase" << stroke;
        QTest::newRow("line") << "btnLine" << QList<QPoint>{{122, 40}, {300, 290}};
        QTest::newRow("rectangle") << "btnRect" << QList<QPoint>{{122, 40}, {300, 250}};
        QTest::newRow("ellipse") << "btnEllipse" << QList<QPoint>{{122, 60}, {300, 250}};
        QTest::newRow("fill") << "btnBrush" << QList<QPoint>{{200, 200}};
    }

    void toolsAreTakenBackExactly()
    {
        QFETCH(QString, button);
        QFETCH(QList<QPoint>, drag);

        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        arealyx::Picture scan = DrawingWithFrames({600, 500}, {QRect(100, 100, 300, 250)});
        QPainter(&scan.pixels).fillRect(QRect(101, 101, 299, 249), QColor(200, 120, 40));
        InstallForTest(form, std::move(scan), 100);
        const QImage opened = form.Document->picture().pixels.copy();
        auto* tool = form.findChild<QToolButton*>(button);
        QVERIFY(tool);
        QTest::mouseClick(tool, Qt::LeftButton);
        form.State.CurPenWidth = 15;

        QTest::mousePress(form.Image1, Qt::LeftButton, {}, drag.first());
        for (qsizetype i = 1; i < drag.size(); ++i)
            QTest::mouseMove(form.Image1, drag[i]);
        QTest::mouseRelease(form.Image1, Qt::LeftButton, {}, drag.last());
        const QImage drawn = form.Document->picture().pixels.copy();
        QVERIFY(drawn != opened);

        form.mnuUndoClick();
        QCOMPARE(form.Document->picture().pixels, opened);
        QVERIFY(form.Document->history().TilesLastRestored() <
                5 * 4); // the picture has 5 x 4 tiles
        form.mnuRedoClick();
        QCOMPARE(form.Document->picture().pixels, drawn);
    }
};

QTEST_MAIN(HistoryUiTest)
#include "history_ui_test.moc"
