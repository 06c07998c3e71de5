#include "core/image/PictureFile.h"
#include "core/job/MeasureJob.h"
#include "core/job/ResultsCsv.h"

#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <numbers>

using namespace arealyx;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNone = std::numeric_limits<double>::quiet_NaN(); // not checked for the shape

QPainterPath EllipsePath(double a, double b)
{
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), a, b);
    return path;
}

QPainterPath RectanglePath(double length, double width)
{
    QPainterPath path;
    path.addRect(QRectF(-length / 2, -width / 2, length, width));
    return path;
}

// What a scanner gives of a black shape on white paper, antialiased: `shape` in inches with y
// upwards, turned `degrees` counter-clockwise, in the middle of a 3-inch square page.
QImage Scan(const QPainterPath& shape, double degrees, int dpiX, int dpiY)
{
    QImage page(3 * dpiX, 3 * dpiY, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.setTransform(QTransform(dpiX, 0, 0, -dpiY, 1.5 * dpiX, 1.5 * dpiY));
    painter.rotate(degrees);
    painter.drawPath(shape);
    return page;
}

// The distance between two directions of a line, in degrees.
double AngleError(double measured, double expected)
{
    const double d = std::fmod(std::abs(measured - expected), 180.0);
    return std::min(d, 180 - d);
}

} // namespace

class FigureShapeTest : public QObject {
    Q_OBJECT
private slots:
    // Generated shapes opened with the default settings, found and measured in inches, against
    // their geometry.
    void shapeMeasures_data()
    {
        QTest::addColumn<QPainterPath>("shape");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<double>("feretMax");
        QTest::addColumn<double>("feretAngle");
        QTest::addColumn<double>("feretMin");
        QTest::addColumn<double>("major");
        QTest::addColumn<double>("minor");
        QTest::addColumn<double>("circularity");

        // A uniform rectangle of length L has the variance L^2 / 12 along it, an ellipse of
        // semi-axis a has a^2 / 4: the same ellipse has the axes 2 L / sqrt(3).
        const double r3 = 2 / std::sqrt(3.0);
        for (double degrees : {0.0, 20.0, 30.0, 45.0, 60.0}) {
            QTest::addRow("ellipse 2 x 1 in at %g", degrees)
                << EllipsePath(1, 0.5) << degrees << 300 << 300 << 2.0 << degrees << 1.0 << 2.0
                << 1.0 << kNone;
            // Its two diagonals are equally long, so the direction is not checked.
            QTest::addRow("rectangle 2 x 1 in at %g", degrees)
                << RectanglePath(2, 1) << degrees << 300 << 300 << std::sqrt(5.0) << kNone << 1.0
                << 2 * r3 << r3 << kNone;
        }
        QTest::newRow("disk 1.5 in") << EllipsePath(0.75, 0.75) << 0.0 << 300 << 300 << 1.5 << kNone
                                     << 1.5 << 1.5 << 1.5 << 1.0;
        QTest::newRow("square 1.5 in at 20")
            << RectanglePath(1.5, 1.5) << 20.0 << 300 << 300 << 1.5 * std::sqrt(2.0) << kNone << 1.5
            << 1.5 * r3 << 1.5 * r3 << kPi / 4;
        // Half as many pixels down as across: the shape must not lean.
        QTest::newRow("ellipse 2 x 1 in at 30, 300 x 150 dpi")
            << EllipsePath(1, 0.5) << 30.0 << 300 << 150 << 2.0 << 30.0 << 1.0 << 2.0 << 1.0
            << kNone;
    }

    void shapeMeasures()
    {
        QFETCH(QPainterPath, shape);
        QFETCH(double, degrees);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(double, feretMax);
        QFETCH(double, feretAngle);
        QFETCH(double, feretMin);
        QFETCH(double, major);
        QFETCH(double, minor);
        QFETCH(double, circularity);

        const FigureResults v = MeasureOne(Scan(shape, degrees, dpiX, dpiY), dpiX, dpiY);
        const double lengths[] = {v.FeretMaxValue / feretMax - 1, v.FeretMinValue / feretMin - 1,
                                  v.MajorAxisValue / major - 1, v.MinorAxisValue / minor - 1};
        const double orientation = major == minor ? 0 : AngleError(v.Orientation, degrees);
        const double feretTurn = std::isnan(feretAngle) ? 0 : AngleError(v.FeretAngle, feretAngle);
        const QString line =
            QStringLiteral("feret max %1 %, min %2 %, major %3 %, minor %4 %, orientation %5 deg, "
                           "feret angle %6 deg, circularity %7, solidity %8")
                .arg(100 * lengths[0], 0, 'f', 3)
                .arg(100 * lengths[1], 0, 'f', 3)
                .arg(100 * lengths[2], 0, 'f', 3)
                .arg(100 * lengths[3], 0, 'f', 3)
                .arg(orientation, 0, 'f', 3)
                .arg(feretTurn, 0, 'f', 3)
                .arg(v.Circularity, 0, 'f', 4)
                .arg(v.Solidity, 0, 'f', 4);
        qInfo().noquote() << QTest::currentDataTag() << line;
        QVERIFY2(std::abs(lengths[0]) <= 0.005, qPrintable(line));
        for (int i = 1; i < 4; ++i)
            QVERIFY2(std::abs(lengths[i]) <= 0.01, qPrintable(line));
        QVERIFY2(orientation <= 1, qPrintable(line));
        // An ellipse's longest chord changes by under a pixel over two degrees.
        QVERIFY2(feretTurn <= 2, qPrintable(line));
        if (!std::isnan(circularity))
            QVERIFY2(std::abs(v.Circularity - circularity) <= 0.02, qPrintable(line));
        QCOMPARE(v.AspectRatio, v.MajorAxisValue / v.MinorAxisValue);
        QVERIFY2(v.Solidity > 0.97 && v.Solidity <= 1.0, qPrintable(line));
    }

    // Figures a pixel or two across: the calipers still span whole pixels.
    void thinFigures_data()
    {
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<double>("feretMax");
        QTest::addColumn<double>("feretMin");
        QTest::newRow("one pixel") << QRect(3, 4, 1, 1) << 1.0 << 1.0;
        QTest::newRow("a row of 10") << QRect(2, 5, 10, 1) << 10.0 << 1.0;
        QTest::newRow("a column of 7") << QRect(6, 1, 1, 7) << 7.0 << 1.0;
        QTest::newRow("a bar 2 x 40") << QRect(1, 2, 40, 2) << std::hypot(40.0, 2.0) << 2.0;
    }
    void thinFigures()
    {
        QFETCH(QRect, pixels);
        QFETCH(double, feretMax);
        QFETCH(double, feretMin);
        QImage image(50, 12, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                image.setPixel(x, y, ColorToRgb(kLime));
        const FigureAnalysis analysis = AnalyzeFigures(image, kLime, 100, 100);
        QCOMPARE(analysis.Figures.size(), std::size_t(1));
        const Figure& f = analysis.Figures.front();
        QVERIFY2(std::abs(f.FeretMax * 100 - feretMax) < 0.3,
                 qPrintable(QString::number(f.FeretMax * 100)));
        QVERIFY2(std::abs(f.FeretMin * 100 - feretMin) < 1e-9,
                 qPrintable(QString::number(f.FeretMin * 100)));
        QVERIFY(f.ConvexArea * 100 * 100 >= double(f.PixelCount) * (1 - 1e-12));
    }

    // A crescent: a disk with a smaller disk taken out of its side, far from convex.
    void crescentSolidity()
    {
        QPainterPath inner;
        inner.addEllipse(QPointF(0.35, 0), 0.6, 0.6);
        const QPainterPath crescent = EllipsePath(0.75, 0.75).subtracted(inner);
        const FigureResults v = MeasureOne(Scan(crescent, 0, 300, 300), 300, 300);
        qInfo("crescent: area %.4f in2, convex area %.4f in2, solidity %.4f", v.AreaValue,
              v.ConvexAreaValue, v.Solidity);
        QCOMPARE(v.Solidity, v.AreaValue / v.ConvexAreaValue);
        QVERIFY(v.Solidity < 0.75);
        // The hull of a crescent is no smaller than the disk's own half and its tips' chord.
        QVERIFY(v.ConvexAreaValue > kPi * 0.75 * 0.75 / 2);
        QVERIFY(v.ConvexAreaValue < kPi * 0.75 * 0.75);
    }

    // The per-figure table ends with the shape, in the order scripts read it.
    void csvHeaderEndsWithTheShape()
    {
        const QByteArray header = MeasureCsvHeader(true);
        QVERIFY2(header.endsWith(",touches_edge,feret_max,feret_angle,feret_min,major_axis,"
                                 "minor_axis,orientation,convex_area,solidity,circularity,"
                                 "aspect_ratio,equivalent_diameter\n"),
                 header.constData());
    }

private:
    // The one figure found on the picture, opened as the window opens it (posterize on).
    static FigureResults MeasureOne(const QImage& page, int dpiX, int dpiY)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shape.png"));
        SavePictureFile(Picture{page, PixelFormat{24, {}}}, path, dpiX, dpiY);
        MeasureJob job;
        job.find = FigureKind::Objects;
        job.analyzeFigures = true;
        job.unitIndex = kUnitInches;
        job.dpiX = dpiX;
        job.dpiY = dpiY;
        const MeasureJobResult r = RunMeasureJob(path, job);
        if (r.figures.Figures.size() != 1) qFatal("found %zu figures", r.figures.Figures.size());
        return FigureResultsOf(r, r.figures.Figures.front());
    }
};

QTEST_GUILESS_MAIN(FigureShapeTest)
#include "figureshape_test.moc"
