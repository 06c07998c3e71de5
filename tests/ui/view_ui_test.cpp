#include "UiFixtures.h"
#include "core/Color.h"
#include "core/Coordinates.h"
#include "tools/HandTool.h"
#include "tools/PictureView.h"
#include "tools/RsRuler.h"
#include "ui/ScratchDirectory.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A pointer move over the picture with no button held, as the window system delivers it.
void HoverPicture(TForm1& form, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, form.Image1->mapToGlobal(pos), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.Image1, &move);
}

void ClickPicture(TForm1& form, const QString& buttons)
{
    for (const QChar b : buttons) {
        const Qt::MouseButton button = b == QLatin1Char('L')   ? Qt::LeftButton
                                       : b == QLatin1Char('R') ? Qt::RightButton
                                                               : Qt::MiddleButton;
        QTest::mouseClick(form.Image1, button, {}, QPoint(5, 5));
    }
}

QPoint ScrollPosition(const TForm1& form)
{
    return {form.ScrollBox1->horizontalScrollBar()->value(),
            form.ScrollBox1->verticalScrollBar()->value()};
}

void ScrollTo(TForm1& form, QPoint position)
{
    form.ScrollBox1->horizontalScrollBar()->setValue(position.x());
    form.ScrollBox1->verticalScrollBar()->setValue(position.y());
}

// A length of the picture in centimetres, as Calculate converts it: pixels over dots per inch.
double Centimetres(double pixels, int dpi)
{
    return pixels / dpi * 2.54;
}

// Both rulers start at the length scrolled away, to within one displayed pixel.
bool OffsetsFollowScroll(const TForm1& form, int dpiX, int dpiY)
{
    const double zoom = form.State.ZoomFactor();
    const QPoint scroll = ScrollPosition(form);
    const double errorX = form.RsRuler1->Offset() - Centimetres(scroll.x() / zoom, dpiX);
    const double errorY = form.RsRuler2->Offset() - Centimetres(scroll.y() / zoom, dpiY);
    if (std::abs(errorX) <= Centimetres(1 / zoom, dpiX) &&
        std::abs(errorY) <= Centimetres(1 / zoom, dpiY))
        return true;
    qWarning("scrolled to (%d, %d): the offsets are off by %g and %g cm", scroll.x(), scroll.y(),
             errorX, errorY);
    return false;
}

// The picture as the view shows it, pixel for pixel.
QImage Shown(TForm1& form)
{
    return form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Some displayed pixel within `reach` of `at` is dark.
bool DarkNear(const QImage& shown, QPointF at, double reach)
{
    for (int y = int(std::floor(at.y() - reach)); y <= int(std::ceil(at.y() + reach)); ++y)
        for (int x = int(std::floor(at.x() - reach)); x <= int(std::ceil(at.x() + reach)); ++x)
            if (shown.valid(x, y) && std::hypot(x + 0.5 - at.x(), y + 0.5 - at.y()) <= reach &&
                qGray(shown.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

class ViewUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;

    // A shown window with a picture (1000 x 500 unless said) at 300 x 150 dpi and the zoom tool
    // down.
    static void OpenForZoom(TForm1& form, QSize size = {1000, 500})
    {
        form.RsRuler1->SetScreenPixelsPerInch(96);
        form.RsRuler2->SetScreenPixelsPerInch(96);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, DrawingWithFrames(size, {}), 300);
        form.SpinEdit2->setValue(150);
        QTest::mouseClick(form.btnZoom, Qt::LeftButton);
    }

private slots:
    void init() { scratch_ = std::make_unique<ScratchDirectory>(); }
    void cleanup()
    {
        scratch_.reset();
        QLocale::setDefault(QLocale::c());
    }

    void zoom_data()
    {
        QTest::addColumn<QString>("clicks"); // L left (in), R right (out)
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("scale1"); // 300 dpi x zoom / 96 ppi
        QTest::addColumn<double>("scale2"); // 150 dpi x zoom / 96 ppi
        QTest::newRow("in to 120") << "L" << QSize(1200, 600) << 120 << 375.0 << 187.5;
        QTest::newRow("out to 10") << "RRRRR" << QSize(100, 50) << 10 << 31.25 << 15.625;
        QTest::newRow("in to 220 and stays")
            << "LLLLLLL" << QSize(2200, 1100) << 220 << 687.5 << 343.75;
        QTest::newRow("10 in to 60, out to 40 and 20")
            << "RRRRRLLLRR" << QSize(200, 100) << 20 << 62.5 << 31.25;
        QTest::newRow("out to 80") << "R" << QSize(800, 400) << 80 << 250.0 << 125.0;
    }
    void zoom()
    {
        QFETCH(QString, clicks);
        QFETCH(QSize, shown);
        QFETCH(int, percent);
        QFETCH(double, scale1);
        QFETCH(double, scale2);
        TForm1 form;
        OpenForZoom(form);
        const QImage before = form.Document->picture().pixels.copy();
        ClickPicture(form, clicks);
        QCOMPARE(form.Image1->size(), shown);
        QCOMPARE(form.RsRuler1->Scale(), scale1);
        QCOMPARE(form.RsRuler2->Scale(), scale2);
        QCOMPARE(form.StatusText(4), QStringLiteral("Zoom=%1%").arg(percent));
        QCOMPARE(form.State.ZoomPercent, percent);
        QCOMPARE(form.Document->picture().width(), 1000);
        QVERIFY(form.Document->picture().pixels == before);
    }

    void middleClickReapplies()
    {
        TForm1 form;
        OpenForZoom(form);
        ClickPicture(form, QStringLiteral("L"));
        const int percent = form.State.ZoomPercent;
        form.Image1->setFixedSize(10, 10);
        form.RsRuler1->SetScale(50);
        form.RsRuler2->SetScale(50);
        form.SetStatusText(4, QString());
        ClickPicture(form, QStringLiteral("M"));
        QCOMPARE(form.State.ZoomPercent, percent);
        QCOMPARE(form.Image1->size(), QSize(1200, 600));
        QCOMPARE(form.RsRuler1->Scale(), 375.0);
        QCOMPARE(form.RsRuler2->Scale(), 187.5);
        QCOMPARE(form.StatusText(4), QStringLiteral("Zoom=120%"));
    }

    // Zooming keeps the scroll position (within the new range); the rulers' numbering follows
    // the new scale at once.
    void zoomKeepsScrollAndRenumbers()
    {
        TForm1 form;
        OpenForZoom(form, {2000, 2000});
        ScrollTo(form, {300, 200});
        QVERIFY(OffsetsFollowScroll(form, 300, 150));
        const double offset1 = form.RsRuler1->Offset();
        QVERIFY(offset1 > 0);
        ClickPicture(form, QStringLiteral("L"));
        QCOMPARE(ScrollPosition(form), QPoint(300, 200));
        QVERIFY(form.RsRuler1->Offset() < offset1);
        QVERIFY(OffsetsFollowScroll(form, 300, 150));
        ClickPicture(form, QStringLiteral("RRRRRR"));
        QCOMPARE(ScrollPosition(form), QPoint(0, 0)); // the 10 % view fits: no range left
        QCOMPARE(form.RsRuler1->Offset(), 0.0);
        QCOMPARE(form.RsRuler2->Offset(), 0.0);
    }

    // The ruler under the pointer, the X=/Y= read-out and Calculate give the same lengths, to
    // within one displayed pixel, at every zoom level and resolution, scrolled by the scroll bars,
    // by a zoom and by the hand tool.
    void rulersAgreeWithThePicture_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<int>("percent");
        const std::pair<const char*, int> levels[] = {
            {"RRRRR", 10}, {"RRR", 40}, {"", 100}, {"L", 120}, {"LLLLLL", 220}};
        for (int dpi : {72, 96, 100, 300, 600, 1200})
            for (const auto& [clicks, percent] : levels)
                QTest::addRow("%d dpi at %d %%", dpi, percent) << dpi << clicks << percent;
    }
    void rulersAgreeWithThePicture()
    {
        QFETCH(int, dpi);
        QFETCH(QString, clicks);
        QFETCH(int, percent);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A fill-coloured figure from picture pixel (200, 100) to (1400, 900).
        const QRect figure(QPoint(200, 100), QPoint(1400, 900));
        arealyx::Picture picture = DrawingWithFrames({1600, 1200}, {});
        QPainter(&picture.pixels).fillRect(figure, QColor(0, 255, 0));
        ScrollTo(form, {50, 50});
        InstallForTest(form, std::move(picture), dpi);
        QVERIFY(OffsetsFollowScroll(form, dpi, dpi)); // opening scrolls home

        ScrollTo(form, {150, 90});
        QVERIFY(OffsetsFollowScroll(form, dpi, dpi));
        QTest::mouseClick(form.btnZoom, Qt::LeftButton);
        ClickPicture(form, clicks);
        QCOMPARE(form.State.ZoomPercent, percent);
        QVERIFY(OffsetsFollowScroll(form, dpi, dpi));
        QTest::mouseClick(form.btnHand, Qt::LeftButton);
        QTest::mousePress(form.Image1, Qt::LeftButton, {}, {100, 100});
        QTest::mouseMove(form.Image1, {60, 70});
        QTest::mouseRelease(form.Image1, Qt::LeftButton, {}, {60, 70});
        QVERIFY(OffsetsFollowScroll(form, dpi, dpi));

        const double zoom = form.State.ZoomFactor();
        const double pixel = Centimetres(1 / zoom, dpi); // one displayed pixel
        // Ruler values under the figure's top-left and bottom-right pixels.
        QList<QPointF> onRulers;
        for (const QPoint corner : {figure.topLeft(), figure.bottomRight()}) {
            HoverPicture(form, corner * zoom);
            const QPointF ruler(form.RsRuler1->Pos2Unit(form.RsRuler1->HairLinePos()),
                                form.RsRuler2->Pos2Unit(form.RsRuler2->HairLinePos()));
            const QPointF picturePosition(Centimetres(corner.x(), dpi),
                                          Centimetres(corner.y(), dpi));
            QVERIFY(std::abs(ruler.x() - picturePosition.x()) <= pixel);
            QVERIFY(std::abs(ruler.y() - picturePosition.y()) <= pixel);
            // The read-out has three significant digits: it may also be off by half the last.
            const QPointF readout(QLocale().toDouble(form.StatusText(2).mid(2)),
                                  QLocale().toDouble(form.StatusText(3).mid(2)));
            for (const auto& [shown, exact] : {std::pair{readout.x(), picturePosition.x()},
                                               std::pair{readout.y(), picturePosition.y()}})
                QVERIFY2(
                    std::abs(shown - exact) <=
                        pixel + 0.5 * std::pow(10, std::floor(std::log10(exact)) - 2),
                    qPrintable(QStringLiteral("read-out %1, picture %2").arg(shown).arg(exact)));
            onRulers << ruler;
        }
        form.btnCalcClick();
        const QPointF span = onRulers[1] - onRulers[0];
        QVERIFY(std::abs(QLocale().toDouble(form.Edit3->text()) - span.x()) <= pixel);
        QVERIFY(std::abs(QLocale().toDouble(form.Edit2->text()) - span.y()) <= pixel);
    }

    // Ruler position p lies over view position p: the numbering stands over the pixels it names.
    void rulersLieAlongTheView()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint view = form.ScrollBox1->viewport()->mapTo(&form, QPoint(0, 0));
        QCOMPARE(form.RsRuler1->mapTo(&form, QPoint(0, 0)).x(), view.x());
        QCOMPARE(form.RsRuler2->mapTo(&form, QPoint(0, 0)).y(), view.y());
    }

    // The left ruler widens for its longest label, so no label runs into the short ticks at its
    // far edge: in the columns of the short ticks every row is all tick or all background.
    // The top ruler still starts over the view.
    void leftRulerLabelsClearTheTicks_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("mapScale");
        QTest::addColumn<int>("height"); // pixels at 300 dpi
        QTest::addColumn<bool>("wider");
        // Half centimetres: "4.5" fits the usual width, "12.5" does not.
        QTest::newRow("cm, 1:1, 5 cm") << 0 << 1.0 << 600 << false;
        QTest::newRow("cm, 1:1, 25 cm") << 0 << 1.0 << 3000 << true;
        QTest::newRow("cm, 1:100") << 0 << 100.0 << 3000 << true;
        QTest::newRow("mm, 1:1000") << 1 << 1000.0 << 3000 << true;
        QTest::newRow("in, 1:50") << 2 << 50.0 << 3000 << true;
    }
    void leftRulerLabelsClearTheTicks()
    {
        QFETCH(int, unit);
        QFETCH(double, mapScale);
        QFETCH(int, height);
        QFETCH(bool, wider);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.State.UnitIndex = unit;
        form.ApplyUnit(unit);
        InstallForTest(form, DrawingWithFrames({300, height}, {}), 300);
        form.Document->SetMapScale(mapScale);
        // At the bottom, where the labels are the longest.
        ScrollTo(form, {0, form.ScrollBox1->verticalScrollBar()->maximum()});
        QCOMPARE(form.RsRuler2->width() > TRsRuler::kThickness, wider);
        const QImage ruler = form.RsRuler2->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int w = ruler.width();
        QVERIFY(w == form.RsRuler2->width());
        for (int y = 0; y < ruler.height(); ++y) {
            int dark = 0;
            int band = 0;
            for (int x = w - 1 - w / 4; x <= w - 2; ++x, ++band)
                dark += qGray(ruler.pixel(x, y)) < 250;
            QVERIFY2(
                dark == 0 || dark == band,
                qPrintable(QStringLiteral("row %1: %2 of %3 dark").arg(y).arg(dark).arg(band)));
        }
        const QPoint view = form.ScrollBox1->viewport()->mapTo(&form, QPoint(0, 0));
        QCOMPARE(form.RsRuler1->mapTo(&form, QPoint(0, 0)).x(), view.x());
    }

    void readout_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("hairLines");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<double>("mapScale");
        // 96 dpi at 100 % on a 96 ppi screen: 96 pixels are an inch.
        QTest::newRow("hand") << "btnHand" << 0 << "C" << QPoint(0, 0) << QPoint(96, 48)
                              << QPoint(96, 48) << "X=2.54"
                              << "Y=1.27" << 1.0;
        QTest::newRow("pen at the crosshair")
            << "btnPen" << 0 << "C" << QPoint(0, 0) << QPoint(96, 48) << QPoint(105, 57) << "X=2.78"
            << "Y=1.51" << 1.0;
        QTest::newRow("eraser") << "btnErase" << 0 << "C" << QPoint(0, 0) << QPoint(96, 48)
                                << QPoint(105, 57) << "X=2.78"
                                << "Y=1.51" << 1.0;
        // The fill starts at the bucket's drip, 2 right and 15 below the hot spot.
        QTest::newRow("fill") << "btnBrush" << 0 << "C" << QPoint(0, 0) << QPoint(96, 48)
                              << QPoint(98, 63) << "X=2.59"
                              << "Y=1.67" << 1.0;
        QTest::newRow("zoom, decimal comma") << "btnZoom" << 0 << "de_DE" << QPoint(0, 0)
                                             << QPoint(96, 48) << QPoint(96, 48) << "X=2,54"
                                             << "Y=1,27" << 1.0;
        QTest::newRow("millimetres")
            << "btnHand" << 1 << "C" << QPoint(0, 0) << QPoint(96, 0) << QPoint(96, 0) << "X=25.4"
            << "Y=0" << 1.0;
        QTest::newRow("inches, scrolled: the read-out keeps the picture's edge")
            << "btnHand" << 2 << "C" << QPoint(100, 50) << QPoint(196, 98) << QPoint(96, 48)
            << "X=2.04"
            << "Y=1.02" << 1.0;
        // At 1:100 in cm four inches are 1016 cm: a whole number, not 1.02E3.
        QTest::newRow("1:100, thousands") << "btnHand" << 0 << "C" << QPoint(0, 0)
                                          << QPoint(384, 96) << QPoint(384, 96) << "X=1016"
                                          << "Y=254" << 100.0;
    }
    void readout()
    {
        QFETCH(QString, tool);
        QFETCH(int, unit);
        QFETCH(QString, locale);
        QFETCH(QPoint, scroll);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, hairLines);
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(double, mapScale);
        QLocale::setDefault(QLocale(locale));
        TForm1 form;
        form.RsRuler1->SetScreenPixelsPerInch(96);
        form.RsRuler2->SetScreenPixelsPerInch(96);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.State.UnitIndex = unit;
        form.ApplyUnit(unit);
        InstallForTest(form, DrawingWithFrames({1500, 1500}, {}), 96);
        form.Document->SetMapScale(mapScale);
        QCOMPARE(form.RsRuler1->Scale(), 100 / mapScale);
        QCOMPARE(form.RsRuler2->Scale(), 100 / mapScale);
        auto* button = form.findChild<QToolButton*>(tool);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        ScrollTo(form, scroll);
        QCOMPARE(ScrollPosition(form), scroll);
        HoverPicture(form, pointer);
        QCOMPARE(QPoint(form.RsRuler1->HairLinePos(), form.RsRuler2->HairLinePos()), hairLines);
        QCOMPARE(form.StatusText(2), x);
        QCOMPARE(form.StatusText(3), y);
    }

    // At 20 % the pen's crosshair centre is round(9 / 0.2) = 45 pixels further.
    void readoutAtZoom()
    {
        TForm1 form;
        form.RsRuler1->SetScreenPixelsPerInch(96);
        form.RsRuler2->SetScreenPixelsPerInch(96);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, DrawingWithFrames({1000, 1000}, {}), 96);
        QTest::mouseClick(form.btnZoom, Qt::LeftButton);
        ClickPicture(form, QStringLiteral("RRRR"));
        QCOMPARE(form.RsRuler1->Scale(), 20.0); // 96 dpi x 20 % / 96 ppi
        QTest::mouseClick(form.btnPen, Qt::LeftButton);
        HoverPicture(form, {10, 20});
        QCOMPARE(form.RsRuler1->HairLinePos(), 55);
        QCOMPARE(form.RsRuler2->HairLinePos(), 65);
        // 55 displayed pixels are 275 picture pixels, 2.865 in = 7.276 cm; 65 read 8.599 cm.
        QCOMPARE(form.StatusText(2), QStringLiteral("X=7.28"));
        QCOMPARE(form.StatusText(3), QStringLiteral("Y=8.6"));
    }

    // Zoomed out, a one-pixel contour keeps every side and a circle its whole outline; fills keep
    // their colour and paper stays white; the picture itself is left as it was.
    void zoomedOutKeepsThinLines_data()
    {
        QTest::addColumn<int>("percent");
        for (int percent : {10, 20, 40, 60, 80})
            QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(percent))) << percent;
    }
    void zoomedOutKeepsThinLines()
    {
        QFETCH(int, percent);
        // A 1 cm square at 600 dpi (236 pixels) and a circle, both one pixel wide, at odd places;
        // a filled block.
        const QRect square(123, 107, 236, 236);
        const QPoint centre(703, 497);
        const int radius = 201;
        arealyx::Picture picture = DrawingWithFrames({1210, 905}, {square});
        QPainter painter(&picture.pixels);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawEllipse(centre, radius, radius);
        painter.fillRect(QRect(200, 600, 200, 200), QColor(0, 255, 0));
        painter.end();
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, picture, 600);
        form.ApplyZoom(percent);
        const QImage before = form.Document->picture().pixels.copy();
        const QImage shown = Shown(form);
        const double zoom = percent / 100.0;
        QCOMPARE(shown.size(), form.Image1->size());
        // Every point of the contours, a picture pixel apart, has a dark pixel where it is shown.
        QList<QPointF> contour;
        for (int i = 0; i <= square.width(); ++i) {
            contour << QPointF(square.left() + i, square.top())
                    << QPointF(square.left() + i, square.bottom())
                    << QPointF(square.left(), square.top() + i)
                    << QPointF(square.right(), square.top() + i);
        }
        for (int i = 0; i < 2000; ++i) {
            const double angle = i * 2 * M_PI / 2000;
            contour << QPointF(centre) + QPointF(std::cos(angle), std::sin(angle)) * radius;
        }
        for (const QPointF& point : contour)
            QVERIFY2(
                DarkNear(shown, (point + QPointF(0.5, 0.5)) * zoom, 1.5),
                qPrintable(
                    QStringLiteral("nothing dark near (%1, %2)").arg(point.x()).arg(point.y())));
        // Away from the lines the paper is white and the fill keeps its colour.
        QCOMPARE(shown.pixel((QPointF(square.center()) * zoom).toPoint()), qRgb(255, 255, 255));
        QCOMPARE(shown.pixel((QPointF(centre) * zoom).toPoint()), qRgb(255, 255, 255));
        QCOMPARE(shown.pixel((QPointF(300, 700) * zoom).toPoint()), qRgb(0, 255, 0));
        QVERIFY(form.Document->picture().pixels == before);
    }

    // The reduced view follows every way the pixels change: a line, a fill, Undo and Redo, a
    // filter, a zoom to another level and back.
    void zoomedOutFollowsEdits()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, DrawingWithFrames({1000, 800}, {QRect(100, 100, 400, 400)}), 300);
        form.ApplyZoom(10);
        QVERIFY(!DarkNear(Shown(form), {70, 29.5}, 3));
        QCOMPARE(Shown(form).pixel(30, 30), qRgb(255, 255, 255));
        // A line at 10 %: the crosshair centre is 90 picture pixels, 9 displayed, from the spot.
        QTest::mouseClick(form.btnLine, Qt::LeftButton);
        form.Image1MouseDown(Qt::LeftButton, {}, 55, 20);
        form.Image1MouseMove(Qt::LeftButton, {}, 85, 20);
        form.Image1MouseUp(Qt::LeftButton, {}, 85, 20);
        QVERIFY(DarkNear(Shown(form), {70, 29.5}, 1.5));
        // A fill inside the frame, its seed at the drip: (20, 20) shown is (200, 200) + (20, 150).
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        form.Image1MouseDown(Qt::LeftButton, {}, 20, 20);
        form.Image1MouseUp(Qt::LeftButton, {}, 20, 20);
        QCOMPARE(Shown(form).pixel(30, 30), form.Document->picture().pixels.pixel(300, 300));
        QVERIFY(Shown(form).pixel(30, 30) != qRgb(255, 255, 255));
        form.mnuUndoClick();
        QCOMPARE(Shown(form).pixel(30, 30), qRgb(255, 255, 255));
        form.mnuUndoClick();
        QVERIFY(!DarkNear(Shown(form), {70, 29.5}, 3));
        form.mnuRedoClick();
        QVERIFY(DarkNear(Shown(form), {70, 29.5}, 1.5));
        form.ApplyZoom(20);
        QVERIFY(DarkNear(Shown(form), {140, 59}, 2));
        form.ApplyZoom(10);
        EditPicture(
            form, [](QImage& pixels) { pixels.fill(Qt::white); }, false);
        QVERIFY(!DarkNear(Shown(form), {70, 29.5}, 3));
    }

    // The hair lines cross where the fill starts: a click there fills the small frame around it.
    void fillReadoutIsWhereTheFillStarts_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("seed"); // the picture pixel under the bucket's drip
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::newRow("100 %") << 100 << QPoint(96, 48) << QPoint(98, 63) << "X=2.59"
                               << "Y=1.67";
        QTest::newRow("20 %") << 20 << QPoint(10, 20) << QPoint(60, 175) << "X=1.59"
                              << "Y=4.63";
    }
    void fillReadoutIsWhereTheFillStarts()
    {
        QFETCH(int, percent);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, seed);
        QFETCH(QString, x);
        QFETCH(QString, y);
        TForm1 form;
        form.RsRuler1->SetScreenPixelsPerInch(96);
        form.RsRuler2->SetScreenPixelsPerInch(96);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(
            form, DrawingWithFrames({1500, 1500}, {QRect(seed - QPoint(3, 3), QSize(7, 7))}), 96);
        form.ApplyZoom(percent);
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        HoverPicture(form, pointer);
        QCOMPARE(form.StatusText(2), x);
        QCOMPARE(form.StatusText(3), y);
        const QPoint crossing(form.RsRuler1->HairLinePos(), form.RsRuler2->HairLinePos());
        const QPoint underCrossing = arealyx::PointerToPixel(crossing, form.State.ZoomFactor());
        QCOMPARE(underCrossing, seed);
        form.Image1MouseDown(Qt::LeftButton, {}, pointer.x(), pointer.y());
        form.Image1MouseUp(Qt::LeftButton, {}, pointer.x(), pointer.y());
        QCOMPARE(arealyx::RgbToColor(form.Document->picture().pixels.pixel(underCrossing)),
                 form.State.CurFillColor);
        QCOMPARE(form.Document->picture().pixels.pixel(seed + QPoint(5, 5)), qRgb(255, 255, 255));
    }

    // The read-out follows a change under a pointer that does not move: it shows what a move to
    // the same place would show.
    void readoutFollowsWithoutAMove_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("Ctrl+minus") << "key out";
        QTest::newRow("Ctrl+plus") << "key in";
        QTest::newRow("Ctrl+wheel at the edge") << "wheel";
        QTest::newRow("unit") << "unit";
        QTest::newRow("another picture") << "open";
        QTest::newRow("pointer left the picture, unit") << "leave, unit";
    }
    void readoutFollowsWithoutAMove()
    {
        QFETCH(QString, change);
        TForm1 form;
        form.RsRuler1->SetScreenPixelsPerInch(96);
        form.RsRuler2->SetScreenPixelsPerInch(96);
        form.resize(900, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, DrawingWithFrames({3000, 3000}, {}), 96);
        QTest::mouseClick(form.btnPen, Qt::LeftButton);
        const QPoint global = form.Image1->mapToGlobal(QPoint(300, 200));
        HoverPicture(form, {300, 200});
        const QString before = form.StatusText(2) + form.StatusText(3);
        if (change == QLatin1String("key out"))
            QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Minus));
        if (change == QLatin1String("key in"))
            QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Plus));
        if (change == QLatin1String("wheel")) form.Image1WheelZoom(-1, {300, 200});
        if (change == QLatin1String("open"))
            InstallForTest(form, DrawingWithFrames({3000, 3000}, {}), 300);
        if (change.startsWith(QLatin1String("leave"))) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(form.Image1, &leave);
        }
        if (change.endsWith(QLatin1String("unit"))) {
            form.State.UnitIndex = 1;
            form.ApplyUnit(1);
        }
        const QString after = form.StatusText(2) + form.StatusText(3);
        const QPoint hairLines(form.RsRuler1->HairLinePos(), form.RsRuler2->HairLinePos());
        QVERIFY2(after != before, qPrintable(after));
        if (change.startsWith(QLatin1String("leave"))) {
            // Away from the picture it is the last point read out, in the new unit: 10 times the
            // centimetres.
            QCOMPARE(form.StatusText(2), QStringLiteral("X=81.8"));
            return;
        }
        HoverPicture(form, form.Image1->mapFromGlobal(global));
        QCOMPARE(form.StatusText(2) + form.StatusText(3), after);
        QCOMPARE(QPoint(form.RsRuler1->HairLinePos(), form.RsRuler2->HairLinePos()), hairLines);
    }

    // Ctrl + plus and minus keep the picture point in the middle of the view where it is, as far
    // as the view can scroll.
    void zoomKeysKeepTheCentre_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<int>("percent");
        const QKeySequence in(Qt::CTRL | Qt::Key_Plus);
        const QKeySequence out(Qt::CTRL | Qt::Key_Minus);
        QTest::newRow("in, scrolled") << in << QPoint(700, 900) << 120;
        QTest::newRow("in, at home") << in << QPoint(0, 0) << 120;
        QTest::newRow("out, scrolled") << out << QPoint(700, 900) << 80;
        QTest::newRow("out, at home") << out << QPoint(0, 0) << 80;
    }
    void zoomKeysKeepTheCentre()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QPoint, scroll);
        QFETCH(int, percent);
        TForm1 form;
        form.resize(900, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, DrawingWithFrames({3000, 2800}, {}), 300);
        ScrollTo(form, scroll);
        const QSize visible = form.ScrollBox1->viewport()->size();
        const QPointF middle = QPointF(visible.width(), visible.height()) / 2;
        const QPointF pictureAtMiddle = QPointF(ScrollPosition(form)) + middle; // at 100 %
        QTest::keySequence(&form, keys);
        QCOMPARE(form.State.ZoomPercent, percent);
        // The scroll position that puts the point back in the middle, within the scroll range.
        const QPointF wanted = pictureAtMiddle * (percent / 100.0) - middle;
        const QPoint reachable(
            std::clamp(qRound(wanted.x()), 0, form.ScrollBox1->horizontalScrollBar()->maximum()),
            std::clamp(qRound(wanted.y()), 0, form.ScrollBox1->verticalScrollBar()->maximum()));
        const QPoint error = ScrollPosition(form) - reachable;
        QVERIFY2(std::abs(error.x()) <= 1 && std::abs(error.y()) <= 1,
                 qPrintable(QStringLiteral("scrolled to (%1, %2) instead of (%3, %4)")
                                .arg(ScrollPosition(form).x())
                                .arg(ScrollPosition(form).y())
                                .arg(reachable.x())
                                .arg(reachable.y())));
        // The zoom tool's own click still keeps the scroll position.
        const QPoint kept = ScrollPosition(form);
        QTest::mouseClick(form.btnZoom, Qt::LeftButton);
        ClickPicture(form, QStringLiteral("L"));
        QCOMPARE(ScrollPosition(form), kept);
    }

    void handDrag_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<QPoint>("scrolled");
        QTest::newRow("50 to the right")
            << QPoint(200, 200) << QPoint(400, 400) << QPoint(450, 400) << QPoint(150, 200);
        QTest::newRow("up and left")
            << QPoint(200, 200) << QPoint(400, 400) << QPoint(380, 330) << QPoint(220, 270);
        QTest::newRow("stops at the start")
            << QPoint(30, 10) << QPoint(400, 400) << QPoint(450, 450) << QPoint(0, 0);
    }
    void handDrag()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, press);
        QFETCH(QPoint, move);
        QFETCH(QPoint, scrolled);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, DrawingWithFrames({2000, 2000}, {}), 96);
        QVERIFY(form.btnHand->isChecked());
        ScrollTo(form, start);
        const QImage before = form.Document->picture().pixels.copy();
        QTest::mousePress(form.Image1, Qt::LeftButton, {}, press);
        QCOMPARE(static_cast<const HandTool*>(form.CurrentTool())->GrabbedAt(), press);
        QTest::mouseMove(form.Image1, move);
        QCOMPARE(ScrollPosition(form), scrolled);
        // The hair lines were placed before this move scrolled.
        QCOMPARE(QPoint(form.RsRuler1->HairLinePos(), form.RsRuler2->HairLinePos()), move - start);
        QTest::mouseRelease(form.Image1, Qt::LeftButton, {}, move);
        // The numbering has followed the drag.
        QVERIFY(OffsetsFollowScroll(form, 96, 96));
        QVERIFY(form.Document->picture().pixels == before);
    }

    void handDragAgainAndToTheEnd()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        InstallForTest(form, DrawingWithFrames({2000, 2000}, {}), 96);
        ScrollTo(form, {200, 200});
        QScrollBar* horizontal = form.ScrollBox1->horizontalScrollBar();
        // Each drag starts from where the last one left the picture.
        for (int expected : {150, 100}) {
            QTest::mousePress(form.Image1, Qt::LeftButton, {}, {400, 400});
            QTest::mouseMove(form.Image1, {450, 400});
            QTest::mouseRelease(form.Image1, Qt::LeftButton, {}, {450, 400});
            QCOMPARE(horizontal->value(), expected);
        }
        // A long drag to the left stops at the end of the range.
        QTest::mousePress(form.Image1, Qt::LeftButton, {}, {1900, 400});
        QTest::mouseMove(form.Image1, {100, 400});
        QTest::mouseRelease(form.Image1, Qt::LeftButton, {}, {100, 400});
        QVERIFY(horizontal->maximum() < 1900);
        QCOMPARE(horizontal->value(), horizontal->maximum());
        // Moving without the left button, or dragging with the right one, scrolls nothing.
        const QPoint position = ScrollPosition(form);
        HoverPicture(form, {10, 10});
        QTest::mousePress(form.Image1, Qt::RightButton, {}, {400, 400});
        QTest::mouseMove(form.Image1, {500, 500});
        QTest::mouseRelease(form.Image1, Qt::RightButton, {}, {500, 500});
        QCOMPARE(ScrollPosition(form), position);
    }
};

QTEST_MAIN(ViewUiTest)
#include "view_ui_test.moc"
