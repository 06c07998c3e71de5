#include "UiFixtures.h"
#include "core/PhotoFixtures.h"
#include "core/i18n/ShownTexts.h"
#include "photo/PhotoStraightening.h"
#include "photo/TStraightenForm.h"
#include "tools/PictureView.h"
#include "ui/StraightenFormUp.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>

Q_DECLARE_METATYPE(arealyx::photofixtures::Scene)
Q_DECLARE_METATYPE(arealyx::photofixtures::Camera)

using namespace arealyx::photofixtures;

namespace {

// A phone photo as opening a JPEG without a stated resolution gives it: a guessed 72 dpi.
void InstallPhoto(TForm1& form, const QImage& photo)
{
    arealyx::Picture picture;
    picture.pixels = photo;
    picture.format.bitsPerPixel = 24;
    arealyx::PictureOrigin origin;
    origin.resolution.dpiX = origin.resolution.dpiY = 72;
    origin.resolution.source = arealyx::ResolutionSource::Default;
    origin.path = QStringLiteral("photo.jpg");
    form.Document->Install(std::move(picture), origin);
}

double Distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

Scene Sheet()
{
    Scene scene;
    scene.leaves = Leaves();
    return scene;
}

} // namespace

// Tools > Straighten from marks and Tools > Reference square in the window: the reference shown
// for the user to confirm or click, OK as one undo step back to the photo, Cancel nothing.
class StraightenUiTest : public QObject {
    Q_OBJECT
private slots:
    void straightenThenUndoAndRedo_data()
    {
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<Camera>("camera");
        QTest::addColumn<bool>("square");
        QTest::addColumn<bool>("found");
        // Where the user clicks, off each mark's true centre (the square's middle) by this much;
        // after Pick by hand when the reference was found.
        QTest::addColumn<QList<QPointF>>("clicks");
        QTest::newRow("marks found and confirmed")
            << Sheet() << Camera{20, 10, 5} << false << true << QList<QPointF>{};
        Scene larger = Sheet();
        // One mark drawn twice as wide as the others: no one printed mark makes the four.
        larger.missingMark = 2;
        larger.dots = {{QPointF(180, 140), 10}};
        QTest::newRow("a mark twice as wide: the marks clicked a few pixels off")
            << larger << Camera{20, -10, 5} << false << false
            << QList<QPointF>{QPointF(3, -2), QPointF(-4, 1), QPointF(2, 4), QPointF(-3, -3)};
        Scene square;
        square.marks = false;
        square.leaves = Leaves();
        square.squareMm = 40;
        square.squareAt = QPointF(150, 115);
        Camera squareCamera{15, 0, 10};
        squareCamera.centreMm = QPointF(100, 80);
        QTest::newRow("square found") << square << squareCamera << true << true << QList<QPointF>{};
        QTest::newRow("square picked by hand: one click inside it")
            << square << squareCamera << true << true << QList<QPointF>{QPointF(-30, 20)};
    }
    void straightenThenUndoAndRedo()
    {
        QFETCH(Scene, scene);
        QFETCH(Camera, camera);
        QFETCH(bool, square);
        QFETCH(bool, found);
        QFETCH(QList<QPointF>, clicks);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage photo = Photograph(scene, camera);
        InstallPhoto(form, photo);
        QAction* command = square ? form.mnuReferenceSquare : form.mnuStraightenMarks;
        QVERIFY(command->isEnabled());
        const QTransform toPhoto = SheetToPhoto(camera);
        std::array<QPointF, 4> truth;
        const auto sheet = square ? scene.SquareCorners() : scene.MarkCentres();
        for (std::size_t k = 0; k < 4; ++k)
            truth[k] = toPhoto.map(sheet[k]);

        QString status;
        QString statusAfterClicks;
        QList<QPointF> shown;
        bool pixelsKept = false;
        bool okBeforeClicks = false;
        bool okAfterPickByHand = false;
        WhenStraightenFormUp(form, [&](TStraightenForm* dialog) {
            status = dialog->labStatus->text();
            okBeforeClicks = dialog->OkButton->isEnabled();
            if (found && !clicks.isEmpty()) {
                dialog->btnPickByHand->click();
                okAfterPickByHand = dialog->OkButton->isEnabled();
            }
            const QPointF middle = (truth[0] + truth[2]) / 2;
            for (int k = 0; k < clicks.size(); ++k) {
                // Mouse positions are whole pixels: the click lands where the user's could.
                const QPoint at = ((square ? middle : truth[std::size_t(k)]) + clicks[k]).toPoint();
                QTest::mouseClick(form.Image1, Qt::LeftButton, {}, at);
            }
            statusAfterClicks = dialog->labStatus->text();
            shown = form.Image1->Reference().points;
            pixelsKept = form.Document->picture().pixels == photo;
            dialog->edWidth->setValue(square ? 4 : 18);
            if (!square) dialog->edHeight->setValue(14);
            dialog->cbUnit->setCurrentIndex(0);
            dialog->OkButton->click();
        });
        command->trigger();

        QVERIFY(pixelsKept);
        QCOMPARE(okBeforeClicks, found);
        QVERIFY(!okAfterPickByHand);
        if (!found) QVERIFY2(status.contains(QStringLiteral("not found")), qPrintable(status));
        // Marks placed by hand are not said to be found.
        QVERIFY2(statusAfterClicks.contains(square || clicks.isEmpty() ? QStringLiteral("found")
                                                                       : QStringLiteral("placed")),
                 qPrintable(statusAfterClicks));
        QCOMPARE(shown.size(), 4);
        for (std::size_t k = 0; k < 4; ++k)
            // The marks' centres to a fraction of a pixel, the square's corners to half of one.
            QVERIFY2(Distance(shown[int(k)], truth[k]) < (square ? 0.5 : 0.3),
                     qPrintable(QStringLiteral("point %1 shown at %2,%3, truly %4,%5")
                                    .arg(k)
                                    .arg(shown[int(k)].x())
                                    .arg(shown[int(k)].y())
                                    .arg(truth[k].x())
                                    .arg(truth[k].y())));
        QVERIFY(form.Image1->Reference().points.isEmpty()); // the overlay ends with the dialog

        // The straightened picture, with its resolution from the reference.
        const arealyx::PictureDocument& document = *form.Document;
        const int dpi = document.DpiX();
        QCOMPARE(document.DpiY(), dpi);
        QCOMPARE(document.FileDpiX(), dpi);
        QCOMPARE(document.Source(), square ? arealyx::ResolutionSource::ReferenceSquare
                                           : arealyx::ResolutionSource::ReferenceMarks);
        QCOMPARE(form.SpinEdit1->value(), dpi);
        QCOMPARE(form.SpinEdit2->value(), dpi);
        const QString tip = form.SpinEdit1->toolTip();
        QVERIFY2(tip.contains(QString::number(dpi)) &&
                     tip.contains(square ? QStringLiteral("reference square")
                                         : QStringLiteral("reference marks")),
                 qPrintable(tip));
        QCOMPARE(form.StatusText(0), QStringLiteral("photo.jpg")); // no guessed-resolution warning
        const QSize size = document.picture().pixels.size();
        if (square) {
            // The whole photo is kept; the square's side is 4 cm at the resolution.
            QVERIFY(size.width() > 0 && size.height() > 0);
        } else {
            // Only the marks' rectangle, 18 x 14 cm, is kept.
            QVERIFY2(std::abs(size.width() - 18 / 2.54 * dpi) <= 1.5 &&
                         std::abs(size.height() - 14 / 2.54 * dpi) <= 1.5,
                     qPrintable(QStringLiteral("%1 x %2 at %3 dpi")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(dpi)));
        }
        QCOMPARE(form.State.ZoomPercent, 100);
        QCOMPARE(form.ScrollBox1->horizontalScrollBar()->value(), 0);
        QCOMPARE(form.ScrollBox1->verticalScrollBar()->value(), 0);
        const QImage straightened = document.picture().pixels.copy();
        QCOMPARE(document.history().SnapshotCount(), 2);
        QVERIFY(form.mnuUndo->isEnabled());

        // One step back to the photo: its pixels, size and resolution, and forward again.
        QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(document.picture().pixels, photo);
        QCOMPARE(document.Source(), arealyx::ResolutionSource::Default);
        QCOMPARE(form.SpinEdit1->value(), 72);
        QCOMPARE(document.FileDpiX(), 0);
        QVERIFY(!form.mnuUndo->isEnabled());
        QTest::keyClick(&form, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(document.picture().pixels, straightened);
        QCOMPARE(form.SpinEdit1->value(), dpi);
        QVERIFY(!form.mnuRedo->isEnabled());
    }

    // Cancel and Escape leave the photo, its resolution, its history and the view as they were,
    // whatever was clicked meanwhile.
    void cancelChangesNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelChangesNothing()
    {
        QFETCH(bool, escape);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const Scene scene = Sheet();
        const Camera camera{15, 0, 0};
        const QImage photo = Photograph(scene, camera);
        InstallPhoto(form, photo);
        const QStringList before = DescribeWindow(form);
        int shownWhileOpen = 0;
        WhenStraightenFormUp(form, [&](TStraightenForm* dialog) {
            QTest::mouseClick(form.Image1, Qt::LeftButton, {},
                              SheetToPhoto(camera).map(scene.MarkCentres()[1]).toPoint());
            shownWhileOpen = int(form.Image1->Reference().points.size());
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->CancelButton->click();
        });
        form.mnuStraightenMarks->trigger();
        QCOMPARE(shownWhileOpen, 4);
        QCOMPARE(form.Document->picture().pixels, photo);
        QCOMPARE(DescribeWindow(form), before);
        QVERIFY(form.Image1->Reference().points.isEmpty());
        QVERIFY(form.Straightening()->Form() == nullptr);
    }
};

QTEST_MAIN(StraightenUiTest)
#include "straighten_ui_test.moc"
