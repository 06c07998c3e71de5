// The picture of the outlines: edges, numbers, polygons and size, drawn from what a file measured.
#include "core/PictureFixtures.h"

#include "core/image/PngFile.h"
#include "core/job/MeasureJob.h"
#include "core/job/Overlay.h"
#include "core/measure/Measurement.h"

#include <QGuiApplication>
#include <QTest>

using namespace arealyx;
using namespace fixtures;

namespace {

constexpr int kW = 220;
constexpr int kH = 160;
const QRect kHoled(30, 20, 60, 60); // figure 1, with a hole
const QRect kHole(50, 40, 20, 20);
const QRect kPlain(130, 40, 50, 60); // figure 2
const QList<QPointF> kPolygon = {{120, 30}, {195, 30}, {195, 112}, {120, 112}};

// Two lime figures on white paper; the first has a white hole.
Picture Sheet()
{
    Picture p;
    p.pixels = QImage(kW, kH, QImage::Format_RGB32);
    p.pixels.fill(Qt::white);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if ((kHoled.contains(x, y) && !kHole.contains(x, y)) || kPlain.contains(x, y))
                p.pixels.setPixel(x, y, ColorToRgb(kLime));
    return p;
}

bool IsFill(const QImage& image, int x, int y)
{
    return image.rect().contains(x, y) &&
           (image.pixel(x, y) & 0xFFFFFF) == (ColorToRgb(kLime) & 0xFFFFFF);
}

bool IsBlack(QRgb c)
{
    return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace

class OverlayTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    MeasureJobResult result_;
    QImage measured_;
    QImage overlay_;

private slots:
    void initTestCase()
    {
        const Picture sheet = Sheet();
        const QString path =
            WriteFile(dir_, "sheet.png",
                      Encode([&](QIODevice& out) { WritePngPicture(sheet, out, 254, 254); }));
        MeasureJob job;
        job.analyzeFigures = true;
        job.keepPicture = true;
        job.polygons = {PlacedPolygon{kPolygon, false}};
        result_ = RunMeasureJob(path, job);
        QCOMPARE(int(result_.figures.Figures.size()), 2);
        measured_ = result_.picture;
        MeasureJobResult taken = result_;
        overlay_ = OverlayOfResult(taken, "sheet.png", job.polygons, kLime, 0, "eng");
    }

    void keepsThePicturesSize()
    {
        QCOMPARE(overlay_.size(), QSize(kW, kH));
        QCOMPARE(measured_.size(), QSize(kW, kH));
    }

    // Every pixel on the rim of a figure, outside or around its hole, takes the outline colour;
    // pixels farther inside keep the fill colour.
    void outlinesRunAlongEveryEdge()
    {
        const QRgb outline = OverlayOutlineColour(kLime);
        const int reach = OverlayLineWidth(overlay_.size()) / 2;
        int edges = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (!IsFill(measured_, x, y)) continue;
                bool edge = false;
                for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                    edge = edge || !IsFill(measured_, x + d.x(), y + d.y());
                bool deep = true;
                for (int dy = -reach - 1; dy <= reach + 1; ++dy)
                    for (int dx = -reach - 1; dx <= reach + 1; ++dx)
                        deep = deep && IsFill(measured_, x + dx, y + dy);
                const QRgb got = overlay_.pixel(x, y) & 0xFFFFFF;
                if (edge) {
                    ++edges;
                    QVERIFY2(got == (outline & 0xFFFFFF),
                             qPrintable(QStringLiteral("edge %1,%2").arg(x).arg(y)));
                }
                // Away from the numbers, which are written over the figures.
                const bool nearNumber = std::any_of(
                    result_.figures.Figures.begin(), result_.figures.Figures.end(),
                    [&](const Figure& f) {
                        return std::abs(x - f.CentroidX) < 14 && std::abs(y - f.CentroidY) < 14;
                    });
                if (deep && !nearNumber)
                    QVERIFY2(got == (ColorToRgb(kLime) & 0xFFFFFF),
                             qPrintable(QStringLiteral("inside %1,%2").arg(x).arg(y)));
            }
        // The two outer rims, every pixel of their sides once, and the four sides of the hole.
        QCOMPARE(edges, 2 * (60 + 58) + 4 * 20 + 2 * (50 + 58));
    }

    // The edges the count keeps for the view are the ones the outline picture finds, a figure at
    // the picture's border included.
    void countKeepsTheSameEdges()
    {
        QImage pixels = Sheet().pixels;
        for (int y = 0; y < 12; ++y)
            for (int x = kW - 30; x < kW; ++x)
                pixels.setPixel(x, y, ColorToRgb(kLime));
        std::vector<PixelRun> kept;
        ScanFillPixels(pixels, kLime, &kept);
        const FigureEdges edges = FigureEdgesOf(pixels, kLime);
        QCOMPARE(kept.size(), edges.runs.size());
        for (std::size_t i = 0; i < kept.size(); ++i)
            QVERIFY2(kept[i].y == edges.runs[i].y && kept[i].x1 == edges.runs[i].x1 &&
                         kept[i].x2 == edges.runs[i].x2,
                     qPrintable(QStringLiteral("run %1").arg(i)));
    }

    // Each figure's number is written at its centre, and no text stands anywhere else but in
    // the caption along the bottom.
    void numbersAtTheCentres()
    {
        const QList<NumberedCentre> numbers = NumberedCentres(result_, 0);
        QCOMPARE(numbers.size(), 2);
        QCOMPARE(numbers[0].number, 1);
        QCOMPARE(numbers[0].centre, QRectF(kHole).center());
        QCOMPARE(numbers[1].centre, QRectF(kPlain).center());
        const int band = kH - 2 * OverlayTextPixels(overlay_.size());
        for (int y = 0; y < band; ++y)
            for (int x = 0; x < kW; ++x) {
                if (!IsBlack(overlay_.pixel(x, y))) continue;
                const bool atANumber =
                    std::any_of(numbers.begin(), numbers.end(), [&](const NumberedCentre& n) {
                        return std::abs(x - n.centre.x()) < 10 && std::abs(y - n.centre.y()) < 10;
                    });
                QVERIFY2(atANumber, qPrintable(QStringLiteral("black at %1,%2").arg(x).arg(y)));
            }
        for (const NumberedCentre& n : numbers) {
            int dark = 0;
            for (int dy = -6; dy <= 6; ++dy)
                for (int dx = -6; dx <= 6; ++dx)
                    dark += IsBlack(overlay_.pixel(n.centre.toPoint() + QPoint(dx, dy)));
            QVERIFY2(dark > 5, qPrintable(QString::number(n.number)));
        }
        int captionDark = 0;
        for (int y = band; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                captionDark += IsBlack(overlay_.pixel(x, y));
        QVERIFY(captionDark > 20);
    }

    // The polygon's sides are drawn in their own colour, clear of the figures' outline.
    void polygonOutlined()
    {
        for (int i = 0; i < kPolygon.size(); ++i) {
            const QPointF a = kPolygon[i];
            const QPointF b = kPolygon[(i + 1) % kPolygon.size()];
            for (double t = 0.1; t < 0.9; t += 0.1) {
                const QPoint p = (a + (b - a) * t).toPoint();
                bool blue = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QRgb c = overlay_.pixel(p + QPoint(dx, dy));
                        blue = blue || (qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 30);
                    }
                QVERIFY2(
                    blue,
                    qPrintable(QStringLiteral("side %1 at %2,%3").arg(i).arg(p.x()).arg(p.y())));
            }
        }
    }

    void captionSaysWhatWasMeasured()
    {
        QCOMPARE(OverlayCaption("sheet.png", result_, 2, "eng"),
                 QStringLiteral(
                     "sheet.png \u00B7 254 dpi (PNG pHYs) \u00B7 cm \u00B7 2 figures \u00B7 the "
                     "fill colour as it stood"));
        QCOMPARE(OverlayCaption("sheet.png", result_, 1, "ger"),
                 QStringLiteral(
                     "sheet.png \u00B7 254 dpi (PNG pHYs) \u00B7 cm \u00B7 1 Figur \u00B7 die "
                     "Füllfarbe, wie sie war"));
    }
};

int main(int argc, char** argv)
{
    // The numbers and the caption need fonts, which need an application; no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    OverlayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "overlay_test.moc"
