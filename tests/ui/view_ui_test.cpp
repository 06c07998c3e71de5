#include "UiFixtures.h"
#include "tools/PictureView.h"
#include "tools/RsRuler.h"
#include "ui/ScratchDirectory.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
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
        const QImage before = form.Picture1.pixels.copy();
        ClickPicture(form, clicks);
        QCOMPARE(form.Image1->size(), shown);
        QCOMPARE(form.RsRuler1->Scale(), scale1);
        QCOMPARE(form.RsRuler2->Scale(), scale2);
        QCOMPARE(form.StatusText(4), QStringLiteral("Zoom=%1%").arg(percent));
        QCOMPARE(form.State.ZoomPercent, percent);
        QCOMPARE(form.State.ImageWidth, 1000);
        QVERIFY(form.Picture1.pixels == before);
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
        // 96 dpi at 100 % on a 96 ppi screen: 96 pixels are an inch.
        QTest::newRow("hand") << "btnHand" << 0 << "C" << QPoint(0, 0) << QPoint(96, 48)
                              << QPoint(96, 48) << "X=2.54"
                              << "Y=1.27";
        QTest::newRow("pen at the crosshair")
            << "btnPen" << 0 << "C" << QPoint(0, 0) << QPoint(96, 48) << QPoint(105, 57) << "X=2.78"
            << "Y=1.51";
        QTest::newRow("eraser") << "btnErase" << 0 << "C" << QPoint(0, 0) << QPoint(96, 48)
                                << QPoint(105, 57) << "X=2.78"
                                << "Y=1.51";
        QTest::newRow("fill") << "btnBrush" << 0 << "C" << QPoint(0, 0) << QPoint(96, 48)
                              << QPoint(96, 48) << "X=2.54"
                              << "Y=1.27";
        QTest::newRow("zoom, decimal comma") << "btnZoom" << 0 << "de_DE" << QPoint(0, 0)
                                             << QPoint(96, 48) << QPoint(96, 48) << "X=2,54"
                                             << "Y=1,27";
        QTest::newRow("millimetres")
            << "btnHand" << 1 << "C" << QPoint(0, 0) << QPoint(96, 0) << QPoint(96, 0) << "X=25.4"
            << "Y=0";
        QTest::newRow("inches, scrolled: the read-out keeps the picture's edge")
            << "btnHand" << 2 << "C" << QPoint(100, 50) << QPoint(196, 98) << QPoint(96, 48)
            << "X=2.04"
            << "Y=1.02";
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
        QLocale::setDefault(QLocale(locale));
        TForm1 form;
        form.RsRuler1->SetScreenPixelsPerInch(96);
        form.RsRuler2->SetScreenPixelsPerInch(96);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.State.UnitIndex = unit;
        form.ApplyUnit(unit);
        InstallForTest(form, DrawingWithFrames({1500, 1500}, {}), 96);
        QCOMPARE(form.RsRuler1->Scale(), 100);
        QCOMPARE(form.RsRuler2->Scale(), 100);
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
        const QImage before = form.Picture1.pixels.copy();
        QTest::mousePress(form.Image1, Qt::LeftButton, {}, press);
        QCOMPARE(QPoint(form.State.HandStartX, form.State.HandStartY), press);
        QTest::mouseMove(form.Image1, move);
        QCOMPARE(ScrollPosition(form), scrolled);
        // The hair lines were placed before this move scrolled.
        QCOMPARE(QPoint(form.RsRuler1->HairLinePos(), form.RsRuler2->HairLinePos()), move - start);
        QTest::mouseRelease(form.Image1, Qt::LeftButton, {}, move);
        // The numbering has followed the drag.
        QVERIFY(OffsetsFollowScroll(form, 96, 96));
        QVERIFY(form.Picture1.pixels == before);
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
