/*
 * Checks the analysis of lime figures on generated pictures against values worked out from
 * geometry or by counting pixels. Shapes are drawn by testing pixel centres or filling a
 * rectangle, and small cases are spelled out as lines of characters. A slot ending in _data
 * supplies rows of pictures and expected values, and the slot of the same name runs once for each
 * row. Perimeters are lengths in horizontal pixels, so rows with unequal resolutions stretch the
 * vertical axis before comparing. The pixel scan, unit conversion, speck warning and border fill
 * are run alongside, since they must agree with the analysis or share its memory.
 */
#include "AsciiPicture.h"

#include "core/job/MeasureJob.h"
#include "core/measure/Figures.h"
#include "core/measure/FloodFill.h"
#include "core/measure/Measurement.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

using namespace arealyx;

namespace {

constexpr double kPi = std::numbers::pi;

// A white picture where every pixel whose centre lies inside the shape is lime.
QImage Digitize(QSize size, const std::function<bool(double, double)>& inside)
{
    // A new QImage holds uninitialised pixels. The loops write each one, so no fill is needed
    // first.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, ColorToRgb(inside(x + 0.5, y + 0.5) ? kLime : kWhite));
    return image;
}

QImage Ellipse(double cx, double cy, double a, double b)
{
    // The picture is about twice the centre's coordinates, so the shape stays inside as long as cx
    // >= a and cy >= b. With cx = 23.3 and a = 20 it is 48 pixels wide and the disk ends at 43.3.
    // The callers' fractional centres keep the shape from lining up with the pixel grid.
    return Digitize(QSize(int(2 * (cx + 1)), int(2 * (cy + 1))), [=](double x, double y) {
        const double u = (x - cx) / a;
        const double v = (y - cy) / b;
        return u * u + v * v <= 1;
    });
}

QImage RotatedSquare(double side, double degrees)
{
    // The square sits in the middle of a picture twice its side. Its half diagonal is about 0.71
    // of the side, so no angle pushes a corner over the border.
    const double t = degrees * kPi / 180;
    const double c = side;
    return Digitize(QSize(int(2 * c), int(2 * c)), [=](double x, double y) {
        // Turns the pixel centre into the square's own axes, where the inside test is two plain
        // range checks.
        const double u = (x - c) * std::cos(t) + (y - c) * std::sin(t);
        const double v = -(x - c) * std::sin(t) + (y - c) * std::cos(t);
        return std::abs(u) <= side / 2 && std::abs(v) <= side / 2;
    });
}

// Perimeter of an ellipse with semi-axes a and b: the trapezoid rule is exact to rounding on
// a smooth periodic integrand.
double EllipsePerimeter(double a, double b)
{
    constexpr int steps = 4096;
    double sum = 0;
    // Stops before t = 2 pi, which is the same point as t = 0 and would be counted twice. With a =
    // b = r each term is r, and the result is 2 pi r.
    for (int i = 0; i < steps; ++i) {
        const double t = 2 * kPi * i / steps;
        sum += std::hypot(a * std::sin(t), b * std::cos(t));
    }
    return sum * 2 * kPi / steps;
}

QImage Lime(QSize size, QRect rect)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(ColorToRgb(kWhite));
    // QRect's right() and bottom() are the last pixels inside, hence <=. QRect(7, 9, 100, 50)
    // covers columns 7 to 106 and rows 9 to 58.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            image.setPixel(x, y, ColorToRgb(kLime));
    return image;
}

} // namespace

// Qt Test calls the private slots by name through the meta-object, so a data slot must keep the
// name of its test plus _data.
class FiguresTest : public QObject {
    Q_OBJECT
private slots:
    void contourPerimeter_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<int>("holes");
        // The true outline's length in horizontal pixels, and the relative error allowed.
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");

        // The expected length runs along the pixels' outer edges, 2 * (100 + 50) = 300. A path
        // through the centres of the border pixels would give only 2 * (99 + 49) = 296, which is
        // outside the tolerance.
        QTest::newRow("rectangle 100 x 50")
            << Lime({120, 70}, QRect(7, 9, 100, 50)) << 300 << 300 << 0 << 300.0 << 0.005;
        QTest::newRow("rectangle 40 x 300")
            << Lime({60, 320}, QRect(3, 11, 40, 300)) << 300 << 300 << 0 << 680.0 << 0.005;
        QTest::newRow("rectangle 1000 x 7")
            << Lime({1010, 20}, QRect(4, 5, 1000, 7)) << 300 << 300 << 0 << 2014.0 << 0.005;
        // The first element spells out std::pair so that the bare braces after it can take its
        // type. The tolerance tightens as the radius grows, because the pixel steps matter less on
        // a larger disk.
        for (const auto& [r, tolerance] : {std::pair{20.0, 0.02}, {50.0, 0.01}, {200.0, 0.005}})
            QTest::addRow("disk r = %g", r)
                << Ellipse(r + 3.3, r + 5.7, r, r) << 300 << 300 << 0 << 2 * kPi * r << tolerance;
        // Turning the square leaves its true perimeter at 400, so these rows show whether the
        // measured length depends on direction.
        for (double degrees : {10.0, 22.5, 45.0})
            QTest::addRow("square 100 at %g degrees", degrees)
                << RotatedSquare(100, degrees) << 300 << 300 << 0 << 400.0 << 0.02;
        // At 300 x 150 dpi a circle of half an inch is 150 x 75 pixels.
        QTest::newRow("circle at 300 x 150 dpi")
            << Ellipse(152.4, 77.6, 150, 75) << 300 << 150 << 0 << 2 * kPi * 150 << 0.02;
        // The vertical semi-axis of 120 rows at 150 dpi is as long as 240 columns at 300 dpi, so
        // the reference ellipse has the semi-axes 90 and 240.
        QTest::newRow("upright ellipse at 300 x 150 dpi")
            << Ellipse(92.2, 121.7, 90, 120) << 300 << 150 << 0 << EllipsePerimeter(90, 240)
            << 0.02;
        // The outline of the hole counts as well as the outer one: 2 pi * 120 + 2 pi * 60 = 2 pi *
        // 180.
        QTest::newRow("ring 120 / 60")
            << Digitize({250, 250},
                        [](double x, double y) {
                            const double d = std::hypot(x - 124.6, y - 123.1);
                            return d <= 120 && d >= 60;
                        })
            << 300 << 300 << 1 << 2 * kPi * 180 << 0.02;
    }

    void contourPerimeter()
    {
        QFETCH(QImage, image);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(int, holes);
        QFETCH(double, expected);
        QFETCH(double, tolerance);

        const FigureAnalysis analysis = AnalyzeFigures(image, kLime, dpiX, dpiY);
        QCOMPARE(analysis.Figures.size(), std::size_t(1));
        const Figure& f = analysis.Figures.front();
        QCOMPARE(f.HoleCount, holes);
        // A signed relative error: 303 measured against 300 gives +0.01, which is logged as +1.00
        // %.
        const double error = f.ContourPerimeter / expected - 1;
        // The scan counts lime pixels without building figures. With a single figure in the
        // picture, both counts must be the same.
        const FillScan scan = ScanFillPixels(image, kLime);
        QCOMPARE(f.PixelCount, scan.FillPixelCount);
        // Logged before the tolerance check, so a row that fails it still shows its figures. The
        // count of edge pixels is there for comparison and is not checked.
        qInfo("contour perimeter %+.2f %%, edge pixels %+.2f %%", 100 * error,
              100 * (double(scan.EdgePixelCount) / expected - 1));
        QVERIFY2(std::abs(error) <= tolerance,
                 qPrintable(QStringLiteral("%1 against %2").arg(f.ContourPerimeter).arg(expected)));
    }

    void figuresAndHoles_data()
    {
        QTest::addColumn<QStringList>("art");
        // Per figure in reading order: pixels, left, top, right, bottom, holes, hole area.
        QTest::addColumn<QList<QList<int>>>("expected");

        // Lime pixels join through their sides only, so a shared corner does not merge the two
        // squares.
        QTest::newRow("diagonally touching squares are two figures")
            << QStringList{"......", ".gg...", ".gg...", "...gg.", "...gg.", "......"}
            << QList<QList<int>>{{4, 1, 1, 2, 2, 0, 0}, {4, 3, 3, 4, 4, 0, 0}};
        QTest::newRow("a ring is one figure with one hole")
            << QStringList{".....", ".ggg.", ".g.g.", ".ggg.", "....."}
            << QList<QList<int>>{{8, 1, 1, 3, 3, 1, 1}};
        // The background, unlike the lime, also joins through corners. The white pixel at (2, 2)
        // meets the missing corner at (3, 3) and so belongs to the outside, leaving no hole.
        QTest::newRow("a gap at a corner opens the hole")
            << QStringList{".....", ".ggg.", ".g.g.", ".gg..", "....."}
            << QList<QList<int>>{{7, 1, 1, 3, 3, 0, 0}};
        // Anything that is not lime is background: the neighbouring # and r form one hole of two
        // pixels, and the single white pixel is the other, which makes an area of 3.
        QTest::newRow("two holes, one of other colours")
            << QStringList{"gggggg", "g.g#rg", "gggggg"}
            << QList<QList<int>>{{15, 0, 0, 5, 2, 2, 3}};
        // The hole area of 9 is the whole 3 x 3 inside, 8 white pixels and the island's one. The
        // island is also listed as a figure of its own.
        QTest::newRow("an island counts inside its hole")
            << QStringList{"ggggg", "g...g", "g.g.g", "g...g", "ggggg"}
            << QList<QList<int>>{{16, 0, 0, 4, 4, 1, 9}, {1, 2, 2, 2, 2, 0, 0}};
        // The order follows each figure's first pixel, by row and then by column: (4, 0), (0, 1),
        // (0, 4). Sorting by the left edge would swap the first two.
        QTest::newRow("reading order by the top-left pixel")
            << QStringList{"....gg", "gg..gg", "gg....", "......", "g....."}
            << QList<QList<int>>{
                   {4, 4, 0, 5, 1, 0, 0}, {4, 0, 1, 1, 2, 0, 0}, {1, 0, 4, 0, 4, 0, 0}};
        QTest::newRow("a figure on the picture's border")
            << QStringList{"gggg", "g..g", "gggg"} << QList<QList<int>>{{10, 0, 0, 3, 2, 1, 2}};
        QTest::newRow("no fill colour") << QStringList{"..#", "r.."} << QList<QList<int>>{};
    }

    void figuresAndHoles()
    {
        QFETCH(QStringList, art);
        QFETCH(QList<QList<int>>, expected);

        const FigureAnalysis analysis = AnalyzeFigures(ascii::Picture(art), kLime, 96, 96);
        QList<QList<int>> found;
        std::int64_t pixels = 0;
        for (const Figure& f : analysis.Figures) {
            found.append({int(f.PixelCount), f.Bounds.left(), f.Bounds.top(), f.Bounds.right(),
                          f.Bounds.bottom(), f.HoleCount, int(f.HoleArea)});
            pixels += f.PixelCount;
        }
        QCOMPARE(found, expected);
        // The total is kept apart from the records, so it is checked against their sum.
        QCOMPARE(analysis.PixelCount, pixels);
    }

    // Degenerate outlines: the band between the pixel centres closes up to a point or a line.
    void thinFigures_data()
    {
        QTest::addColumn<QStringList>("art");
        QTest::addColumn<double>("expected");
        // The outline is the closed path through the pixel centres, widened by half a pixel all
        // round, which adds 2 pi * 0.5 = pi. For one pixel the path has no length and only pi is
        // left.
        QTest::newRow("one pixel") << QStringList{"...", ".g.", "..."} << kPi;
        // Five centres span 4 pixels, there and back makes 8.
        QTest::newRow("a row of five") << QStringList{".......", ".ggggg."} << 8 + kPi;
        // The way back cuts the inner corner through the centre of the pixel in it.
        QTest::newRow("an L of one-pixel arms")
            << QStringList{"g...", "g...", "gggg"}
            << 2 + 3 + std::hypot(2.0, 1.0) + std::hypot(1.0, 1.0) + kPi;
    }

    void thinFigures()
    {
        QFETCH(QStringList, art);
        QFETCH(double, expected);
        const FigureAnalysis analysis = AnalyzeFigures(ascii::Picture(art), kLime, 100, 100);
        QCOMPARE(analysis.Figures.size(), std::size_t(1));
        // For the L the path goes (0, 0), (0, 2), (3, 2), then back over the white pixel (1, 1): 2
        // + 3 + 2.236 + 1.414, and with pi about 11.79. QCOMPARE allows doubles a tiny relative
        // difference, so rounding in the sum does no harm.
        QCOMPARE(analysis.Figures.front().ContourPerimeter, expected);
    }

    void resultsInUnits()
    {
        // An L: a 4 x 2 bar with a 2 x 2 block under its left end, at 100 x 50 dpi.
        const QImage image = ascii::Picture({"......", ".gggg.", ".gggg.", ".gg...", ".gg..."});
        const FigureAnalysis analysis = AnalyzeFigures(image, kLime, 100, 50);
        QCOMPARE(analysis.Figures.size(), std::size_t(1));
        const Figure& f = analysis.Figures.front();
        // Centroids are measured from the picture's corner, with pixel centres at halves. The
        // bar's columns 1 to 4 average 3.0 and the block's columns 1 and 2 average 2.0, which
        // gives 32 / 12.
        QCOMPARE(f.CentroidX, (8 * 3.0 + 4 * 2.0) / 12);
        QCOMPARE(f.CentroidY, (4 * 1.5 + 4 * 2.5 + 2 * 3.5 + 2 * 4.5) / 12);

        const FigureResults in = ComputeFigureResults(f, kUnitInches, 100, 50);
        QCOMPARE(in.AreaValue, 12.0 / (100 * 50));
        QCOMPARE(in.WidthValue, 4.0 / 100);
        QCOMPARE(in.HeightValue, 4.0 / 50);
        QCOMPARE(in.CentroidXValue, f.CentroidX / 100);
        QCOMPARE(in.CentroidYValue, f.CentroidY / 50);
        // The perimeter is already in horizontal pixels, so only the horizontal resolution
        // converts it, whereas height and the vertical centroid use the vertical one.
        QCOMPARE(in.PerimeterValue, f.ContourPerimeter / 100);
        const FigureResults mm = ComputeFigureResults(f, kUnitMillimetres, 100, 50);
        // An area takes the unit factor twice, a length once.
        QCOMPARE(mm.AreaValue, in.AreaValue * 25.4 * 25.4);
        QCOMPARE(mm.HeightValue, in.HeightValue * 25.4);
        QCOMPARE(ContourPerimeterValue(analysis, kUnitCentimetres, 100),
                 f.ContourPerimeter * 2.54 / 100);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AnalyzeFigures(image, kLime, 0, 50));
    }

    // Memory whatever the number of figures: a checkerboard has a figure in every other pixel.
    // The totals keep no record, every figure's records stay within FigureAnalysisBytes, and the
    // plane the fill lends comes back clear for the next border fill.
    void checkerboardStaysInItsBound()
    {
        constexpr int side = 256;
        QImage board(side, side, QImage::Format_RGB32);
        // No two lime pixels share a side, so each is a figure by itself: 256 * 256 / 2 = 32768
        // figures, each with a perimeter of pi.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                board.setPixel(x, y, ColorToRgb((x + y) % 2 == 0 ? kLime : kWhite));
        const FigureAnalysis every = AnalyzeFigures(board, kLime, 100, 100);
        const FigureAnalysis totals =
            AnalyzeFigures(board, kLime, 100, 100, FigureDetail::TotalsOnly);
        QCOMPARE(every.Figures.size(), std::size_t(side * side / 2));
        QVERIFY(totals.Figures.empty());
        QCOMPARE(totals.PixelCount, every.PixelCount);
        QCOMPARE(totals.ContourPerimeter, every.ContourPerimeter);
        QCOMPARE(totals.ContourPerimeter, (side * side / 2) * kPi);

        constexpr std::int64_t pixels = std::int64_t(side) * side;
        // Totals alone need one bit for each pixel, 65536 / 8 = 8192 bytes, however many figures
        // there are.
        QCOMPARE(FigureAnalysisBytes(pixels, FigureDetail::TotalsOnly), pixels / 8);
        const std::int64_t held = pixels / 8 + std::int64_t(every.Figures.size() * sizeof(Figure));
        QVERIFY(held <= FigureAnalysisBytes(pixels, FigureDetail::EveryFigure));

        qsizetype perRow = 0;
        const std::uint64_t* marks = BorrowFillMarks(side, side, perRow);
        // This has to come before the fill below, which would otherwise be the last to have used
        // the plane.
        QVERIFY(std::all_of(marks, marks + perRow * side, [](std::uint64_t w) { return w == 0; }));
        // A lime frame one pixel thick: the square covers 10 to 109 and the loops whiten 11 to
        // 108. The border fill from (50, 50) must therefore cover exactly 98 x 98 pixels from (11,
        // 11).
        QImage ring = Lime(QSize(side, side), QRect(10, 10, 100, 100));
        for (int y = 11; y < 109; ++y)
            for (int x = 11; x < 109; ++x)
                ring.setPixel(x, y, ColorToRgb(kWhite));
        QCOMPARE(FloodFill(ring, QPoint(50, 50), kBlack, FillType::Border, kLime),
                 QRect(11, 11, 98, 98));
    }

    // A fill by colour on a noisy scan leaves specks of another colour in the figure: enough of
    // them is said after Calculate, a few or a hole of the drawing are not.
    void specksLeftOut_data()
    {
        QTest::addColumn<QList<QRect>>("holes");
        QTest::addColumn<bool>("warned");
        // Steps of 4 put the specks at 12 to 44, well inside the square's 10 to 49, and leave lime
        // between them even when they grow to 2 x 2.
        QList<QRect> grid; // 81 one-pixel specks in a 40 x 40 square: 5 % of it
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                grid << QRect(12 + 4 * x, 12 + 4 * y, 1, 1);
        QTest::newRow("specks all over") << grid << true;
        QList<QRect> mixed = grid.mid(0, 40); // half of them grown to two by two
        for (int i = 40; i < 81; ++i)
            mixed << QRect(grid[i].topLeft(), QSize(2, 2));
        QTest::newRow("specks of one and of four pixels") << mixed << true;
        QTest::newRow("a few specks") << grid.mid(0, kSpeckWarningCount - 1) << false;
        QTest::newRow("sparse specks: under the share") << grid.mid(0, 15) << false;
        // This one hole takes 100 of 1600 pixels, 6.25 %, which is more than the grid of specks
        // does, yet it must not warn.
        QTest::newRow("a hole of the drawing") << QList<QRect>{QRect(20, 20, 10, 10)} << false;
        QTest::newRow("no hole") << QList<QRect>{} << false;
    }

    void specksLeftOut()
    {
        QFETCH(QList<QRect>, holes);
        QFETCH(bool, warned);
        QImage image = Lime(QSize(60, 60), QRect(10, 10, 40, 40));
        std::int64_t speckPixels = 0;
        std::int64_t closedIn = 0;
        for (const QRect& hole : holes) {
            for (int y = hole.top(); y <= hole.bottom(); ++y)
                for (int x = hole.left(); x <= hole.right(); ++x)
                    image.setPixel(x, y, ColorToRgb(kWhite));
            // Only holes of at most kSpeckPixels add to the expected speck area; a larger one
            // counts as part of the drawing.
            speckPixels +=
                hole.width() * hole.height() <= kSpeckPixels ? hole.width() * hole.height() : 0;
            // Adds 1 for a one-pixel hole and 0 otherwise. In a 2 x 2 hole each pixel has white
            // neighbours, so the scan must not count it as closed in.
            closedIn += hole.width() * hole.height() == 1;
        }
        const FillScan scan = ScanFillPixels(image, kLime);
        QCOMPARE(scan.ClosedInPixelCount, closedIn);
        const FigureAnalysis analysis = AnalyzeFigures(image, kLime, 100, 100);
        QCOMPARE(analysis.SpeckArea, speckPixels);
        // The share is taken of the 40 x 40 square with its specks put back, not of the lime that
        // is left: 81 / 1600 rather than 81 / 1519.
        QCOMPARE(SpeckShare(analysis), double(speckPixels) / 1600);

        // With the figures at hand or without them, the same answer.
        const std::optional<double> found = SpecksLeftOut(image, kLime, scan, &analysis);
        QCOMPARE(SpecksLeftOut(image, kLime, scan), found);
        QCOMPARE(found.has_value(), warned);
        // A failed QCOMPARE returns from the slot, so once the check above has passed, found holds
        // a value whenever warned is true.
        if (warned) QCOMPARE(*found, double(speckPixels) / 1600);
    }
};

// Runs the slots under a QCoreApplication, which is enough for QImage and needs no display.
QTEST_GUILESS_MAIN(FiguresTest)
#include "figures_test.moc"
