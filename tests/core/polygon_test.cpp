/*
 * Checks polygon measuring against shapes whose area, perimeter and crossings can be worked out by
 * hand. Single outlines go to MeasurePolygon, ShoelaceArea, PolygonContains and CrossesItself;
 * lists of placed polygons go to MeasurePolygons, which returns regions with their cut-outs
 * subtracted and, separately, the polygons it refused. Vertices are in pixels, and the resolutions
 * across and down turn them into inches. The last test draws a frame and snaps points to its
 * corners. The tests share no state, so they can run in any order.
 */
#include "core/measure/Polygon.h"

#include <QTest>
#include <cmath>

using namespace arealyx;

// Needed for the list to be a data column of refusedPolygons.
Q_DECLARE_METATYPE(QList<arealyx::PlacedPolygon>)

class PolygonTest : public QObject {
    Q_OBJECT
private slots:
    // Exact values of simple shapes, in pixels at 100 x 100 dpi (1 in = 100 px) or at a
    // resolution that differs across and down.
    void measure_data()
    {
        QTest::addColumn<QList<QPointF>>("vertices");
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<double>("area");      // square inches
        QTest::addColumn<double>("perimeter"); // inches
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        const QList<QPointF> square = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
        QTest::newRow("square") << square << 100 << 100 << 4.0 << 8.0 << 2.0 << 2.0;
        // Walking the outline the other way flips the sign of the shoelace sum, and the area must
        // come out positive all the same.
        QList<QPointF> reversed(square.rbegin(), square.rend());
        QTest::newRow("square the other way round")
            << reversed << 100 << 100 << 4.0 << 8.0 << 2.0 << 2.0;
        // 3-4-5 right triangle.
        QTest::newRow("triangle") << QList<QPointF>{{10, 10}, {310, 10}, {10, 410}} << 100 << 100
                                  << 6.0 << 12.0 << 3.0 << 4.0;
        // Down at twice the pixels an inch: the same square of paper is 200 x 400 pixels.
        QTest::newRow("dx != dy") << QList<QPointF>{{0, 0}, {200, 0}, {200, 400}, {0, 400}} << 100
                                  << 200 << 4.0 << 8.0 << 2.0 << 2.0;
        // A 3-4-5 triangle drawn at 100 x 200 dpi: its slanted side is still 5 in.
        QTest::newRow("slanted side, dx != dy") << QList<QPointF>{{0, 0}, {300, 0}, {0, 800}} << 100
                                                << 200 << 6.0 << 12.0 << 3.0 << 4.0;
        // 200 x 100 and 100 x 200 pixels make 40 000 square pixels, or 4 square inches, and the
        // sides add up to 1000 pixels, or 10 inches. Width and height are those of the box around
        // the shape, not of one arm.
        QTest::newRow("L shape") << QList<QPointF>{{0, 0},     {200, 0},   {200, 100},
                                                   {100, 100}, {100, 300}, {0, 300}}
                                 << 100 << 100 << 4.0 << 10.0 << 2.0 << 3.0;
        // The fractions are sums of powers of two, which a double holds exactly, so the 100 x 50
        // pixel rectangle keeps its exact size.
        QTest::newRow("fractional vertices")
            << QList<QPointF>{{0.5, 0.25}, {100.5, 0.25}, {100.5, 50.25}, {0.5, 50.25}} << 100
            << 100 << 0.5 << 3.0 << 1.0 << 0.5;
        // Two vertices enclose nothing, and the result is zero throughout: even the width, though
        // the points lie an inch apart. A resolution of 0 gives zeros as well, since pixels cannot
        // be divided by it to get inches.
        QTest::newRow("two vertices")
            << QList<QPointF>{{0, 0}, {100, 0}} << 100 << 100 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("no resolution") << square << 0 << 100 << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void measure()
    {
        QFETCH(QList<QPointF>, vertices);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(double, area);
        QFETCH(double, perimeter);
        QFETCH(double, width);
        QFETCH(double, height);
        const PolygonSize s = MeasurePolygon(vertices, dpiX, dpiY);
        // QCOMPARE allows doubles a tiny relative difference, so rounding in the last digits
        // passes, but an expected 0.0 is met by zero alone.
        QCOMPARE(s.area, area);
        QCOMPARE(s.perimeter, perimeter);
        QCOMPARE(s.width, width);
        QCOMPARE(s.height, height);
    }

    // Far from the origin the shoelace loses no digits: a 1 x 1 pixel square at 10^7.
    void farFromTheOrigin()
    {
        // Products of the raw coordinates are around 10^14 while the answer is 1, so the result is
        // a small difference between very large terms.
        const double o = 1e7;
        QCOMPARE(ShoelaceArea({{o, o}, {o + 1, o}, {o + 1, o + 1}, {o, o + 1}}), 1.0);
    }

    // A room less a column: the column is subtracted from the smallest polygon holding it, its
    // sides added to the perimeter; a cut-out in no polygon is reported, not subtracted.
    void cutOut()
    {
        // The index in this list is how the results name a polygon. The column, 1, lies in both
        // the room, 0, and the alcove, 4, and has to go to the alcove as the smaller of the two.
        const QList<PlacedPolygon> polygons = {
            {{{0, 0}, {400, 0}, {400, 500}, {0, 500}}, false},         // room 4 x 5 in
            {{{100, 100}, {150, 100}, {150, 150}, {100, 150}}, true},  // column 0.5 x 0.5 in
            {{{1000, 0}, {1100, 0}, {1100, 100}, {1000, 100}}, false}, // another room
            {{{2000, 0}, {2010, 0}, {2010, 10}, {2000, 10}}, true},    // lies in nothing
            {{{50, 50}, {300, 50}, {300, 300}, {50, 300}}, false},     // an alcove in the room
            {{{200, 200}, {210, 200}, {210, 210}, {200, 210}}, true},  // in room and alcove
        };
        const PolygonRegions out = MeasurePolygons(polygons, 100, 100);
        // Polygons that are not cut-outs become regions in the order given, here 0, 2 and 4, so
        // positions in `regions` differ from polygon indexes.
        QCOMPARE(out.regions.size(), 3);
        QCOMPARE(out.refused.size(), 1);
        QCOMPARE(out.refused[0].polygon, 3);
        QCOMPARE(out.refused[0].fault, PolygonFault::OutsideEveryOther);
        QCOMPARE(out.regions[0].polygon, 0);
        QCOMPARE(out.regions[0].cutOuts, QList<int>{});
        // The room keeps its full 4 x 5 inches. The alcove inside it is a polygon in its own right
        // and not a cut-out, so it is not subtracted.
        QCOMPARE(out.regions[0].size.area, 20.0);
        QCOMPARE(out.regions[0].size.perimeter, 18.0);
        QCOMPARE(out.regions[1].size.area, 1.0);
        QCOMPARE(out.regions[2].polygon, 4);
        QCOMPARE(out.regions[2].cutOuts, (QList<int>{1, 5}));
        // The alcove is 2.5 x 2.5 = 6.25 square inches, less 0.5 x 0.5 and 0.1 x 0.1. Its
        // perimeter of 10 gains the full outlines of both cut-outs, 4 * 0.5 and 4 * 0.1, while the
        // width remains that of the outline.
        QCOMPARE(out.regions[2].size.area, 6.25 - 0.25 - 0.01);
        QCOMPARE(out.regions[2].size.perimeter, 10.0 + 2.0 + 0.4);
        QCOMPARE(out.regions[2].size.width, 2.5);
    }

    void contains_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("inside") << QPointF(50, 50) << true;
        // The point lies in the box around the L but not in the L itself, so a test of the bounds
        // alone would get it wrong.
        QTest::newRow("in the notch") << QPointF(150, 150) << false;
        QTest::newRow("outside") << QPointF(250, 50) << false;
        QTest::newRow("in the arm") << QPointF(50, 250) << true;
        // The outline counts as inside alike on every side, at every corner, concave ones too.
        QTest::newRow("top side") << QPointF(150, 0) << true;
        QTest::newRow("bottom side") << QPointF(50, 300) << true;
        QTest::newRow("left side") << QPointF(0, 150) << true;
        QTest::newRow("right side") << QPointF(200, 50) << true;
        QTest::newRow("notch's bottom side") << QPointF(150, 100) << true;
        QTest::newRow("notch's left side") << QPointF(100, 200) << true;
        QTest::newRow("top left corner") << QPointF(0, 0) << true;
        QTest::newRow("top right corner") << QPointF(200, 0) << true;
        QTest::newRow("bottom right corner") << QPointF(100, 300) << true;
        QTest::newRow("bottom left corner") << QPointF(0, 300) << true;
        QTest::newRow("concave corner") << QPointF(100, 100) << true;
        // Whatever tolerance is used to count the outline as inside has to be smaller than a
        // thousandth of a pixel.
        QTest::newRow("just outside the right side") << QPointF(200.001, 50) << false;
        QTest::newRow("just outside the bottom") << QPointF(50, 300.001) << false;
    }
    void contains()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        const QList<QPointF> l = {{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 300}, {0, 300}};
        QCOMPARE(PolygonContains(l, point), inside);
    }

    void crossesItself_data()
    {
        QTest::addColumn<QList<QPointF>>("vertices");
        QTest::addColumn<bool>("crosses");
        QTest::newRow("square") << QList<QPointF>{{0, 0}, {300, 0}, {300, 300}, {0, 300}} << false;
        QTest::newRow("L shape") << QList<QPointF>{{0, 0},     {200, 0},   {200, 100},
                                                   {100, 100}, {100, 300}, {0, 300}}
                                 << false;
        // The middle vertex lies on a straight run, so two neighbouring sides share a direction.
        // They meet in one point only, and that is no crossing.
        QTest::newRow("three vertices on one side")
            << QList<QPointF>{{0, 0}, {150, 0}, {300, 0}, {300, 300}, {0, 300}} << false;
        // Repeated vertices, here also the last one equal to the first, make sides of length zero.
        // These must not count as touching their neighbours.
        QTest::newRow("a vertex given twice in a row")
            << QList<QPointF>{{0, 0}, {300, 0}, {300, 0}, {300, 300}, {0, 300}, {0, 0}} << false;
        // Its shoelace is 30 000 square pixels, the two loops' difference, for 37 500 drawn.
        QTest::newRow("uneven bow tie")
            << QList<QPointF>{{0, 0}, {300, 300}, {300, 0}, {0, 100}} << true;
        // Here the two loops are equal and the shoelace sum is 0, so the area alone cannot tell a
        // crossing from an empty outline.
        QTest::newRow("even bow tie")
            << QList<QPointF>{{0, 0}, {300, 300}, {300, 0}, {0, 300}} << true;
        // The side back from the last vertex to the first is part of the outline: from (400, 150)
        // to (0, 0) it passes x = 300 at y = 112.5, on the second side.
        QTest::newRow("last side crosses the second")
            << QList<QPointF>{{0, 0}, {300, 0}, {300, 300}, {0, 300}, {400, 150}} << true;
        // Neighbouring sides normally share just their common vertex. The second side runs back
        // over the first from x = 300 to 200, so neighbours have to be checked for overlap as
        // well.
        QTest::newRow("side folds back")
            << QList<QPointF>{{0, 0}, {300, 0}, {200, 0}, {200, 300}} << true;
        // Touching is enough: (50, 50) is visited twice, though not in a row. In the next row the
        // vertex (150, 0) rests on the first side.
        QTest::newRow("figure eight touching at a vertex")
            << QList<QPointF>{{0, 0}, {100, 0}, {50, 50}, {100, 100}, {0, 100}, {50, 50}} << true;
        QTest::newRow("vertex on another side")
            << QList<QPointF>{{0, 0}, {300, 0}, {300, 300}, {150, 0}, {0, 300}} << true;
    }
    void crossesItself()
    {
        QFETCH(QList<QPointF>, vertices);
        QFETCH(bool, crosses);
        QCOMPARE(CrossesItself(vertices), crosses);
    }

    // Cut-outs that would subtract an area twice or subtract what lies outside their polygon are
    // refused with the reason; those taken are subtracted once. A cut-out may share its polygon's
    // outline on any side.
    void refusedPolygons_data()
    {
        using Vertices = QList<QPointF>;
        QTest::addColumn<QList<PlacedPolygon>>("polygons");
        QTest::addColumn<QList<int>>("refused"); // polygon, fault, other; three per refusal
        QTest::addColumn<double>("area");        // the first region's, square pixels
        const auto square = [](double x, double y, double side) {
            return Vertices{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
        };
        // The room is 300 x 300, hence the 90 000 square pixels from which the accepted cut-outs
        // are taken below.
        const PlacedPolygon room{square(0, 0, 300), false};
        const auto cut = [&](const Vertices& v) { return PlacedPolygon{v, true}; };
        const int overlaps = int(PolygonFault::OverlapsCutOut);
        const int crossesSide = int(PolygonFault::CrossesSide);
        // The later of two overlapping cut-outs is refused, and its entry names the earlier one as
        // `other`. Order decides and not size: in the rows below, a small cut-out given first
        // stays and the larger one around it is refused.
        QTest::newRow("the same cut-out twice")
            << QList<PlacedPolygon>{room, cut(square(10, 10, 40)), cut(square(10, 10, 40))}
            << QList<int>{2, overlaps, 1} << 90000.0 - 1600;
        QTest::newRow("cut-outs overlapping in part")
            << QList<PlacedPolygon>{room, cut(square(10, 10, 40)), cut(square(30, 30, 40))}
            << QList<int>{2, overlaps, 1} << 90000.0 - 1600;
        QTest::newRow("a cut-out inside another")
            << QList<PlacedPolygon>{room, cut(square(10, 10, 100)), cut(square(20, 20, 10))}
            << QList<int>{2, overlaps, 1} << 90000.0 - 10000;
        QTest::newRow("a cut-out around another")
            << QList<PlacedPolygon>{room, cut(square(20, 20, 10)), cut(square(10, 10, 100))}
            << QList<int>{2, overlaps, 1} << 90000.0 - 100;
        // Sharing a side or a corner covers no area twice, so both cut-outs count: 2 * 40 * 40 =
        // 3200.
        QTest::newRow("cut-outs sharing a side")
            << QList<PlacedPolygon>{room, cut(square(10, 10, 40)), cut(square(50, 10, 40))}
            << QList<int>{} << 90000.0 - 3200;
        QTest::newRow("cut-outs sharing a corner")
            << QList<PlacedPolygon>{room, cut(square(10, 10, 40)), cut(square(50, 50, 40))}
            << QList<int>{} << 90000.0 - 3200;
        // Every vertex in the L, one side across its notch.
        const PlacedPolygon l{
            Vertices{{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 300}, {0, 300}}, false};
        // The side from (150, 90) to (50, 250) leaves the L at (143.75, 100) and comes back at
        // (100, 170). Checking that the vertices lie inside would let it through, so the sides
        // have to be checked too.
        QTest::newRow("a cut-out across a concave polygon's notch")
            << QList<PlacedPolygon>{l, cut({{150, 50}, {150, 90}, {50, 250}})}
            << QList<int>{1, crossesSide, 0} << 40000.0;
        // The triangle's upright side lies on the notch's side at x = 100. Its area is 100 * 50 /
        // 2 = 2500, all of it within the L.
        QTest::newRow("a cut-out along the notch's sides")
            << QList<PlacedPolygon>{l, cut({{100, 100}, {100, 200}, {50, 100}})} << QList<int>{}
            << 40000.0 - 2500;
        // The square spans x from 280 to 320 over the room's side at 300. It is refused whole, and
        // the 20 pixels inside the room are not subtracted.
        QTest::newRow("a cut-out over a polygon's side")
            << QList<PlacedPolygon>{room, cut(square(280, 100, 40))}
            << QList<int>{1, crossesSide, 0} << 90000.0;
        QTest::newRow("a cut-out in each corner")
            << QList<PlacedPolygon>{room, cut(square(0, 0, 20)), cut(square(280, 0, 20)),
                                    cut(square(280, 280, 20)), cut(square(0, 280, 20))}
            << QList<int>{} << 90000.0 - 1600;
        QTest::newRow("a cut-out along each side")
            << QList<PlacedPolygon>{room, cut(square(140, 0, 20)), cut(square(280, 140, 20)),
                                    cut(square(140, 280, 20)), cut(square(0, 140, 20))}
            << QList<int>{} << 90000.0 - 1600;
        // Crossing itself involves no second polygon, so `other` is -1. The rule holds for
        // polygons and cut-outs alike.
        QTest::newRow("a polygon crossing itself")
            << QList<PlacedPolygon>{room, {Vertices{{0, 0}, {300, 300}, {300, 0}, {0, 100}}, false}}
            << QList<int>{1, int(PolygonFault::CrossesItself), -1} << 90000.0;
        QTest::newRow("a cut-out crossing itself")
            << QList<PlacedPolygon>{room, cut({{10, 10}, {100, 100}, {100, 10}, {10, 100}})}
            << QList<int>{1, int(PolygonFault::CrossesItself), -1} << 90000.0;
    }
    void refusedPolygons()
    {
        QFETCH(QList<PlacedPolygon>, polygons);
        QFETCH(QList<int>, refused);
        QFETCH(double, area);
        // At 1 x 1 dots an inch a pixel is an inch, so areas come out directly in square pixels.
        const PolygonRegions out = MeasurePolygons(polygons, 1, 1);
        // Each refusal is flattened to three ints in the order of the `refused` column, so one
        // comparison covers the number, the order and the content of the refusals.
        QList<int> got;
        for (const PolygonRefusal& r : out.refused)
            got << r.polygon << int(r.fault) << r.other;
        QCOMPARE(got, refused);
        // A polygon that crosses itself is no region; the others are.
        QCOMPARE(out.regions.size(), 1);
        QCOMPARE(out.regions[0].size.area, area);
    }

    // A black frame from pixel 10 to 29 with white inside from 14 to 25: outer corners at
    // 10 and 30, inner ones at 14 and 26 on the pixel grid.
    void snapToInkCorner_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QPoint>("corner"); // (-1, -1): none
        // The corner (10, 10) is about 1.28 pixels from (9.2, 11), well within the radius of 3.
        QTest::newRow("outer top left") << QPointF(9.2, 11) << 3.0 << QPoint(10, 10);
        QTest::newRow("inner top left") << QPointF(15, 15.5) << 2.0 << QPoint(14, 14);
        QTest::newRow("inner bottom right") << QPointF(25, 24) << 3.0 << QPoint(26, 26);
        QTest::newRow("outer bottom right") << QPointF(31, 31) << 2.0 << QPoint(30, 30);
        // The nearest corner, (14, 14), is about 6.7 pixels away. Ink lies within the radius, but
        // only a corner may be returned, so there is no result.
        QTest::newRow("mid side: too far") << QPointF(20, 11) << 3.0 << QPoint(-1, -1);
        QTest::newRow("paper") << QPointF(50, 50) << 5.0 << QPoint(-1, -1);
    }
    void snapToInkCorner()
    {
        QFETCH(QPointF, at);
        QFETCH(double, radius);
        QFETCH(QPoint, corner);
        QImage picture(60, 60, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // Ink covers pixels 10 to 29 except where both x and y lie in 14 to 25, which leaves a
        // frame 4 pixels thick. Corners are on pixel edges, so the far edge of pixel 29 is at 30.
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 30; ++x)
                if (x < 14 || x > 25 || y < 14 || y > 25) picture.setPixel(x, y, qRgb(0, 0, 0));
        const auto snapped = SnapToInkCorner(picture, at, radius);
        // An empty result is turned into (-1, -1), which lies outside the picture and so cannot be
        // mistaken for a real corner.
        QCOMPARE(snapped.value_or(QPoint(-1, -1)), corner);
    }
};

// QImage needs no GUI application, so a guiless main is enough for the snapping test.
QTEST_GUILESS_MAIN(PolygonTest)
#include "polygon_test.moc"
