#include "UiFixtures.h"
#include "tools/PictureView.h"
#include "tools/RsRuler.h"
#include "ui/ScratchDirectory.h"

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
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

} // namespace

class ViewUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;

    // A shown window with a picture (1000 x 500 unless said) at 300 x 150 dpi and the zoom tool
    // down.
    static void OpenForZoom(TForm1& form, QSize size = {1000, 500})
    {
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
        QTest::addColumn<int>("scale1"); // round(300 x zoom) + 4
        QTest::addColumn<int>("scale2"); // round(150 x zoom) + 4
        QTest::newRow("in to 120") << "L" << QSize(1200, 600) << 120 << 364 << 184;
        QTest::newRow("out to 10") << "RRRRR" << QSize(100, 50) << 10 << 34 << 19;
        QTest::newRow("in to 220 and stays") << "LLLLLLL" << QSize(2200, 1100) << 220 << 664 << 334;
        QTest::newRow("60 back to 40 from 10") << "RRRRRLLLRR" << QSize(100, 50) << 10 << 34 << 19;
        QTest::newRow("out to 80") << "R" << QSize(800, 400) << 80 << 244 << 124;
    }
    void zoom()
    {
        QFETCH(QString, clicks);
        QFETCH(QSize, shown);
        QFETCH(int, percent);
        QFETCH(int, scale1);
        QFETCH(int, scale2);
        TForm1 form;
        OpenForZoom(form);
        const QImage before = form.Picture1.pixels.copy();
        ClickPicture(form, clicks);
        QCOMPARE(form.Image1->size(), shown);
        QCOMPARE(form.RsRuler1->Scale(), scale1);
        QCOMPARE(form.RsRuler2->Scale(), scale2);
        QCOMPARE(form.StatusText(4), QStringLiteral("Zoom=%1%").arg(percent));
        QCOMPARE(form.State.ImageWidth, 1000);
        QVERIFY(form.Picture1.pixels == before);
    }

    void middleClickReapplies()
    {
        TForm1 form;
        OpenForZoom(form);
        ClickPicture(form, QStringLiteral("L"));
        const double factor = form.State.ZoomFactor;
        form.Image1->setFixedSize(10, 10);
        form.RsRuler1->SetScale(50);
        form.RsRuler2->SetScale(50);
        form.SetStatusText(4, QString());
        ClickPicture(form, QStringLiteral("M"));
        QCOMPARE(form.State.ZoomFactor, factor);
        QCOMPARE(form.Image1->size(), QSize(1200, 600));
        QCOMPARE(form.RsRuler1->Scale(), 364);
        QCOMPARE(form.RsRuler2->Scale(), 184);
        QCOMPARE(form.StatusText(4), QStringLiteral("Zoom=120%"));
    }

    // Zooming keeps the scroll position (within the new range) and the rulers' numbering.
    void zoomKeepsScrollAndOffsets()
    {
        TForm1 form;
        OpenForZoom(form, {2000, 2000});
        ScrollTo(form, {300, 200});
        form.UpdateRulerOffsets();
        const double offset1 = form.RsRuler1->Offset();
        const double offset2 = form.RsRuler2->Offset();
        QVERIFY(offset1 > 0);
        ClickPicture(form, QStringLiteral("L"));
        QCOMPARE(ScrollPosition(form), QPoint(300, 200));
        QCOMPARE(form.RsRuler1->Offset(), offset1);
        QCOMPARE(form.RsRuler2->Offset(), offset2);
        ClickPicture(form, QStringLiteral("RRRRRR"));
        QCOMPARE(ScrollPosition(form), QPoint(0, 0)); // the 10 % view fits: no range left
        QCOMPARE(form.RsRuler1->Offset(), offset1);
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
        QCOMPARE(form.RsRuler1->Scale(), 23); // round(96 x 0.2) + 4
        QTest::mouseClick(form.btnPen, Qt::LeftButton);
        HoverPicture(form, {10, 20});
        QCOMPARE(form.RsRuler1->HairLinePos(), 55);
        QCOMPARE(form.RsRuler2->HairLinePos(), 65);
        // 55 px x 100 / 23 / 96 ppi x 2.54 = 6.327 cm; 65 px reads 7.477 cm.
        QCOMPARE(form.StatusText(2), QStringLiteral("X=6.33"));
        QCOMPARE(form.StatusText(3), QStringLiteral("Y=7.48"));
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
        form.UpdateRulerOffsets();
        const double offset1 = form.RsRuler1->Offset();
        const QImage before = form.Picture1.pixels.copy();
        QTest::mousePress(form.Image1, Qt::LeftButton, {}, press);
        QCOMPARE(QPoint(form.State.HandStartX, form.State.HandStartY), press);
        QTest::mouseMove(form.Image1, move);
        QCOMPARE(ScrollPosition(form), scrolled);
        // The hair lines were placed before this move scrolled.
        QCOMPARE(QPoint(form.RsRuler1->HairLinePos(), form.RsRuler2->HairLinePos()), move - start);
        QTest::mouseRelease(form.Image1, Qt::LeftButton, {}, move);
        // The numbering catches up only at the next layout change.
        QCOMPARE(form.RsRuler1->Offset(), offset1);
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
