/*
 * Draws lines, rectangles, ellipses, dots and segments into small in-memory pictures and checks
 * the pixels they touch. The figures share one signature and are run from a table, so the same
 * rules are tested on each at several pen widths. Most tests draw on a canvas and compare it with
 * an untouched one, either pixel by pixel or by the bounding box of the differences. Pen colours
 * are the program's integers with red in the low byte, while expected pixels are Qt's QRgb.
 */
#include "core/draw/Drawing.h"

#include <QPainterPath>
#include <QTest>

using namespace arealyx;

namespace {

// The two points are the start and the end of the drag, in that order; the tests also pass them
// with the end to the left of or above the start.
struct Figure {
    const char* name;
    void (*stroke)(QImage&, QPoint, QPoint, DrawingPen, PenMode);
};
// Data rows store an index into this table, so the order only affects the order of the rows.
const Figure kFigures[] = {
    {"line", StrokeLine}, {"rect", StrokeRectangle}, {"ellipse", StrokeEllipse}};

QImage Canvas(QColor colour = Qt::white)
{
    QImage image(48, 40, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture with every kind of pixel a scan may hold under a figure.
QImage Colourful()
{
    QImage image = Canvas();
    // The masks keep each channel within a byte, and the xor in the blue channel varies it along
    // both axes.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37) & 255, (y * 53) & 255, ((x ^ y) * 11) & 255));
    return image;
}

// The bounding box of the pixels that differ between two pictures.
QRect Changed(const QImage& before, const QImage& after)
{
    // Starts null and grows by one pixel at a time, so it stays null if the pictures are equal.
    // Both pictures must have the same size, as only the first one's is used.
    QRect box;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// Makes 3 x 7 = 21 rows for the tests that run on all the figures. Widths 0 and 1 are the thin
// pens; the others include even and odd ones.
void AddFigureColumns()
{
    QTest::addColumn<int>("figure");
    QTest::addColumn<int>("width");
    for (int figure = 0; figure < int(std::size(kFigures)); ++figure)
        for (int width : {0, 1, 2, 3, 5, 6, 15})
            QTest::addRow("%s w%d", kFigures[figure].name, width) << figure << width;
}

} // namespace

class DrawingTest : public QObject {
    Q_OBJECT
private slots:
    void drawnPoint_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("drawn");
        QTest::newRow("1") << 1.0 << QPoint(100, 50) << QPoint(109, 59);
        // The point drawn is the pointer's pixel plus the tip offset: 80 / 0.8 = 100, and 9 / 0.8
        // = 11.25 rounds to 11, giving 111.
        QTest::newRow("0.8") << 0.8 << QPoint(80, 40) << QPoint(111, 61);
        QTest::newRow("2.2") << 2.2 << QPoint(22, 11) << QPoint(14, 9);
        QTest::newRow("0.1") << 0.1 << QPoint(3, 0) << QPoint(120, 90);
    }
    void drawnPoint()
    {
        QFETCH(double, zoom);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, drawn);
        QCOMPARE(DrawnPoint(pointer, zoom), drawn);
    }

    void rectangleOutlineGoesRoundFromTheStart()
    {
        const QPainterPath path = RectanglePath({30, 5}, {10, 20});
        // The first side runs horizontally from the start, and the corners are not sorted, so a
        // drag to the left keeps its direction. The last point repeats the first to close the
        // outline.
        const QList<QPointF> expected = {{30, 5}, {10, 5}, {10, 20}, {30, 20}, {30, 5}};
        QCOMPARE(path.elementCount(), int(expected.size()));
        for (int i = 0; i < path.elementCount(); ++i)
            QCOMPARE(QPointF(path.elementAt(i)), expected[i]);
        QVERIFY(path.elementAt(0).isMoveTo());
    }

    void figureWithoutSizeDrawsNothing_data() { AddFigureColumns(); }
    void figureWithoutSizeDrawsNothing()
    {
        QFETCH(int, figure);
        QFETCH(int, width);
        QImage image = Colourful();
        const QImage before = image;
        // Start and end are equal. Even the 15-pixel pen must leave no dot.
        kFigures[figure].stroke(image, {20, 20}, {20, 20}, {kBlack, width}, PenMode::Copy);
        QCOMPARE(image, before);
    }

    // The rubber band: a second not-xor pass wipes the first exactly, on any pixels, and the copy
    // drawn at the end covers exactly the pixels of the last band.
    void notXorTwiceRestores_data() { AddFigureColumns(); }
    void notXorTwiceRestores()
    {
        QFETCH(int, figure);
        QFETCH(int, width);
        const auto stroke = kFigures[figure].stroke;
        QImage image = Colourful();
        const QImage before = image;
        // Not-xor sets a pixel d to ~(d ^ pen), and doing that twice gives d again. With this pen
        // red 0xFF leaves red alone, green 0xC0 flips the low six bits and blue 0 inverts blue, so
        // every touched pixel changes.
        stroke(image, {6, 33}, {41, 4}, {0x0000C0FF, width}, PenMode::NotXor);
        // Guards against a stroke that draws nothing, which would pass the restore check below.
        QVERIFY(image != before);
        stroke(image, {6, 33}, {41, 4}, {0x0000C0FF, width}, PenMode::NotXor);
        QCOMPARE(image, before);

        QImage band = Canvas();
        stroke(band, {6, 33}, {41, 4}, {kBlack, width}, PenMode::NotXor);
        QImage copy = Canvas();
        stroke(copy, {6, 33}, {41, 4}, {kBlack, width}, PenMode::Copy);
        // On white, black not-xor gives black, so the two pictures can be compared directly. A
        // pixel painted twice in one stroke would turn white again and fail here.
        QCOMPARE(band, copy);
    }

    void notXorInvertsUnderBlack()
    {
        QImage image = Canvas(QColor(0x12, 0x34, 0x56));
        StrokeLine(image, {2, 10}, {30, 10}, {kBlack, 1}, PenMode::NotXor);
        // A black pen inverts each channel: ~0x12 = 0xED, ~0x34 = 0xCB, ~0x56 = 0xA9. The row
        // below stays untouched.
        QCOMPARE(image.pixel(15, 10), qRgb(0xED, 0xCB, 0xA9));
        QCOMPARE(image.pixel(15, 11), qRgb(0x12, 0x34, 0x56));
    }

    // A one-pixel line is the painter's line from start to end without its end pixel, in every
    // direction and in both modes; the start pixel is always drawn.
    void lineLeavesOutItsEndPixel_data()
    {
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("mode");
        // Horizontal, vertical, shallow, steep and diagonal lines. For the last two, one pixel
        // from the start, only the start pixel is left to draw.
        const QPoint ends[] = {{34, 20}, {6, 20},  {20, 34}, {20, 6}, {34, 24}, {6, 16},
                               {24, 6},  {16, 34}, {31, 31}, {9, 9},  {21, 20}, {19, 21}};
        for (const QPoint end : ends)
            for (int width : {0, 1})
                for (PenMode mode : {PenMode::Copy, PenMode::NotXor})
                    QTest::addRow("to %d,%d w%d %s", end.x(), end.y(), width,
                                  mode == PenMode::Copy ? "copy" : "not-xor")
                        << end << width << int(mode);
    }
    void lineLeavesOutItsEndPixel()
    {
        QFETCH(QPoint, end);
        QFETCH(int, width);
        QFETCH(int, mode);
        const QPoint start(20, 20);
        const QImage before = Colourful();
        QImage line = before;
        StrokeLine(line, start, end, {0x000000FF, width}, PenMode(mode));
        QImage whole = before;
        // StrokePath draws the same line with its end pixel. Putting that single pixel back must
        // make the two pictures equal.
        StrokePath(whole, LinePath(start, end), {0x000000FF, width}, PenMode(mode));
        QVERIFY(line.pixel(start) != before.pixel(start));
        QCOMPARE(line.pixel(end), before.pixel(end));
        QVERIFY(whole.pixel(end) != before.pixel(end));
        whole.setPixel(end, before.pixel(end));
        QCOMPARE(line, whole);
    }

    // A wide line ends in the round cap, which covers the end point; the closed figures have no
    // end, so their one-pixel outlines keep every corner.
    void otherFiguresKeepTheirEnds()
    {
        QImage wide = Canvas();
        StrokeLine(wide, {5, 20}, {40, 20}, {kBlack, 5}, PenMode::Copy);
        QCOMPARE(wide.pixel(40, 20), qRgb(0, 0, 0));
        // Half of the 5-pixel pen reaches two pixels past the end point at x = 40.
        QCOMPARE(wide.pixel(42, 20), qRgb(0, 0, 0));
        for (int width : {0, 1}) {
            QImage rect = Canvas();
            // Not-xor makes this strict: a corner painted twice, such as the one where the outline
            // closes, would be white again.
            StrokeRectangle(rect, {30, 5}, {10, 20}, {kBlack, width}, PenMode::NotXor);
            for (const QPoint corner :
                 {QPoint(30, 5), QPoint(10, 5), QPoint(10, 20), QPoint(30, 20)})
                QCOMPARE(rect.pixel(corner), qRgb(0, 0, 0));
            QImage ellipse = Canvas();
            StrokeEllipse(ellipse, {40, 30}, {8, 6}, {kBlack, width}, PenMode::NotXor);
            // The box includes both given points, although the drag runs from the lower right to
            // the upper left.
            QCOMPARE(Changed(Canvas(), ellipse), QRect(QPoint(8, 6), QPoint(40, 30)));
        }
    }

    void ellipseIsOnlyAnOutline()
    {
        QImage image = Canvas(Qt::green);
        StrokeEllipse(image, {40, 30}, {8, 6}, {0x000000FF, 3}, PenMode::Copy);
        QCOMPARE(image.pixel(24, 18), qRgb(0, 255, 0)); // the centre keeps its fill
        QCOMPARE(image.pixel(24, 6), qRgb(255, 0, 0));  // top, bottom, left and right of the box
        QCOMPARE(image.pixel(24, 30), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(8, 18), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(40, 18), qRgb(255, 0, 0));
        // A 3-pixel pen adds one pixel on each side of the box from (8, 6) to (40, 30).
        QCOMPARE(Changed(Canvas(Qt::green), image), QRect(QPoint(7, 5), QPoint(41, 31)));
    }

    // Odd widths spread evenly round the drawn pixel; 0 and 1 set that pixel only.
    void dotIsCentred_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("side");
        // Width 0 acts as 1. The widths above 1 are odd, so they have a middle pixel.
        for (const auto& [width, side] :
             {std::pair{0, 1}, {1, 1}, {3, 3}, {5, 5}, {9, 9}, {15, 15}})
            QTest::addRow("w%d", width) << width << side;
    }
    void dotIsCentred()
    {
        QFETCH(int, width);
        QFETCH(int, side);
        QImage image = Canvas();
        StrokeDot(image, {20, 18}, {0x00FF0000, width});
        QCOMPARE(image.pixel(20, 18), qRgb(0, 0, 255));
        // Integer division gives the pixels on each side of the centre: 15 / 2 = 7, so the widest
        // dot covers x from 13 to 27.
        const int half = side / 2;
        QCOMPARE(Changed(Canvas(), image), QRect(20 - half, 18 - half, side, side));
    }

    void segmentHasThePenWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("thickness");
        for (const auto& [width, thickness] :
             {std::pair{0, 1}, {1, 1}, {2, 2}, {5, 5}, {6, 6}, {15, 15}})
            QTest::addRow("w%d", width) << width << thickness;
    }
    void segmentHasThePenWidth()
    {
        QFETCH(int, width);
        QFETCH(int, thickness);
        QImage image = Canvas();
        StrokeSegment(image, {5, 20}, {40, 20}, {kBlack, width});
        int painted = 0;
        // Counts painted pixels down column 22, about halfway along and clear of the round ends.
        // Even widths must come out exact too.
        for (int y = 0; y < image.height(); ++y)
            painted += image.pixel(22, y) == qRgb(0, 0, 0);
        QCOMPARE(painted, thickness);
        QCOMPARE(image.pixel(5, 20), qRgb(0, 0, 0));
        // Unlike a one-pixel StrokeLine, a segment also paints its end point.
        QCOMPARE(image.pixel(40, 20), qRgb(0, 0, 0));
    }

    // Points beyond the picture are clipped, never written.
    void strokesOutsideAreClipped()
    {
        QImage image = Canvas();
        StrokeSegment(image, {-50, 20}, {500, 20}, {kBlack, 15});
        QCOMPARE(image.pixel(0, 20), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(47, 20), qRgb(0, 0, 0));
        // The 15-pixel band round row 20 covers rows 13 to 27, so row 5 stays white.
        QCOMPARE(image.pixel(30, 5), qRgb(255, 255, 255));
        StrokePath(image, RectanglePath({-1, -1}, {1000, 1000}), {kBlack, 5}, PenMode::NotXor);
        // Lies wholly outside the picture and must change nothing.
        StrokeDot(image, {-100000, 100000}, {kBlack, 9});
        QCOMPARE(image.pixel(1, 1), qRgb(0, 0, 0)); // inside the band round (-1, -1)
        // The 5-pixel outline round -1 covers rows -3 to 1, so row 2 is the first one left white.
        QCOMPARE(image.pixel(30, 2), qRgb(255, 255, 255));
    }
};

QTEST_GUILESS_MAIN(DrawingTest)
#include "drawing_test.moc"
