/*
 * Drives the main window, TForm1, with simulated clicks and key presses, then checks both what it
 * displays and what it keeps in its State. The window cases each build their own local form, so no
 * tool, width or colour carries over from one case or row to the next. The table-driven cases pair
 * a _data slot, which declares columns and fills rows, with the slot of the same name, which Qt
 * Test runs once per row. The last case examines the cursor bitmaps directly and needs no window.
 */
#include "app/ColorSwatch.h"
#include "app/Cursors.h"
#include "app/Unit1.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"

#include <QAction>
#include <QBitmap>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>

class MainWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;
private slots:
    // Each case starts without a settings file.
    void init() { scratch_ = std::make_unique<ScratchDirectory>(); }
    // Runs after the case has returned and its local form is gone, so the directory outlives the
    // window that was using it.
    void cleanup() { scratch_.reset(); }

    void startUpState()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.btnHand->isChecked());
        QCOMPARE(form.CurrentToolButton(), form.btnHand);
        QVERIFY(form.Image1->isHidden());
        // The casts give the braced list one element type; without a common type the range-for
        // could not deduce the list.
        for (QWidget* w :
             {static_cast<QWidget*>(form.btnCalc), static_cast<QWidget*>(form.btnSave)})
            QVERIFY(!w->isEnabled());
        for (QAction* a : {form.mnuSave, form.mnuUndo, form.mnuRedo})
            QVERIFY(!a->isEnabled());
        QVERIFY(form.btnOpen->isEnabled());
        QVERIFY(form.ToolBar5->isHidden());
        QVERIFY(form.ToolBar6->isHidden());
        QVERIFY(form.btnSurface->isChecked());
        QCOMPARE(form.ToolBar4->height(), 192);
        QCOMPARE(form.StatusText(0), QString());
        QCOMPARE(form.StatusText(1), QStringLiteral("Position:"));
        QCOMPARE(form.StatusText(2), QStringLiteral("X=0,0"));
        QCOMPARE(form.StatusText(3), QStringLiteral("Y=0,0"));
        QCOMPARE(form.StatusText(4), QStringLiteral("Zoom=100%"));
        // The stored zoom is 0 at start although the status text already reads 100%, so the two
        // values are checked separately.
        QCOMPARE(form.State.ZoomPercent, 0);
        // 65280 is 0x00FF00, pure green, which reads the same whether red or blue is the low byte.
        QCOMPARE(form.State.CurFillColor, 65280);
        QVERIFY(form.btnPWidth1->isChecked());
        // The bucket cursor until the timer selects the hand a moment after start.
        QCOMPARE(form.ImageCursorNumber(), int(crBrush));
        // The change comes from a timer, so this check keeps the event loop running and retries
        // until the cursor matches or the wait times out. A plain comparison would still see the
        // bucket.
        QTRY_COMPARE(form.ImageCursorNumber(), int(crHandPoint));
        // An inactive timer shows that the switch to the hand happens once; a repeating one could
        // override a tool picked later.
        QVERIFY(!form.Timer1->isActive());
        QCOMPARE(form.Image1->cursor().shape(), Qt::PointingHandCursor);
    }

    void menuAndStrip()
    {
        TForm1 form;
        QCOMPARE(form.mnuUndo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QCOMPARE(form.mnuRedo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));
        QCOMPARE(form.mnuFile->title(), QStringLiteral("File"));
        // Separators have no name worth comparing, so they become "-" and one list comparison
        // covers the items, their order and their grouping.
        QStringList fileItems;
        for (QAction* a : form.mnuFile->actions())
            fileItems << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(fileItems,
                 QStringList({"mnuOpen", "mnuSave", "-", "mnuSelect", "mnuScan", "-", "mnuExit"}));
        QCOMPARE(form.TrackBar1->minimum(), 1);
        QCOMPARE(form.TrackBar1->maximum(), 1000);
        QCOMPARE(form.TrackBar1->value(), 100);
        QCOMPARE(form.TrackBar1->pageStep(), 5);
        QCOMPARE(form.TrackBar1->tickInterval(), 50);
        QCOMPARE(form.PctBtn->text(), QStringLiteral("100"));
        QCOMPARE(form.PctBtn->toolTip(), QStringLiteral("Click = 100"));
        QVERIFY(form.Edit1->isReadOnly());
        QCOMPARE(form.Label3->text(), QStringLiteral("2"));
    }

    // The value goes 1, 0, -1 with two presses of Down and back to 0 with Up, so zero is not a
    // lower limit. Negative values can therefore reach the code that reads these fields.
    void spinEditsHaveNoBoundsAndNoTyping()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.SpinEdit1->setValue(1);
        form.SpinEdit1->setFocus();
        QTest::keyClick(form.SpinEdit1, Qt::Key_Down);
        QCOMPARE(form.SpinEdit1->value(), 0);
        QTest::keyClick(form.SpinEdit1, Qt::Key_Down);
        QCOMPARE(form.SpinEdit1->value(), -1);
        QTest::keyClick(form.SpinEdit1, Qt::Key_Up);
        QCOMPARE(form.SpinEdit1->value(), 0);
        // Typed digits must be dropped: the value is 0 before and after, where an editable field
        // would have taken up the 5 and the 7.
        QTest::keyClicks(form.SpinEdit1, QStringLiteral("57"));
        QCOMPARE(form.SpinEdit1->value(), 0);
        QCOMPARE(form.SpinEdit2->value(), 0);
    }

    // The fillModes column is the expected visibility of ToolBar5 and widths that of ToolBar6; no
    // row shows both. The pen-family rows expect cursor 1 because the cursor number follows the
    // pen width, and a new window starts with width 1.
    void toolButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("fillModes");
        QTest::addColumn<bool>("widths");
        QTest::newRow("hand") << "btnHand" << int(crHandPoint) << false << false;
        QTest::newRow("brush") << "btnBrush" << int(crBrush) << true << false;
        QTest::newRow("pen") << "btnPen" << 1 << false << true;
        QTest::newRow("line") << "btnLine" << 1 << false << true;
        QTest::newRow("rect") << "btnRect" << 1 << false << true;
        QTest::newRow("ellipse") << "btnEllipse" << 1 << false << true;
        QTest::newRow("eraser") << "btnErase" << 1 << false << true;
        QTest::newRow("zoom") << "btnZoom" << int(crZoom) << false << false;
    }
    void toolButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, cursor);
        QFETCH(bool, fillModes);
        QFETCH(bool, widths);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Start from a tool that shows the other palette, so every change is visible.
        QTest::mouseClick(form.findChild<QToolButton*>(fillModes ? "btnPen" : "btnBrush"),
                          Qt::LeftButton);
        auto* target = form.findChild<QToolButton*>(button);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
        QVERIFY(target->isChecked());
        QCOMPARE(form.CurrentToolButton(), target);
        // Counting all eight buttons catches a former tool that stayed pressed, which checking the
        // target alone would miss.
        int down = 0;
        for (QToolButton* b : {form.btnHand, form.btnBrush, form.btnPen, form.btnLine, form.btnRect,
                               form.btnEllipse, form.btnErase, form.btnZoom})
            down += b->isChecked();
        QCOMPARE(down, 1);
        QCOMPARE(form.ImageCursorNumber(), cursor);
        // isVisible is true only when the parents are shown too, so these two checks depend on the
        // window having been exposed above.
        QCOMPARE(form.ToolBar5->isVisible(), fillModes);
        QCOMPARE(form.ToolBar6->isVisible(), widths);
        QCOMPARE(form.ToolBar4->height(), 192);
        QVERIFY(form.btnSurface->isChecked());
    }

    void penWidths_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("width");
        // The button name is built from the width, so 15 looks up btnPWidth15; a new width needs a
        // button that follows this naming.
        for (int w : {1, 3, 5, 7, 9, 15})
            QTest::newRow(qPrintable(QString::number(w)))
                << QStringLiteral("btnPWidth%1").arg(w) << w;
    }
    void penWidths()
    {
        QFETCH(QString, button);
        QFETCH(int, width);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The width buttons sit on a bar that is hidden while the start-up hand tool is active, so
        // a pen-family tool has to be chosen before one can be clicked.
        QTest::mouseClick(form.btnLine, Qt::LeftButton);
        auto* target = form.findChild<QToolButton*>(button);
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(form.State.CurPenWidth, width);
        QCOMPARE(form.ImageCursorNumber(), width);
        QVERIFY(target->isChecked());
        // A later pen-family tool picks the width's cursor up too.
        QTest::mouseClick(form.btnEllipse, Qt::LeftButton);
        QCOMPARE(form.ImageCursorNumber(), width);
    }

    // Width 4 has no button, so it is written straight into State and the click handler is called
    // directly. The cursor number still records 4 and only the shape falls back to the arrow.
    // Going on to 7 shows that the fallback does not stick.
    void unknownWidthShowsArrow()
    {
        TForm1 form;
        form.State.CurPenWidth = 4;
        form.btnPenClick();
        QCOMPARE(form.ImageCursorNumber(), 4);
        QCOMPARE(form.Image1->cursor().shape(), Qt::ArrowCursor);
        form.State.CurPenWidth = 7;
        form.btnPenClick();
        QCOMPARE(form.Image1->cursor().shape(), Qt::BitmapCursor);
    }

    void swatches_data()
    {
        QTest::addColumn<QString>("swatch");
        QTest::addColumn<int>("mouseButton");
        QTest::addColumn<bool>("accept");
        QTest::newRow("pen, left, OK") << "PenColor" << int(Qt::LeftButton) << true;
        QTest::newRow("pen, right, OK") << "PenColor" << int(Qt::RightButton) << true;
        QTest::newRow("pen, cancel") << "PenColor" << int(Qt::LeftButton) << false;
        QTest::newRow("brush, middle, OK") << "BrushColor" << int(Qt::MiddleButton) << true;
        QTest::newRow("brush, cancel") << "BrushColor" << int(Qt::RightButton) << false;
    }
    void swatches()
    {
        QFETCH(QString, swatch);
        QFETCH(int, mouseButton);
        QFETCH(bool, accept);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QColor offered;
        int runs = 0;
        // Stands in for the colour dialog, which would otherwise wait for a user. It captures
        // locals by reference, and those are destroyed before the form, so it may only be called
        // while the test body runs. An empty result means Cancel.
        form.ColorDialog1 = [&](const QColor& initial) -> std::optional<QColor> {
            ++runs;
            offered = initial;
            if (!accept) return std::nullopt;
            return QColor(0x12, 0x34, 0x56);
        };
        const bool pen = swatch == QLatin1String("PenColor");
        auto* target = form.findChild<ColorSwatch*>(swatch);
        // The old colours are read before the click because they serve twice: as the colour the
        // dialog must be offered, and as the values that must survive a Cancel.
        const QColor before = target->Color();
        const arealyx::Color penBefore = form.State.CurPenColor;
        const arealyx::Color fillBefore = form.State.CurFillColor;
        QTest::mouseClick(target, Qt::MouseButton(mouseButton));
        QCOMPARE(runs, 1);
        QCOMPARE(offered, before);
        const arealyx::Color chosen = 0x563412; // 0x00BBGGRR of RGB 12 34 56
        if (accept) {
            QCOMPARE(target->Color(), QColor(0x12, 0x34, 0x56));
            QCOMPARE(pen ? form.State.CurPenColor : form.State.CurFillColor, chosen);
            // The colour belonging to the other swatch must keep its old value, which catches a
            // handler that writes to the wrong field or to both.
            QCOMPARE(pen ? form.State.CurFillColor : form.State.CurPenColor,
                     pen ? fillBefore : penBefore);
        } else {
            QCOMPARE(target->Color(), before);
            QCOMPARE(form.State.CurPenColor, penBefore);
            QCOMPARE(form.State.CurFillColor, fillBefore);
        }
    }

    void cursorsMarkTheirWorkingPoint()
    {
        const QCursor pen = MakePenCursor(1);
        QCOMPARE(pen.hotSpot(), QPoint(0, 0));
        const QImage penBits = pen.bitmap().toImage();
        const QImage penMask = pen.mask().toImage();
        QCOMPARE(penBits.size(), QSize(32, 32));
        // The crosshair is black at its centre (9, 9) and its ends (0, 9) and (18, 9).
        for (QPoint p : {QPoint(9, 9), QPoint(0, 9), QPoint(18, 9), QPoint(9, 0), QPoint(9, 18)}) {
            // A one-bit image may list black as either entry of its colour table, so the expected
            // index is worked out from the table instead of being fixed at 1.
            QCOMPARE(penBits.pixelIndex(p), penBits.color(1) == qRgb(0, 0, 0) ? 1 : 0);
            // Comparing with the centre avoids assuming which mask value means opaque; the later
            // check against the corner (31, 31) proves that the centre differs from the
            // transparent area.
            QVERIFY(qGray(penMask.pixel(p)) == qGray(penMask.pixel(9, 9)));
        }
        // Outside the crosshair and its rim the cursor is transparent.
        QCOMPARE(penMask.pixel(25, 25), penMask.pixel(31, 31));
        QVERIFY(penMask.pixel(9, 9) != penMask.pixel(31, 31));
        const QImage disc = MakePenCursor(15).bitmap().toImage();
        // With its centre at (9, 9), the point (5, 5) lies about 5.7 pixels away, within the
        // radius of 7.5.
        QCOMPARE(disc.pixel(5, 5), disc.pixel(9, 9)); // inside the 15-pixel disc
        const QImage bucket = MakeBucketCursor().bitmap().toImage();
        // The bucket's drip is at (2, 15) while its hot spot is (0, 0), so code that fills at the
        // drip has to add this offset to the pointer position.
        QCOMPARE(bucket.pixel(2, 15), penBits.pixel(9, 9));
        QCOMPARE(MakeBucketCursor().hotSpot(), QPoint(0, 0));
        QCOMPARE(MakeZoomCursor().hotSpot(), QPoint(0, 0));
    }
};

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
