#include "core/measure/Polygon.h"

#include <QTest>
#include <cmath>

using namespace arealyx;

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
        QTest::newRow("L shape") << QList<QPointF>{{0, 0},     {200, 0},   {200, 100},
                                                   {100, 100}, {100, 300}, {0, 300}}
                                 << 100 << 100 << 4.0 << 10.0 << 2.0 << 3.0;
        QTest::newRow("fractional vertices")
            << QList<QPointF>{{0.5, 0.25}, {100.5, 0.25}, {100.5, 50.25}, {0.5, 50.25}} << 100
            << 100 << 0.5 << 3.0 << 1.0 << 0.5;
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
        QCOMPARE(s.area, area);
        QCOMPARE(s.perimeter, perimeter);
        QCOMPARE(s.width, width);
        QCOMPARE(s.height, height);
    }

    // Far from the origin the shoelace loses no digits: a 1 x 1 pixel square at 10^7.
    void farFromTheOrigin()
    {
        const double o = 1e7;
        QCOMPARE(ShoelaceArea({{o, o}, {o + 1, o}, {o + 1, o + 1}, {o, o + 1}}), 1.0);
    }

    // A room less a column: the column is subtracted from the smallest polygon holding it, its
    // sides added to the perimeter; a cut-out in no polygon is reported, not subtracted.
    void cutOut()
    {
        const QList<PlacedPolygon> polygons = {
            {{{0, 0}, {400, 0}, {400, 500}, {0, 500}}, false},         // room 4 x 5 in
            {{{100, 100}, {150, 100}, {150, 150}, {100, 150}}, true},  // column 0.5 x 0.5 in
            {{{1000, 0}, {1100, 0}, {1100, 100}, {1000, 100}}, false}, // another room
            {{{2000, 0}, {2010, 0}, {2010, 10}, {2000, 10}}, true},    // lies in nothing
            {{{50, 50}, {300, 50}, {300, 300}, {50, 300}}, false},     // an alcove in the room
            {{{200, 200}, {210, 200}, {210, 210}, {200, 210}}, true},  // in room and alcove
        };
        const PolygonRegions out = MeasurePolygons(polygons, 100, 100);
        QCOMPARE(out.regions.size(), 3);
        QCOMPARE(out.unplaced, QList<int>{3});
        QCOMPARE(out.regions[0].polygon, 0);
        QCOMPARE(out.regions[0].cutOuts, QList<int>{});
        QCOMPARE(out.regions[0].size.area, 20.0);
        QCOMPARE(out.regions[0].size.perimeter, 18.0);
        QCOMPARE(out.regions[1].size.area, 1.0);
        QCOMPARE(out.regions[2].polygon, 4);
        QCOMPARE(out.regions[2].cutOuts, (QList<int>{1, 5}));
        QCOMPARE(out.regions[2].size.area, 6.25 - 0.25 - 0.01);
        QCOMPARE(out.regions[2].size.perimeter, 10.0 + 2.0 + 0.4);
        QCOMPARE(out.regions[2].size.width, 2.5);
    }

    void contains_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("inside") << QPointF(50, 50) << true;
        QTest::newRow("in the notch") << QPointF(150, 150) << false;
        QTest::newRow("outside") << QPointF(250, 50) << false;
        QTest::newRow("in the arm") << QPointF(50, 250) << true;
    }
    void contains()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        const QList<QPointF> l = {{0, 0}, {200, 0}, {200, 100}, {100, 100}, {100, 300}, {0, 300}};
        QCOMPARE(PolygonContains(l, point), inside);
    }

    // A black frame from pixel 10 to 29 with white inside from 14 to 25: outer corners at
    // 10 and 30, inner ones at 14 and 26 on the pixel grid.
    void snapToInkCorner_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QPoint>("corner"); // (-1, -1): none
        QTest::newRow("outer top left") << QPointF(9.2, 11) << 3.0 << QPoint(10, 10);
        QTest::newRow("inner top left") << QPointF(15, 15.5) << 2.0 << QPoint(14, 14);
        QTest::newRow("inner bottom right") << QPointF(25, 24) << 3.0 << QPoint(26, 26);
        QTest::newRow("outer bottom right") << QPointF(31, 31) << 2.0 << QPoint(30, 30);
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
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 30; ++x)
                if (x < 14 || x > 25 || y < 14 || y > 25) picture.setPixel(x, y, qRgb(0, 0, 0));
        const auto snapped = SnapToInkCorner(picture, at, radius);
        QCOMPARE(snapped.value_or(QPoint(-1, -1)), corner);
    }
};

QTEST_GUILESS_MAIN(PolygonTest)
#include "polygon_test.moc"
