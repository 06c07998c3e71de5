#include "UiFixtures.h"
#include "core/draw/Drawing.h"
#include "tools/PictureView.h"
#include "tools/Tool.h"
#include "ui/ScratchDirectory.h"

#include <QAction>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// The drawing tools by palette button, with the stroke each figure tool draws.
struct DrawingTool {
    const char* name;
    QToolButton* TForm1::*button;
    void (*figure)(QImage&, QPoint, QPoint, arealyx::DrawingPen, arealyx::PenMode);
};
const DrawingTool kTools[] = {{"pen", &TForm1::btnPen, nullptr},
                              {"erase", &TForm1::btnErase, nullptr},
                              {"line", &TForm1::btnLine, arealyx::StrokeLine},
                              {"rect", &TForm1::btnRect, arealyx::StrokeRectangle},
                              {"ellipse", &TForm1::btnEllipse, arealyx::StrokeEllipse}};
constexpr int kPen = 0, kEraser = 1, kFirstFigure = 2, kLine = 2;

constexpr int kDpi = 100;
constexpr QRgb kWhiteRgb = 0xFFFFFF;

QRgb At(const TForm1& form, QPoint p)
{
    return form.Document->picture().pixels.pixel(p) & 0xFFFFFF;
}

QRgb Rgb(arealyx::Color color)
{
    return arealyx::ColorToRgb(color) & 0xFFFFFF;
}

// A scan with something under the figures: a black frame around a filled region.
arealyx::Picture Scan()
{
    arealyx::Picture picture = DrawingWithFrames({120, 100}, {QRect(20, 20, 60, 50)});
    QPainter(&picture.pixels).fillRect(QRect(21, 21, 59, 49), QColor(0, 255, 0));
    return picture;
}

// Opens a window with the scan installed, that tool chosen and the pen set.
std::unique_ptr<TForm1> Window(int tool, int width, arealyx::Color colour)
{
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
    InstallForTest(*form, Scan(), kDpi);
    QTest::mouseClick(form.get()->*kTools[tool].button, Qt::LeftButton);
    form->State.CurPenWidth = width;
    form->State.CurPenColor = colour;
    return form;
}

// Presses at the first point (never (0, 0), which QTest takes for the widget's centre), moves
// through the others and releases at `release`.
void Drag(TForm1& form, Qt::MouseButton button, const QList<QPoint>& moves, QPoint release)
{
    QTest::mousePress(form.Image1, button, {}, moves.first());
    for (qsizetype i = 1; i < moves.size(); ++i)
        QTest::mouseMove(form.Image1, moves[i]);
    QTest::mouseRelease(form.Image1, button, {}, release);
}

QPoint Tip(QPoint pointer)
{
    return pointer + QPoint(9, 9);
}

} // namespace

class DrawingUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;
private slots:
    void init() { scratch_ = std::make_unique<ScratchDirectory>(); }
    void cleanup() { scratch_.reset(); }

    void penStroke_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("colour");
        QTest::newRow("black 1") << 1 << arealyx::kBlack;
        QTest::newRow("red 5") << 5 << 0x000000FF;
        QTest::newRow("blue 15") << 15 << 0x00FF0000;
    }
    void penStroke()
    {
        QFETCH(int, width);
        QFETCH(int, colour);
        const auto form = Window(kPen, width, colour);
        QVERIFY(form);
        const int recorded = form->Document->history().SnapshotCount();
        // A click marks the crosshair centre, 9 pixels right of and below the pointer.
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(90, 10));
        QCOMPARE(At(*form, {99, 19}), Rgb(colour));
        QCOMPARE(At(*form, {99 - width / 2 - 1, 19}), kWhiteRgb);
        QCOMPARE(At(*form, {99 + width / 2 + 1, 19}), kWhiteRgb);
        QCOMPARE(form->Document->history().SnapshotCount(), recorded + 1);
        // A stroke runs from tip to tip at the pen width.
        Drag(*form, Qt::LeftButton, {{5, 80}, {30, 80}, {60, 80}}, {60, 80});
        QCOMPARE(At(*form, Tip({5, 80})), Rgb(colour));
        QCOMPARE(At(*form, Tip({60, 80})), Rgb(colour));
        int across = 0;
        for (int y = 71; y < form->Document->picture().height(); ++y) // below the frame
            across += At(*form, {40, y}) == Rgb(colour);
        QCOMPARE(across, width);
        QCOMPARE(form->Document->history().SnapshotCount(), recorded + 2);
        // The release records; Undo takes the stroke back, to the click.
        form->mnuUndo->trigger();
        QCOMPARE(At(*form, Tip({60, 80})), kWhiteRgb);
        QCOMPARE(At(*form, {99, 19}), Rgb(colour));
        form->mnuUndo->trigger();
        QCOMPARE(form->Document->picture().pixels, Scan().pixels);
    }

    // Under zoom the tip offset and the width are divided by the zoom factor.
    void penUnderZoom_data()
    {
        QTest::addColumn<int>("zoom"); // percent
        QTest::addColumn<int>("width");
        QTest::addColumn<QPoint>("from"); // pointer positions in displayed pixels
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("start"); // the image pixels they draw at
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<int>("thickness");
        QTest::newRow("80 %") << 80 << 5 << QPoint(40, 60) << QPoint(80, 60) << QPoint(61, 86)
                              << QPoint(111, 86) << 6;
        QTest::newRow("220 %") << 220 << 1 << QPoint(66, 176) << QPoint(220, 176) << QPoint(34, 84)
                               << QPoint(104, 84) << 1;
    }
    void penUnderZoom()
    {
        QFETCH(int, zoom);
        QFETCH(int, width);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(int, thickness);
        const auto form = Window(kPen, width, arealyx::kBlack);
        QVERIFY(form);
        form->State.ZoomPercent = zoom;
        form->Image1->SetZoom(form->State.ZoomFactor());
        Drag(*form, Qt::LeftButton, {from, to}, to);
        QCOMPARE(At(*form, start), 0u);
        QCOMPARE(At(*form, end), 0u);
        QCOMPARE(At(*form, start - QPoint(thickness / 2 + 2, 0)), kWhiteRgb);
        QCOMPARE(At(*form, end + QPoint(thickness / 2 + 2, 0)), kWhiteRgb);
        int across = 0;
        for (int y = 71; y < form->Document->picture().height(); ++y)
            across += At(*form, {80, y}) == 0u;
        QCOMPARE(across, thickness);
    }

    void eraserPaintsWhite_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1") << 1;
        QTest::newRow("9") << 9;
    }
    void eraserPaintsWhite()
    {
        QFETCH(int, width);
        const auto form = Window(kEraser, width, 0x000000FF);
        QVERIFY(form);
        const int recorded = form->Document->history().SnapshotCount();
        // Across the frame's left side and into the fill.
        Drag(*form, Qt::LeftButton, {{0, 30}, {20, 30}, {50, 30}}, {50, 30});
        for (int x : {10, 11, 20, 40})
            QCOMPARE(At(*form, {x, 39}), kWhiteRgb);
        QCOMPARE(At(*form, {40, 39 + width / 2 + 1}), 0x00FF00u);
        QCOMPARE(form->Document->history().SnapshotCount(), recorded + 1);
    }

    // The figure ends at the last move; the release point is not used, and no rubber band of
    // the intermediate moves remains.
    void figures_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("width");
        QTest::addColumn<QPoint>("onFigure"); // the start point, or the right end of the ellipse
        const QPoint onFigure[] = {Tip({1, 2}), Tip({60, 40}), Tip({60, 21})};
        for (int tool = kFirstFigure; tool < int(std::size(kTools)); ++tool)
            for (int width : {1, 5})
                QTest::addRow("%s %d", kTools[tool].name, width)
                    << tool << width << onFigure[tool - kFirstFigure];
    }
    void figures()
    {
        QFETCH(int, tool);
        QFETCH(int, width);
        QFETCH(QPoint, onFigure);
        const arealyx::Color colour = 0x00FF0000;
        const auto form = Window(tool, width, colour);
        QVERIFY(form);
        const int recorded = form->Document->history().SnapshotCount();
        Drag(*form, Qt::LeftButton, {{1, 2}, {100, 5}, {30, 80}, {60, 40}}, {5, 5});
        QVERIFY(!form->CurrentTool()->Dragging());

        QImage expected = Scan().pixels;
        kTools[tool].figure(expected, Tip({1, 2}), Tip({60, 40}), {colour, width},
                            arealyx::PenMode::Copy);
        QVERIFY(expected != Scan().pixels);
        QCOMPARE(form->Document->picture().pixels, expected);
        QCOMPARE(At(*form, onFigure), Rgb(colour));
        // A one-pixel line stops short of its end pixel, which keeps the fill under it; a wide
        // one covers it with its round end.
        if (tool == kLine) QCOMPARE(At(*form, Tip({60, 40})) == Rgb(colour), width > 1);
        QCOMPARE(form->Document->history().SnapshotCount(), recorded + 1);
        QCOMPARE(form->Document->history().SnapshotPicture(recorded).pixels, expected);
    }

    // Undo in the middle of a drag takes the rubber band away with it: no outline is left behind.
    void undoDuringAFigureDrag()
    {
        const auto form = Window(kFirstFigure + 1, 1, 0x00FF0000);
        QVERIFY(form);
        const QImage opened = form->Document->picture().pixels.copy();
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(30, 30)); // recorded step
        QTest::mousePress(form->Image1, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(form->Image1, QPoint(50, 40));
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!form->CurrentTool()->Dragging());
        QCOMPARE(form->Document->picture().pixels, opened);
        QTest::mouseMove(form->Image1, QPoint(60, 50));
        QCOMPARE(form->Document->picture().pixels, opened);
    }

    // Undo or Redo in the middle of a pen or eraser stroke ends the stroke: the restored picture
    // stays as it was restored while the pointer goes on moving and when the button comes up.
    void historyDuringAStroke_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("redo");
        for (int tool : {kPen, kEraser}) {
            QTest::addRow("%s undo", kTools[tool].name) << tool << false;
            QTest::addRow("%s redo", kTools[tool].name) << tool << true;
        }
    }
    void historyDuringAStroke()
    {
        QFETCH(int, tool);
        QFETCH(bool, redo);
        const auto form = Window(tool, 3, 0x000000FF);
        QVERIFY(form);
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(50, 50)); // a recorded step
        if (redo) form->mnuUndo->trigger();
        // Inside the filled frame, so the eraser's white shows too.
        QTest::mousePress(form->Image1, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(form->Image1, QPoint(40, 25));
        const QImage drawn = form->Document->picture().pixels.copy();
        QTest::keyClick(form.get(), redo ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
        const QImage restored = form->Document->picture().pixels.copy();
        QVERIFY(restored != drawn);
        QCOMPARE(restored, form->Document->history()
                               .SnapshotPicture(form->Document->history().UndoPosition())
                               .pixels);
        QTest::mouseMove(form->Image1, QPoint(60, 40));
        QCOMPARE(form->Document->picture().pixels, restored);
        QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, QPoint(60, 40));
        QCOMPARE(form->Document->picture().pixels, restored);
    }

    // A click without a move draws nothing but is still an undo step.
    void figureClick_data()
    {
        QTest::addColumn<int>("tool");
        for (int tool = kFirstFigure; tool < int(std::size(kTools)); ++tool)
            QTest::addRow("%s", kTools[tool].name) << tool;
    }
    void figureClick()
    {
        QFETCH(int, tool);
        const auto form = Window(tool, 5, arealyx::kBlack);
        QVERIFY(form);
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(form->Document->picture().pixels, Scan().pixels);
        QCOMPARE(form->Document->history().SnapshotCount(), 2);
        QVERIFY(form->mnuUndo->isEnabled());
    }

    // Only the left button draws: other drags leave the picture and the history alone.
    void otherButtonsDrawNothing_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<Qt::MouseButton>("mouse");
        for (int tool = 0; tool < int(std::size(kTools)); ++tool) {
            QTest::addRow("%s right", kTools[tool].name) << tool << Qt::RightButton;
            QTest::addRow("%s middle", kTools[tool].name) << tool << Qt::MiddleButton;
        }
    }
    void otherButtonsDrawNothing()
    {
        QFETCH(int, tool);
        QFETCH(Qt::MouseButton, mouse);
        const auto form = Window(tool, 9, arealyx::kBlack);
        QVERIFY(form);
        Drag(*form, mouse, {{10, 10}, {50, 30}, {70, 60}}, {70, 60});
        QCOMPARE(form->Document->picture().pixels, Scan().pixels);
        QCOMPARE(form->Document->history().SnapshotCount(), 1);
        QVERIFY(!form->mnuUndo->isEnabled());
        QVERIFY(!form->CurrentTool()->Dragging());
    }

    // Strokes that leave the picture are cut at its edge.
    void strokesBeyondTheEdge()
    {
        const auto form = Window(kFirstFigure + 1, 15, arealyx::kBlack);
        QVERIFY(form);
        Drag(*form, Qt::LeftButton, {{100, 80}, {200, 300}, {400, 400}}, {400, 400});
        QCOMPARE(At(*form, {109, 95}), 0u);
        QCOMPARE(At(*form, {115, 89}), 0u);
        QCOMPARE(At(*form, {100, 40}), kWhiteRgb);
        QTest::mouseClick(form->btnPen, Qt::LeftButton);
        Drag(*form, Qt::LeftButton, {{1, 1}, {-300, -50}}, {-300, -50});
        QCOMPARE(At(*form, {0, 3}), 0u);
        QCOMPARE(form->Document->history().SnapshotCount(), 3);
    }
};

QTEST_MAIN(DrawingUiTest)
#include "drawing_ui_test.moc"
