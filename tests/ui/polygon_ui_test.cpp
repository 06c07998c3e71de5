#include "UiFixtures.h"
#include "core/i18n/ShownTexts.h"
#include "measure/TResultsForm.h"
#include "tools/PictureView.h"
#include "tools/PolygonTool.h"
#include "ui/ScratchDirectory.h"

#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

constexpr double kCm = 2.54; // centimetres in an inch, the window's unit at start

// A white page, or one with a black one-pixel outline of `frame`.
arealyx::Picture Page(std::optional<QRect> frame = std::nullopt)
{
    return frame ? DrawingWithFrames({400, 300}, {*frame}) : DrawingWithFrames({400, 300}, {});
}

std::unique_ptr<TForm1> WindowWith(arealyx::Picture picture, int dpiX, int dpiY)
{
    auto form = std::make_unique<TForm1>();
    form->ShowMessage = [](const QString&, const QString&) {};
    form->show();
    InstallForTest(*form, std::move(picture), dpiX);
    form->Document->SetResolution(dpiX, dpiY);
    QTest::mouseClick(form->btnPolygon, Qt::LeftButton);
    return form;
}

// A click at picture point p, at the zoom of the moment.
void ClickAt(TForm1& form, QPointF p, Qt::KeyboardModifiers keys = {})
{
    const double zoom = form.State.ZoomFactor();
    QTest::mouseClick(form.Image1, Qt::LeftButton, keys,
                      QPoint(int(std::lround(p.x() * zoom)), int(std::lround(p.y() * zoom))));
}

// The Results rows that name a polygon, by their cells.
QList<int> PolygonRows(const TForm1& form)
{
    QList<int> rows;
    const QTableWidget* grid = form.ResultsForm1->Grid1;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* figure = grid->item(row, TResultsForm::FigureColumn);
        if (figure && figure->text().startsWith(QStringLiteral("Polygon"))) rows << row;
    }
    return rows;
}

double Cell(const TForm1& form, int row, int column)
{
    const QTableWidgetItem* item = form.ResultsForm1->Grid1->item(row, column);
    if (item == nullptr) return -1;
    const QVariant full = item->data(TResultsForm::FullTextRole);
    return QLocale().toDouble(full.isValid() ? full.toString() : item->text());
}

bool Near(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

} // namespace

// The polygon tool in the window: vertices clicked on the picture at any zoom, closed, measured
// from its vertices in the Results window, and gone with the pixels it was placed on.
class PolygonUiTest : public QObject {
    Q_OBJECT
    // Each window reads and writes its settings (the unit among them) in a folder of its own.
    std::unique_ptr<ScratchDirectory> scratch_;

private slots:
    void init() { scratch_ = std::make_unique<ScratchDirectory>(); }
    void cleanup() { scratch_.reset(); }

    // A 200 x 100 pixel rectangle at 100 x 50 dpi (4 square inches, 8 inches round) clicked
    // corner by corner, zoomed and scrolled between the clicks; Enter closes it and its row in
    // the open Results window gives the exact area and perimeter, as does the status line.
    void rectangleByClicks_data()
    {
        QTest::addColumn<int>("zoomFirst");
        QTest::addColumn<int>("zoomThen");
        QTest::newRow("100 %") << 100 << 100;
        QTest::newRow("200 %") << 200 << 200;
        QTest::newRow("40 % then 220 %") << 40 << 220;
    }
    void rectangleByClicks()
    {
        QFETCH(int, zoomFirst);
        QFETCH(int, zoomThen);
        auto form = WindowWith(Page(), 100, 50);
        form->mnuResultsClick();
        form->ApplyZoom(zoomFirst);
        ClickAt(*form, {20, 10});
        ClickAt(*form, {220, 10});
        form->ApplyZoom(zoomThen);
        form->ScrollBox1->verticalScrollBar()->setValue(37);
        ClickAt(*form, {220, 110});
        ClickAt(*form, {20, 110});
        QCOMPARE(form->Document->Polygons().size(), 0);
        QCOMPARE(form->Image1->OpenPolygon().size(), 4);
        QTest::keyClick(form->Image1, Qt::Key_Return);

        QCOMPARE(form->Document->Polygons().size(), 1);
        QCOMPARE(form->Document->Polygons().first().vertices,
                 QList<QPointF>({{20, 10}, {220, 10}, {220, 110}, {20, 110}}));
        QVERIFY(form->Image1->OpenPolygon().isEmpty());
        QCOMPARE(form->Image1->Polygons().size(), 1);
        const QList<int> rows = PolygonRows(*form);
        QCOMPARE(rows.size(), 1);
        const int row = rows.first();
        QCOMPARE(form->ResultsForm1->Grid1->item(row, TResultsForm::FigureColumn)->text(),
                 QStringLiteral("Polygon 1"));
        QVERIFY(Near(Cell(*form, row, TResultsForm::AreaColumn), 4 * kCm * kCm));
        QVERIFY(Near(Cell(*form, row, TResultsForm::PerimeterColumn), 8 * kCm));
        QVERIFY(Near(Cell(*form, row, TResultsForm::WidthColumn), 2 * kCm));
        QVERIFY(Near(Cell(*form, row, TResultsForm::HeightColumn), 2 * kCm));
        QVERIFY2(form->StatusText(0).startsWith(QStringLiteral("Polygon 1: area 25.8064 cm")),
                 qPrintable(form->StatusText(0)));
        // Another unit measures the polygon again, in the row and the status line.
        form->State.UnitIndex = 1;
        form->ApplyUnit(1);
        QVERIFY(Near(Cell(*form, PolygonRows(*form).first(), TResultsForm::AreaColumn),
                     4 * 25.4 * 25.4));
        QVERIFY2(form->StatusText(0).startsWith(QStringLiteral("Polygon 1: area 2580.64 mm")),
                 qPrintable(form->StatusText(0)));
        // A drawing scale makes the numbers the world's, and the row says in what.
        form->Document->SetMapScale(100);
        const int scaled = PolygonRows(*form).first();
        QVERIFY(Near(Cell(*form, scaled, TResultsForm::AreaColumn), 4 * 2540.0 * 2540.0));
        QCOMPARE(form->ResultsForm1->Grid1->item(scaled, TResultsForm::UnitColumn)->text(),
                 QStringLiteral("mm, 1:100"));
        // The pixels and their history are untouched: a polygon is drawn over the picture.
        QCOMPARE(form->Document->history().SnapshotCount(), 1);
        QVERIFY(!form->mnuUndo->isEnabled());
    }

    // Backspace takes the last vertex back; Escape drops the open polygon; a double click closes
    // it with the vertex its first click placed; fewer than three vertices do not close.
    void keysAndDoubleClick()
    {
        auto form = WindowWith(Page(), 100, 100);
        ClickAt(*form, {20, 10});
        ClickAt(*form, {220, 10});
        QTest::keyClick(form->Image1, Qt::Key_Return); // two vertices: nothing to close
        QCOMPARE(form->Image1->OpenPolygon().size(), 2);
        ClickAt(*form, {300, 250}); // a stray one, taken back
        QTest::keyClick(form->Image1, Qt::Key_Backspace);
        QCOMPARE(form->Image1->OpenPolygon(), QList<QPointF>({{20, 10}, {220, 10}}));
        ClickAt(*form, {220, 110});
        // A double click's first click places the vertex, its second press closes.
        ClickAt(*form, {20, 110});
        QTest::mouseDClick(form->Image1, Qt::LeftButton, {}, QPoint(20, 110));
        QCOMPARE(form->Document->Polygons().size(), 1);
        QCOMPARE(form->Document->Polygons().first().vertices,
                 QList<QPointF>({{20, 10}, {220, 10}, {220, 110}, {20, 110}}));
        QVERIFY(form->Image1->OpenPolygon().isEmpty());

        ClickAt(*form, {300, 200});
        ClickAt(*form, {350, 200});
        ClickAt(*form, {350, 250});
        QTest::keyClick(form->Image1, Qt::Key_Escape);
        QVERIFY(form->Image1->OpenPolygon().isEmpty());
        QTest::keyClick(form->Image1, Qt::Key_Return);
        QCOMPARE(form->Document->Polygons().size(), 1);
    }

    // A click a few screen pixels from an ink corner lands on it, at any zoom, and further away
    // or with Alt or Shift held (window managers take Alt with a click) it stays where it was made.
    // The outline's outer corner is at (50, 40).
    void snapToInkCorner_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("screenOffset"); // up and to the left of the corner
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("snapped");
        const Qt::KeyboardModifiers none = Qt::NoModifier, alt = Qt::AltModifier,
                                    shift = Qt::ShiftModifier;
        QTest::newRow("100 %, 2 px") << 100 << 2 << none << true;
        QTest::newRow("100 %, 2 px, Alt") << 100 << 2 << alt << false;
        QTest::newRow("100 %, 2 px, Shift") << 100 << 2 << shift << false;
        QTest::newRow("100 %, 12 px") << 100 << 12 << none << false;
        QTest::newRow("200 %, 2 px") << 200 << 2 << none << true;
        QTest::newRow("200 %, 2 px, Alt") << 200 << 2 << alt << false;
        QTest::newRow("200 %, 12 px") << 200 << 12 << none << false;
        QTest::newRow("20 %, 2 px") << 20 << 2 << none << true;
        QTest::newRow("20 %, 2 px, Shift") << 20 << 2 << shift << false;
    }
    void snapToInkCorner()
    {
        QFETCH(int, zoom);
        QFETCH(int, screenOffset);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, snapped);
        auto form = WindowWith(Page(QRect(50, 40, 200, 100)), 100, 100);
        form->ApplyZoom(zoom);
        const double z = form->State.ZoomFactor();
        const QPoint click(int(std::lround(50 * z)) - screenOffset,
                           int(std::lround(40 * z)) - screenOffset);
        QTest::mouseClick(form->Image1, Qt::LeftButton, modifiers, click);
        QCOMPARE(form->Image1->OpenPolygon().size(), 1);
        const QPointF vertex = form->Image1->OpenPolygon().first();
        if (snapped)
            QCOMPARE(vertex, QPointF(50, 40));
        else
            QCOMPARE(vertex, QPointF(click) / z);
    }

    // A polygon closed with Ctrl held inside another is its cut-out: one row, the outer area less
    // the cut-out's, the cut-out counted as its hole; in the CSV too. A cut-out in no polygon is
    // refused with a message and stays open.
    void cutOutSubtracts()
    {
        auto form = WindowWith(Page(), 100, 100);
        QStringList messages;
        form->ShowMessage = [&](const QString&, const QString& text) { messages << text; };
        form->mnuResultsClick();
        for (QPointF p : {QPointF(20, 10), QPointF(220, 10), QPointF(220, 110), QPointF(20, 110)})
            ClickAt(*form, p);
        QTest::keyClick(form->Image1, Qt::Key_Return);
        for (QPointF p : {QPointF(250, 150), QPointF(300, 150), QPointF(300, 200)})
            ClickAt(*form, p);
        QTest::keyClick(form->Image1, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(form->Image1->OpenPolygon().size(), 3);
        QCOMPARE(form->Document->Polygons().size(), 1);
        QTest::keyClick(form->Image1, Qt::Key_Escape);

        for (QPointF p : {QPointF(50, 30), QPointF(100, 30), QPointF(100, 50), QPointF(50, 50)})
            ClickAt(*form, p);
        QTest::keyClick(form->Image1, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(form->Document->Polygons().size(), 2);
        QVERIFY(form->Document->Polygons().last().cutOut);
        const QList<int> rows = PolygonRows(*form);
        QCOMPARE(rows.size(), 1);
        // 200 x 100 less 50 x 20 pixels at 100 dpi.
        QVERIFY(Near(Cell(*form, rows[0], TResultsForm::AreaColumn), 1.9 * kCm * kCm));
        QVERIFY(Near(Cell(*form, rows[0], TResultsForm::HoleAreaColumn), 0.1 * kCm * kCm));
        QCOMPARE(Cell(*form, rows[0], TResultsForm::HolesColumn), 1.0);
        // Both outlines bound the region.
        QVERIFY(Near(Cell(*form, rows[0], TResultsForm::PerimeterColumn), 7.4 * kCm));
        const QList<QByteArray> csv = form->ResultsForm1->CsvBytes().split('\n');
        QVERIFY2(csv[0].endsWith(",polygon"), csv[0].constData());
        QVERIFY2(csv[1].endsWith(",1"), csv[1].constData());
        QCOMPARE(csv[1].count(','), csv[0].count(','));
    }

    // The window takes the same polygons as the measurement: a polygon whose sides cross, a
    // cut-out over its polygon's side and a cut-out over another one are refused, each with the
    // message that says why, and stay open; a cut-out in any corner of its polygon is taken.
    void refusedWithTheReason_data()
    {
        using Vertices = QList<QPointF>;
        QTest::addColumn<QList<Vertices>>("placed"); // closed first: the room, then cut-outs
        QTest::addColumn<Vertices>("last");
        QTest::addColumn<bool>("cutOut");
        QTest::addColumn<int>("message"); // ShownText, or -1: taken
        const auto square = [](double x, double y, double side) {
            return Vertices{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
        };
        const Vertices room = square(20, 20, 200);
        const Vertices l = {{20, 20}, {220, 20}, {220, 120}, {120, 120}, {120, 220}, {20, 220}};
        using arealyx::ShownText;
        QTest::newRow("the same cut-out twice")
            << QList<Vertices>{room, square(40, 40, 30)} << square(40, 40, 30) << true
            << int(ShownText::CutOutOverlapsMessage);
        QTest::newRow("a cut-out over another")
            << QList<Vertices>{room, square(40, 40, 30)} << square(50, 50, 30) << true
            << int(ShownText::CutOutOverlapsMessage);
        QTest::newRow("a cut-out across a concave polygon's notch")
            << QList<Vertices>{l} << Vertices{{170, 70}, {170, 110}, {70, 170}} << true
            << int(ShownText::CutOutCrossesSideMessage);
        QTest::newRow("a polygon whose sides cross")
            << QList<Vertices>{} << Vertices{{20, 20}, {220, 220}, {220, 20}, {20, 120}} << false
            << int(ShownText::PolygonCrossesItselfMessage);
        QTest::newRow("an even bow tie")
            << QList<Vertices>{} << Vertices{{20, 20}, {220, 220}, {220, 20}, {20, 220}} << false
            << int(ShownText::PolygonCrossesItselfMessage);
        QTest::newRow("a cut-out crossing itself")
            << QList<Vertices>{room} << Vertices{{40, 40}, {90, 90}, {90, 40}, {40, 90}} << true
            << int(ShownText::PolygonCrossesItselfMessage);
        QTest::newRow("a cut-out in the top left corner")
            << QList<Vertices>{room} << square(20, 20, 30) << true << -1;
        QTest::newRow("a cut-out in the bottom right corner")
            << QList<Vertices>{room} << square(190, 190, 30) << true << -1;
        QTest::newRow("a cut-out beside another")
            << QList<Vertices>{room, square(40, 40, 30)} << square(70, 40, 30) << true << -1;
    }
    void refusedWithTheReason()
    {
        using Vertices = QList<QPointF>;
        QFETCH(QList<Vertices>, placed);
        QFETCH(Vertices, last);
        QFETCH(bool, cutOut);
        QFETCH(int, message);
        auto form = WindowWith(Page(), 100, 100);
        QStringList messages;
        form->ShowMessage = [&](const QString&, const QString& text) { messages << text; };
        const auto place = [&](const Vertices& vertices, bool cut) {
            for (const QPointF& p : vertices)
                ClickAt(*form, p);
            QTest::keyClick(form->Image1, Qt::Key_Return,
                            cut ? Qt::ControlModifier : Qt::NoModifier);
        };
        for (qsizetype i = 0; i < placed.size(); ++i)
            place(placed[i], i > 0);
        QCOMPARE(form->Document->Polygons().size(), placed.size());
        QVERIFY(messages.isEmpty());

        place(last, cutOut);
        if (message < 0) {
            QCOMPARE(messages, QStringList());
            QCOMPARE(form->Document->Polygons().size(), placed.size() + 1);
            QVERIFY(form->Image1->OpenPolygon().isEmpty());
            return;
        }
        QCOMPARE(messages, QStringList{arealyx::MessageText(arealyx::ShownText(message),
                                                            form->State.LangCode)});
        QCOMPARE(form->Document->Polygons().size(), placed.size());
        QCOMPARE(form->Image1->OpenPolygon().size(), last.size());
    }

    // A new language says the status line's polygon and zoom texts again, in its own words.
    void statusLineFollowsTheLanguage()
    {
        auto form = WindowWith(Page(), 100, 100);
        form->mnuEngClick();
        for (QPointF p : {QPointF(10, 10), QPointF(30, 10), QPointF(30, 30)})
            ClickAt(*form, p, Qt::AltModifier);
        QTest::keyClick(form->Image1, Qt::Key_Return);
        QVERIFY2(form->StatusText(0).startsWith(QStringLiteral("Polygon 1: area ")),
                 qPrintable(form->StatusText(0)));
        QCOMPARE(form->StatusText(4), QStringLiteral("Zoom=100%"));
        form->mnuRusClick();
        QVERIFY2(form->StatusText(0).startsWith(QStringLiteral("Многоугольник 1: площадь ")),
                 qPrintable(form->StatusText(0)));
        QCOMPARE(form->StatusText(4), QStringLiteral("Масштаб=100%"));
    }

    // Calculate keeps the polygons' rows, after the figures; a change to the pixels (a fill),
    // Undo of an earlier edit or a new picture takes the polygons off the picture, but their rows
    // stay in the Results window, the user's log, and in its CSV, before the rows of the
    // polygons placed next. Only Clear takes the rows away.
    void polygonRowsOutliveThePicture_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("fill") << "fill";
        QTest::newRow("undo") << "undo";
        QTest::newRow("new picture") << "new picture";
        QTest::newRow("clear") << "clear";
    }
    void polygonRowsOutliveThePicture()
    {
        QFETCH(QString, change);
        auto form = WindowWith(Page(QRect(50, 40, 200, 100)), 100, 100);
        EditPicture(*form, [](QImage& pixels) { pixels.setPixel(390, 290, qRgb(255, 0, 0)); });
        form->mnuResultsClick();
        for (QPointF p : {QPointF(10, 10), QPointF(30, 10), QPointF(30, 30)})
            ClickAt(*form, p, Qt::AltModifier);
        QTest::keyClick(form->Image1, Qt::Key_Return);
        ClickAt(*form, {5, 200}, Qt::AltModifier); // one more being placed
        form->btnCalcClick();
        QCOMPARE(PolygonRows(*form).size(), 1);
        QCOMPARE(PolygonRows(*form).first(), form->ResultsForm1->Grid1->rowCount() - 1);
        const int rowsBefore = form->ResultsForm1->Grid1->rowCount();
        const double triangle = 0.5 * 0.2 * 0.2 * kCm * kCm; // 20 x 20 pixels at 100 dpi, halved

        if (change == "fill") {
            QTest::mouseClick(form->btnBrush, Qt::LeftButton);
            QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(100, 80));
            QVERIFY(form->Document->history().SnapshotCount() == 3);
        } else if (change == "undo") {
            form->mnuUndoClick();
        } else if (change == "new picture") {
            InstallForTest(*form, Page(), 100);
        } else {
            form->ResultsClearClick();
        }
        QVERIFY(form->Document->Polygons().isEmpty());
        QVERIFY(form->Image1->Polygons().isEmpty());
        if (change != "clear") QVERIFY(form->Image1->OpenPolygon().isEmpty());
        if (change == "clear") {
            QVERIFY(PolygonRows(*form).isEmpty());
            return;
        }
        QCOMPARE(form->ResultsForm1->Grid1->rowCount(), rowsBefore);
        QCOMPARE(PolygonRows(*form), QList<int>({rowsBefore - 1}));
        QVERIFY(Near(Cell(*form, rowsBefore - 1, TResultsForm::AreaColumn), triangle));

        // The next polygon's row comes after the kept one; both are in the CSV.
        QTest::mouseClick(form->btnPolygon, Qt::LeftButton);
        for (QPointF p : {QPointF(300, 200), QPointF(340, 200), QPointF(340, 240)})
            ClickAt(*form, p, Qt::AltModifier);
        QTest::keyClick(form->Image1, Qt::Key_Return);
        QCOMPARE(PolygonRows(*form), QList<int>({rowsBefore - 1, rowsBefore}));
        QVERIFY(Near(Cell(*form, rowsBefore, TResultsForm::AreaColumn), 4 * triangle));
        QVERIFY(Near(Cell(*form, rowsBefore - 1, TResultsForm::AreaColumn), triangle));
        const QList<QByteArray> csv = form->ResultsForm1->CsvBytes().trimmed().split('\n');
        QCOMPARE(csv.size(), rowsBefore + 2); // the header, and a line for each row
        QVERIFY2(csv[0].endsWith(",polygon"), csv[0].constData());
        QVERIFY2(csv[rowsBefore].endsWith(",1"), csv[rowsBefore].constData());
        QVERIFY2(csv[rowsBefore + 1].endsWith(",1"), csv[rowsBefore + 1].constData());
        // Clear takes every row, the kept ones too.
        form->ResultsClearClick();
        QCOMPARE(form->ResultsForm1->Grid1->rowCount(), 0);
    }
};

QTEST_MAIN(PolygonUiTest)
#include "polygon_ui_test.moc"
