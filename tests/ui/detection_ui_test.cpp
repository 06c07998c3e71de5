// Finding figures and straightening photos in the window read the picture as decoded: opening
// with Auto posterize on (as it comes) gives the same figures as opening with it off, and the
// user's strokes since still count.
#include "UiFixtures.h"
#include "core/PhotoFixtures.h"
#include "core/PictureFixtures.h"
#include "measure/TFindForm.h"
#include "photo/PhotoStraightening.h"
#include "photo/TStraightenForm.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"
#include "ui/StraightenFormUp.h"
#include "ui/WhenModal.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <memory>

using namespace arealyx::photofixtures;

namespace {

constexpr int kDpi = 254;

// A grey scan of two dark disks on grey paper, blurred as optics blur it, touching at one point
// when `touching`; saved as an 8-bit grey PNG, as grey scans come.
QString GreyScan(const QTemporaryDir& dir, bool touching)
{
    QImage image(420, 240, QImage::Format_RGB32);
    const double r = 90, gap = touching ? 0 : 20;
    const QPointF a(110, 120), b(110 + 2 * r + gap, 120);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPointF p(x + 0.5, y + 0.5);
            double c = 0;
            for (const QPointF centre : {a, b}) {
                const double d = std::hypot(p.x() - centre.x(), p.y() - centre.y());
                // A soft edge about two pixels wide, as a blurred scan has.
                c = std::max(c, 1 / (1 + std::exp((d - r) / 0.7)));
            }
            const int v = int(std::lround(225 - (225 - 70) * c));
            image.setPixel(x, y, qRgb(v, v, v));
        }
    const QString path = dir.filePath(touching ? "touching.png" : "disks.png");
    image.convertToFormat(QImage::Format_Grayscale8).save(path);
    return path;
}

void Open(TForm1& form, const QString& path, int autoPosterize)
{
    form.State.AutoPosterize = autoPosterize;
    form.OpenDialog1 = [=] { return TForm1::FileChoice{path, 0}; };
    form.btnOpenClick();
    form.SpinEdit1->setValue(kDpi);
    form.SpinEdit2->setValue(kDpi);
}

// Runs Find figures with the automatic answers and OK; returns what the dialog said.
QString FindAndPaint(TForm1& form)
{
    QString found;
    WhenModal([&](QWidget* dialog) {
        auto* find = qobject_cast<TFindForm*>(dialog);
        if (find == nullptr) return;
        found = find->labFound->text();
        find->OkButton->click();
    });
    form.mnuFind->trigger();
    return found;
}

int CountLime(const QImage& pixels)
{
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            count += (pixels.pixel(x, y) & 0xFFFFFF) == 0x00FF00;
    return count;
}

} // namespace

class DetectionUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;
private slots:
    void init() { scratch_ = std::make_unique<ScratchDirectory>(); }
    void cleanup() { scratch_.reset(); }

    // The same grey scan opened with Auto posterize on and off: Find figures paints the same
    // pixels and Calculate reads the same area.
    void findIgnoresPosterizeOnOpening()
    {
        QTemporaryDir dir;
        const QString path = GreyScan(dir, false);
        int painted[2] = {0, 0};
        QString area[2];
        for (int posterize : {1, 0}) {
            TForm1 form;
            Open(form, path, posterize);
            QVERIFY(form.Document->ChangedSinceSaved() == false);
            const QString found = FindAndPaint(form);
            QVERIFY2(found.startsWith(QStringLiteral("2 figures found")), qPrintable(found));
            painted[posterize] = CountLime(form.Document->picture().pixels);
            area[posterize] = form.Edit1->text();
        }
        QVERIFY(painted[0] > 0);
        QCOMPARE(painted[1], painted[0]);
        QCOMPARE(area[1], area[0]);
    }

    // Two disks touching at a point are one object; a line drawn with the paper's colour between
    // them before Find parts them, though the picture was posterized on opening.
    void aStrokeBeforeFindStillParts()
    {
        QTemporaryDir dir;
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Open(form, GreyScan(dir, true), 1);
        QTest::mouseClick(form.btnLine, Qt::LeftButton);
        form.State.CurPenWidth = 3;
        form.State.CurPenColor = arealyx::kWhite;
        // The line tool draws from tip to tip, 9 pixels right of and below the pointer.
        QTest::mousePress(form.Image1, Qt::LeftButton, {}, QPoint(291, 11));
        QTest::mouseMove(form.Image1, QPoint(291, 221));
        QTest::mouseRelease(form.Image1, Qt::LeftButton, {}, QPoint(291, 221));
        QCOMPARE(form.Document->history().SnapshotCount(), 2);
        const QString found = FindAndPaint(form);
        QVERIFY2(found.startsWith(QStringLiteral("2 figures found")), qPrintable(found));
    }

    // A click of the fill tool inside a photographed leaf, posterized into rings of colour on
    // opening, fills one ring: the status line says so and names Find figures; Undo takes the
    // words away with the fill, and a clean fill of a closed contour says nothing.
    void aFillInsideALeafSaysSo()
    {
        QTemporaryDir dir;
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(QColor(236, 232, 222));
        {
            QPainter p(&photo);
            fixtures::PaintShadedLeaf(p, QPointF(200, 150), 110, 80, QColor(130, 180, 80),
                                      QColor(50, 100, 35));
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::black, 3));
            p.drawRect(340, 230, 50, 50);
        }
        const QString path = dir.filePath("leaf.png");
        QVERIFY(photo.save(path));
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Open(form, path, 1);
        const QString zoom = form.StatusText(4);
        QTest::mouseClick(form.btnBrush, Qt::LeftButton);
        // The bucket's drip is below and right of the pointer: click just off the middle.
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(190, 140));
        QVERIFY2(form.StatusText(4).contains(QStringLiteral("Find figures")),
                 qPrintable(form.StatusText(4)));
        form.mnuUndoClick();
        QCOMPARE(form.StatusText(4), zoom);
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(355, 245));
        QCOMPARE(form.StatusText(4), zoom);
    }

    // A phone photo straightened from its four marks and its leaves found: the same resolution
    // and the same area whether the photo was opened with Auto posterize on or off.
    void straightenIgnoresPosterizeOnOpening()
    {
        QTemporaryDir dir;
        Scene scene;
        scene.leaves = Leaves();
        const QString path = dir.filePath("photo.png");
        QVERIFY(Photograph(scene, Camera{20, 10, 5}).save(path));
        int dpi[2] = {0, 0};
        QString area[2];
        QString status[2];
        for (int posterize : {1, 0}) {
            TForm1 form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.State.AutoPosterize = posterize;
            form.OpenDialog1 = [=] { return TForm1::FileChoice{path, 0}; };
            form.btnOpenClick();
            WhenStraightenFormUp(form, [&](TStraightenForm* dialog) {
                status[posterize] = dialog->labStatus->text();
                dialog->edWidth->setValue(18);
                dialog->edHeight->setValue(14);
                dialog->cbUnit->setCurrentIndex(0);
                dialog->OkButton->click();
            });
            form.mnuStraightenMarks->trigger();
            dpi[posterize] = form.Document->DpiX();
            QVERIFY2(form.Document->Source() == arealyx::ResolutionSource::ReferenceMarks,
                     qPrintable(status[posterize]));
            const QString found = FindAndPaint(form);
            QVERIFY2(found.startsWith(QStringLiteral("4 figures found")), qPrintable(found));
            area[posterize] = form.Edit1->text();
        }
        QCOMPARE(status[1], status[0]);
        QCOMPARE(dpi[1], dpi[0]);
        QCOMPARE(area[1], area[0]);
    }
};

QTEST_MAIN(DetectionUiTest)
#include "detection_ui_test.moc"
