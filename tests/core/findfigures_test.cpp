/*
 * Draws pictures whose figures are known beforehand, has FindFigures look for objects or enclosed
 * regions in them, and checks the outcome by two routes: the counters in the result, and the
 * picture after PaintFoundFigures has laid kLime over the spans and AnalyzeFigures has measured
 * it. The second route shows that the spans describe the same figures as the counters. Further
 * tests cover the ink threshold, light objects on a dark ground, and stopping a find through a
 * shared flag while a counter tells how far it is. Pseudo-random grain starts from fixed seeds, so
 * each run sees the same pixels.
 */
#include "AsciiPicture.h"

#include "core/detect/FindFigures.h"
#include "core/measure/Figures.h"
#include "core/measure/FloodFill.h"

#include <QBuffer>
#include <QPainter>
#include <QTest>
#include <atomic>
#include <cmath>
#include <functional>
#include <numbers>
#include <thread>

using namespace arealyx;

namespace {

constexpr double kPi = std::numbers::pi;

// Runs a find with one minimum for figures and holes alike, so raising it also makes small holes
// drop out. Without a threshold the find works one out itself. Tests that need a tone, a split, a
// flag or a counter fill in FindOptions themselves.
FoundFigures Find(const QImage& image, FigureKind kind, std::int64_t minimumPixels = 1,
                  bool excludeEdge = false, std::optional<int> threshold = std::nullopt)
{
    FindOptions o;
    o.kind = kind;
    o.minimumPixels = minimumPixels;
    o.minimumHolePixels = minimumPixels;
    o.excludeEdge = excludeEdge;
    o.threshold = threshold;
    return FindFigures(image, o);
}

// Takes the picture by value, so painting works on a copy and the caller can go on comparing with
// the unpainted one.
QImage Painted(QImage image, const FoundFigures& found)
{
    PaintFoundFigures(image, found, kLime);
    return image;
}

// Measures the lime areas. 300 is passed for each picture, also for those that accuracy() draws at
// 254 dpi; that test does its own scaling from pixels.
FigureAnalysis Analyze(const QImage& painted)
{
    return AnalyzeFigures(painted, kLime, 300, 300);
}

// A plan drawn with hard black lines on white: rooms sharing walls, a round room, a diagonal
// wall one pixel thick, a closet with text-like marks, and an open yard touching the edge.
QImage Plan()
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // With smoothing off each pixel is pure black or pure white. The tests rely on this when they
    // compare with exact white to find paper that is still unfilled.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    // The outline takes columns 10 to 70 and rows 10 to 50. The upright wall at 40 and the
    // diagonal divide it into three rooms.
    p.drawRect(10, 10, 60, 40);
    p.drawLine(40, 10, 40, 50);
    p.drawLine(10, 10, 40, 50); // a diagonal wall splits the first room
    p.drawEllipse(QPoint(110, 35), 25, 20);
    p.setPen(QPen(Qt::black, 3));
    p.drawRect(20, 65, 50, 40);
    p.drawPoint(35, 80);
    p.drawLine(50, 90, 60, 90);
    p.drawLine(100, 70, 159, 70); // the yard reaches the edge: not enclosed
    p.drawLine(100, 70, 100, 119);
    return image;
}

// A disk of radius r with a hole of radius rh (0 for none), antialiased by 8 x 8 supersampling.
struct Scene {
    // Lengths are in pixels. accuracy() also uses a negative r to mark its square, whose size and
    // place its own inside function takes from other variables.
    double cx, cy, r, rh;
};

// Returns the share of the pixel that the shapes cover, in steps of 1/64: an upright edge through
// the middle of a pixel leaves 32 of the 64 samples inside and gives 0.5.
double Coverage(const std::vector<Scene>& scene, int x, int y,
                const std::function<bool(const Scene&, double, double)>& inside)
{
    int hits = 0;
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            const double px = x + (i + 0.5) / 8, py = y + (j + 0.5) / 8;
            // The first shape that holds the sample ends the search, so overlapping shapes count a
            // point once and the result cannot exceed 1.
            for (const Scene& s : scene)
                if (inside(s, px, py)) {
                    ++hits;
                    break;
                }
        }
    return hits / 64.0;
}

} // namespace

class FindFiguresTest : public QObject {
    Q_OBJECT

private slots:
    // On a clean drawing, finding equals a left click inside every region off the edge, and
    // every white pixel left over belongs to a region that reaches the edge.
    void enclosedEqualsClickingEachRegion()
    {
        const QImage plan = Plan();
        const FoundFigures found = Find(plan, FigureKind::Enclosed);
        const QImage byFind = Painted(plan, found);

        // A region usually has several spans. The first to find its pixel white clicks and fills
        // the whole region; the later ones find lime there and do nothing.
        QImage byClicks = plan;
        for (const FoundSpan& s : found.spans)
            if (byClicks.pixel(s.x1, s.y) == qRgb(255, 255, 255))
                FloodFill(byClicks, QPoint(s.x1, s.y), kLime, FillType::Surface);
        QCOMPARE(byFind, byClicks);

        // Filling with blue from each white pixel on the border takes all paper that reaches the
        // edge. White that remains after that would be an enclosed region the find has missed.
        QImage rest = byFind;
        for (int y = 0; y < rest.height(); ++y)
            for (int x = 0; x < rest.width(); ++x)
                if ((x == 0 || y == 0 || x == rest.width() - 1 || y == rest.height() - 1) &&
                    rest.pixel(x, y) == qRgb(255, 255, 255))
                    FloodFill(rest, QPoint(x, y), 0x0000FF, FillType::Surface);
        for (int y = 0; y < rest.height(); ++y)
            for (int x = 0; x < rest.width(); ++x)
                QVERIFY2(rest.pixel(x, y) != qRgb(255, 255, 255),
                         qPrintable(QStringLiteral("region at %1,%2 not found").arg(x).arg(y)));
        // Two halves of the split room, its other half, the round room, the closet; the
        // closet's two marks are holes of its figure.
        QCOMPARE(found.count, 5);
        // The count is taken again on the painted picture: rooms that share a wall must stay
        // separate figures, so the wall has to remain unpainted.
        QCOMPARE(int(Analyze(byFind).Figures.size()), 5);
    }

    void enclosedRegions_data()
    {
        QTest::addColumn<QStringList>("art");
        QTest::addColumn<int>("figures");
        // In the drawings # is ink and . is paper. Here a solid wall shuts in two rows of five
        // paper pixels.
        QTest::newRow("closed") << QStringList{".........", ".#######.", ".#.....#.",
                                               ".#.....#.", ".#######.", "........."}
                                << 1;
        // Column 4 of the top wall is open, so the inside joins the paper around it and reaches
        // the edge.
        QTest::newRow("a gap leaks") << QStringList{".........", ".###.###.", ".#.....#.",
                                                    ".#.....#.", ".#######.", "........."}
                                     << 0;
        // The slanted walls touch only at corners and must hold all the same, so paper may be
        // joined through sides but not through corners: (3, 2) inside and (2, 1) outside are
        // diagonal neighbours.
        QTest::newRow("a diagonal wall holds")
            << QStringList{"..........", "...####...", "..#....#..", ".#......#.",
                           "..#....#..", "...####...", ".........."}
            << 1;
        // The strip between the two walls and the space within the inner wall are separate
        // regions, so the annulus keeps its hole.
        QTest::newRow("ring: annulus and inner disk")
            << QStringList{"...........", ".#########.", ".#.......#.",
                           ".#.#####.#.", ".#.#...#.#.", ".#.#####.#.",
                           ".#.......#.", ".#########.", "..........."}
            << 2;
        QTest::newRow("three nested")
            << QStringList{".............", ".###########.", ".#.........#.", ".#.#######.#.",
                           ".#.#.....#.#.", ".#.#.###.#.#.", ".#.#.#.#.#.#.", ".#.#.###.#.#.",
                           ".#.#.....#.#.", ".#.#######.#.", ".#.........#.", ".###########.",
                           "............."}
            << 3;
        // The middle row runs out at the right edge, so the region is open although ink borders it
        // on the other three sides.
        QTest::newRow("touching the edge") << QStringList{"#######", "#......", "#######"} << 0;
        // Mostly ink: the paper's level is read from the paper alone, not from the ink beside it.
        QTest::newRow("closed by ink along the edge")
            << QStringList{"#######", "#.....#", "#######"} << 1;
    }

    void enclosedRegions()
    {
        QFETCH(QStringList, art);
        QFETCH(int, figures);
        const QImage image = ascii::Picture(art);
        const FoundFigures found = Find(image, FigureKind::Enclosed);
        QCOMPARE(found.count, figures);
        QCOMPARE(int(Analyze(Painted(image, found)).Figures.size()), figures);
    }

    // Objects on 300 dpi: a speck (under the minimum), a disk with a hole, a C with a notch,
    // and a disk whose hole rim is broken by a pixel of partly covered edge.
    void objectsHolesNotchSpeck_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("figures");
        QTest::addColumn<int>("holes");
        QTest::newRow("speck") << "speck" << 0 << 0;
        QTest::newRow("disk with a hole") << "hole" << 1 << 1;
        QTest::newRow("notch open to the margin") << "notch" << 1 << 0;
        QTest::newRow("hole with a broken rim") << "broken" << 1 << 1;
        QTest::newRow("pinhole of noise") << "pinhole" << 1 << 0;
    }

    void objectsHolesNotchSpeck()
    {
        QFETCH(QString, shape);
        QFETCH(int, figures);
        QFETCH(int, holes);
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(qRgb(245, 245, 240));
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 35, 30));
        if (shape == QLatin1String("speck")) {
            // This disk has about 28 pixels, which has to be under DefaultMinimumFigurePixels(300,
            // 300) for the row to find nothing.
            p.drawEllipse(QPoint(100, 100), 3, 3);
        } else {
            p.drawEllipse(QPoint(100, 100), 60, 60);
            p.setBrush(QColor(245, 245, 240));
            if (shape == QLatin1String("hole")) p.drawEllipse(QPoint(100, 100), 25, 25);
            // The rectangle starts at the centre and runs to column 169, past the disk's right
            // side at about 160, so it is a bay of the margin and not a hole.
            if (shape == QLatin1String("notch")) p.drawRect(100, 90, 70, 20);
            if (shape == QLatin1String("broken")) {
                // A hole up to column 125, the rim the single column 126, the margin from 127 on;
                // one pale pixel breaks the rim.
                p.drawRect(80, 80, 46, 40);
                p.drawRect(127, 60, 40, 80);
                // Grey 170 is nearer the paper, about 244, than the ink, about 36; half-way is
                // near 140. The rim has to count as closed even so, or the hole would run out into
                // the margin and no hole would be counted.
                p.fillRect(126, 100, 1, 1, QColor(170, 170, 170));
            }
            // Four pixels are under the smallest hole size, which Find sets equal to the figure
            // minimum, so the disk counts as solid.
            if (shape == QLatin1String("pinhole")) p.drawRect(100, 100, 2, 2);
        }
        p.end();
        const FoundFigures found =
            Find(image, FigureKind::Objects, DefaultMinimumFigurePixels(300, 300));
        QCOMPARE(found.count, figures);
        const FigureAnalysis a = Analyze(Painted(image, found));
        QCOMPARE(int(a.Figures.size()), figures);
        QCOMPARE(a.HoleCount, holes);
    }

    void objectAtTheEdge_data()
    {
        QTest::addColumn<bool>("excludeEdge");
        QTest::newRow("kept, marked") << false;
        QTest::newRow("left out") << true;
    }

    void objectAtTheEdge()
    {
        QFETCH(bool, excludeEdge);
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // Centred on column 0, so only its right half is in the picture and it touches the edge.
        // The second disk spans about columns 140 to 220 of 300 and stays clear.
        p.drawEllipse(QPoint(0, 100), 40, 40);
        p.drawEllipse(QPoint(180, 100), 40, 40);
        p.end();
        const FoundFigures found = Find(image, FigureKind::Objects, 100, excludeEdge);
        QCOMPARE(found.count, excludeEdge ? 1 : 2);
        QCOMPARE(found.touchingEdge, excludeEdge ? 0 : 1);
        QCOMPARE(found.leftOutAtEdge, excludeEdge ? 1 : 0);
        const FigureAnalysis a = Analyze(Painted(image, found));
        QCOMPARE(int(a.Figures.size()), excludeEdge ? 1 : 2);
        // Figures come in reading order, so front() is the cut disk if it was kept. If it was left
        // out, front() and back() are the same whole disk, which must not be marked as touching
        // the edge.
        QCOMPARE(a.Figures.front().TouchesEdge, !excludeEdge);
        QVERIFY(!a.Figures.back().TouchesEdge);
    }

    // A dark and a mid-grey object: the given luma threshold decides which count as ink.
    void thresholdOverride_data()
    {
        // The paper has luma 240 and the squares 40 and 150. So 30 is under all three, 100 takes
        // in the first square, 200 both squares, and 255 the paper as well, which joins everything
        // into one object.
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("figures");
        QTest::newRow("below both") << 30 << 0;
        QTest::newRow("between them") << 100 << 1;
        QTest::newRow("above both") << 200 << 2;
        QTest::newRow("above the paper") << 255 << 1; // the whole page is one object
    }

    void thresholdOverride()
    {
        QFETCH(int, threshold);
        QFETCH(int, figures);
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(qRgb(240, 240, 240));
        QPainter p(&image);
        p.fillRect(20, 20, 50, 50, QColor(40, 40, 40));
        p.fillRect(120, 20, 50, 50, QColor(150, 150, 150));
        p.end();
        const FoundFigures found = Find(image, FigureKind::Objects, 10, false, threshold);
        QVERIFY(!found.threshold.automatic);
        // A given threshold comes back unchanged and marked as not automatic. The second find, on
        // the same picture without one, must carry the opposite mark.
        QCOMPARE(found.threshold.value, double(threshold));
        QCOMPARE(found.count, figures);
        const FoundFigures automatic = Find(image, FigureKind::Objects, 10);
        QVERIFY(automatic.threshold.automatic);
    }

    // Which way round the objects are: the paper holds the picture's border, so light objects on
    // a dark ground are found as dark ones on paper are; a dark frame narrower than the border
    // band does not turn the page round. Forcing the tone finds the other class.
    void objectTone_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("choice"); // -1 automatic, else an ObjectTone
        QTest::addColumn<int>("tone");
        QTest::addColumn<int>("figures");
        QTest::addColumn<int>("touchingEdge");
        QTest::addColumn<int>("holes");
        // Tones travel as int so that -1 can stand for no choice, in which case the test leaves
        // FindOptions::objects at its default.
        const int darker = int(ObjectTone::Darker), lighter = int(ObjectTone::Lighter);
        QTest::newRow("light on dark, auto") << "light on dark" << -1 << lighter << 2 << 0 << 0;
        QTest::newRow("light on dark, lighter")
            << "light on dark" << lighter << lighter << 2 << 0 << 0;
        // Taken as darker, the ground itself is the object: it reaches the edge, and the two light
        // disks are its holes.
        QTest::newRow("light on dark, darker: the ground")
            << "light on dark" << darker << darker << 1 << 1 << 2;
        // The frame is an object too, the page inside it its hole.
        QTest::newRow("dark frame, auto") << "dark frame" << -1 << darker << 3 << 1 << 1;
        QTest::newRow("dark frame, darker") << "dark frame" << darker << darker << 3 << 1 << 1;
        // The frame lies between the page and the edge, so the page does not touch it; the two
        // dark disks are the page's holes.
        QTest::newRow("dark frame, lighter: the page inside")
            << "dark frame" << lighter << lighter << 1 << 0 << 2;
        QTest::newRow("24 coins on dark cloth, auto") << "coins" << -1 << lighter << 24 << 0 << 0;
    }

    void objectTone()
    {
        QFETCH(QString, scene);
        QFETCH(int, choice);
        QFETCH(int, tone);
        QFETCH(int, figures);
        QFETCH(int, touchingEdge);
        QFETCH(int, holes);
        const bool coins = scene == QLatin1String("coins");
        QImage image(coins ? 720 : 300, coins ? 480 : 200, QImage::Format_RGB32);
        std::uint32_t state = 7;
        // A small generator that relies on unsigned 32-bit wraparound. The top byte, 0 to 255, is
        // scaled to the range from -amplitude to +amplitude: for 12, 0 gives -12, and 255 gives
        // 255 * 25 / 256 - 12 = 12 in integers.
        auto grain = [&state](int amplitude) {
            state = state * 1664525u + 1013904223u;
            return int(state >> 24) * (2 * amplitude + 1) / 256 - amplitude;
        };
        if (coins) {
            // Cloth: a dark weave with grain; coins lit from the top left, their rims darker.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    // Squares of 3 x 3 pixels alternate between 40 and 48, and grain adds up to 12
                    // either way, so the cloth runs from 28 to 60 in red.
                    const int v = 40 + ((x / 3 + y / 3) % 2) * 8 + grain(12);
                    image.setPixel(x, y, qRgb(v, v - 4, v - 2));
                }
            for (int i = 0; i < 24; ++i) {
                // Six columns and four rows, 116 and 112 pixels apart. Radii run from 22 to 37, so
                // about 38 pixels or more lie between neighbours, and the last coin ends well
                // inside the 720 x 480 picture.
                const double cx = 70 + (i % 6) * 116, cy = 70 + (i / 6) * 112;
                const double r = 22 + (i * 7) % 16;
                for (int y = int(cy - r - 2); y <= int(cy + r + 2); ++y)
                    for (int x = int(cx - r - 2); x <= int(cx + r + 2); ++x) {
                        const double c = Coverage(
                            {{cx, cy, r, 0}}, x, y, [](const Scene& s, double px, double py) {
                                return std::hypot(px - s.cx, py - s.cy) <= s.r;
                            });
                        if (c <= 0) continue;
                        const double d = std::hypot(x - cx, y - cy) / r;
                        const double lit = 0.5 - ((x - cx) + (y - cy)) / (4 * r); // 0 to 1
                        // Brightness falls from top left to bottom right and the outer 15 % is 25
                        // darker. Even at its darkest the coin's red stays near 130, well over the
                        // cloth's 60, so the shading must not cost a coin its rim.
                        const int coin = int(150 + 70 * lit - (d > 0.85 ? 25 : 0)) + grain(6);
                        const QRgb under = image.pixel(x, y);
                        // Blends by coverage: at c = 0.5 a pixel on the outline gets the mean of
                        // cloth and coin. It starts from the colour already there, so the cloth
                        // has to be drawn before the coins.
                        auto mix = [&](int a, int b) { return int(std::lround(a + (b - a) * c)); };
                        image.setPixel(x, y,
                                       qRgb(mix(qRed(under), coin), mix(qGreen(under), coin - 8),
                                            mix(qBlue(under), coin - 30)));
                    }
            }
        } else {
            const bool lightOnDark = scene == QLatin1String("light on dark");
            image.fill(lightOnDark ? qRgb(30, 30, 30) : qRgb(240, 240, 240));
            QPainter p(&image);
            p.setPen(Qt::NoPen);
            if (!lightOnDark) {
                p.setBrush(QColor(20, 20, 20));
                p.drawRect(0, 0, 300, 6); // a scanner's dark margins all round
                p.drawRect(0, 194, 300, 6);
                p.drawRect(0, 0, 6, 200);
                p.drawRect(294, 0, 6, 200);
            }
            p.setBrush(lightOnDark ? QColor(230, 230, 230) : QColor(30, 30, 30));
            p.drawEllipse(QPoint(90, 100), 40, 40);
            p.drawEllipse(QPoint(210, 100), 40, 40);
        }
        // Filled in by hand because Find does not take a tone. kind stays at its default, and the
        // expected counts are those of objects.
        FindOptions o;
        o.minimumPixels = o.minimumHolePixels = 50;
        if (choice >= 0) o.objects = ObjectTone(choice);
        const FoundFigures found = FindFigures(image, o);
        QCOMPARE(int(found.threshold.tone), tone);
        QCOMPARE(found.count, figures);
        QCOMPARE(found.touchingEdge, touchingEdge);
        const FigureAnalysis a = Analyze(Painted(image, found));
        int holeCount = 0;
        for (const Figure& f : a.Figures)
            holeCount += f.HoleCount;
        QCOMPARE(holeCount, holes);
        // A given threshold is in the picture's own luma whichever way round.
        if (choice >= 0 && !coins) {
            // 128 lies between the ground and the disks in both scenes, 30 and 230 or 240 and 30,
            // so the figures stay the same. ShownThresholdValue has to give back the number that
            // was put in, for lighter objects too.
            o.threshold = 128;
            const FoundFigures given = FindFigures(image, o);
            QCOMPARE(ShownThresholdValue(given.threshold), 128.0);
            QCOMPARE(given.count, figures);
        }
    }

    // Figures under the smallest size are counted as they are left out, for both kinds.
    void leftOutForSize_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("minimumPixels");
        QTest::addColumn<int>("figures");
        QTest::addColumn<int>("leftOut");
        QTest::newRow("objects, grains under the minimum")
            << int(FigureKind::Objects) << 50 << 2 << 30;
        // A grain has exactly 9 pixels, so a minimum of 9 must keep it: the limit itself is still
        // large enough. That makes 2 + 30 = 32 figures.
        QTest::newRow("objects, grains over it") << int(FigureKind::Objects) << 9 << 32 << 0;
        QTest::newRow("enclosed, cells under the minimum")
            << int(FigureKind::Enclosed) << 50 << 2 << 30;
    }

    void leftOutForSize()
    {
        QFETCH(int, kind);
        QFETCH(int, minimumPixels);
        QFETCH(int, figures);
        QFETCH(int, leftOut);
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        if (kind == int(FigureKind::Objects)) {
            p.fillRect(20, 20, 60, 60, Qt::black);
            p.fillRect(200, 20, 60, 60, Qt::black);
            for (int i = 0; i < 30; ++i) // grains of 3 x 3
                p.fillRect(20 + (i % 10) * 25, 120 + (i / 10) * 20, 3, 3, Qt::black);
        } else {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(20, 20, 60, 60);
            p.drawRect(200, 20, 60, 60);
            // A pen 1 pixel wide draws this rectangle over 5 x 5 pixels and leaves 3 x 3 = 9 of
            // paper inside, under the minimum of 50. The two large ones leave 59 x 59.
            for (int i = 0; i < 30; ++i) // cells of 3 x 3 inside
                p.drawRect(20 + (i % 10) * 25, 120 + (i / 10) * 20, 4, 4);
        }
        p.end();
        const FoundFigures found = Find(image, FigureKind(kind), minimumPixels);
        QCOMPARE(found.count, figures);
        QCOMPARE(found.leftOutForSize, leftOut);
    }

    // A picture of two sharp levels: the automatic threshold reads each level as it is and goes
    // half-way between them.
    void sharpLevels_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("ink");
        QTest::newRow("110 on 200") << 200 << 110;
        QTest::newRow("60 on 230") << 230 << 60;
        QTest::newRow("30 on 250") << 250 << 30;
    }

    void sharpLevels()
    {
        QFETCH(int, paper);
        QFETCH(int, ink);
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(qRgb(paper, paper, paper));
        // The temporary painter ends with this statement, so the picture is finished when the
        // threshold is read. Ink takes 128 x 128 of 256 x 256 pixels, a quarter of the area.
        QPainter(&image).fillRect(64, 64, 128, 128, QColor(ink, ink, ink));
        const InkThreshold t = AutomaticThreshold(image);
        QCOMPARE(t.paperLevel, double(paper));
        QCOMPARE(t.inkLevel, double(ink));
        // For paper 200 and ink 110 this is 155. Both levels must come out exactly, not drawn
        // towards each other by the unequal areas.
        QCOMPARE(t.value, (paper + ink) / 2.0);
    }

    void blankPageFindsNothing()
    {
        QImage image(300, 300, QImage::Format_RGB32);
        std::uint32_t state = 12345;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) {
                state = state * 1664525u + 1013904223u;
                // The top four bits give 0 to 15, so the values run from 235 to 250.
                const int v = 235 + int(state >> 28); // grain of 16 levels
                image.setPixel(x, y, qRgb(v, v, v - 10));
            }
        for (FigureKind kind : {FigureKind::Objects, FigureKind::Enclosed}) {
            // With a minimum of one pixel, even a single grain taken for ink would be counted, so
            // the size limit cannot hide a false find.
            const FoundFigures found = Find(image, kind, 1);
            QCOMPARE(found.count, 0);
            QVERIFY(found.spans.empty());
            QVERIFY(found.bounds.isEmpty());
        }
    }

    // Generated pages with known geometry: a disk of radius r, a disk of r with a hole of 0.4 r,
    // and a square of side 2 r turned by 30 degrees, antialiased by supersampling, then spoilt as
    // scans are. Every figure must be found, areas within 0.5 %, holes within 2 %. The first rows
    // are at 300 dpi with r = 1 cm and black ink on white; the mid-contrast rows are the faintest
    // scans we promise: ink 60 to 110 on paper 200 to 230, blurred by 1 to 1.5 pixels, r = 6 mm at
    // 254 dpi.
    void accuracy_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("radiusMm");
        QTest::addColumn<QColor>("paper");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<double>("blur");
        const QColor white(250, 250, 250), black(30, 30, 30);
        // The names steer the test: accuracy() searches them for these words to decide how to
        // spoil the picture, and the colours below depend on them too. Renaming a row can
        // therefore change what it checks.
        for (const char* v : {"antialiased", "blurred", "jpeg", "gradient 20%", "cream paper",
                              "shadow band", "dust", "noise", "green leaf", "light yellow",
                              "green leaf+jpeg+noise", "light yellow+jpeg+noise", "everything",
                              "light on dark", "light on dark+blurred+jpeg+noise"}) {
            const QString name = QString::fromLatin1(v);
            QColor paper = white, ink = black;
            if (name.contains("cream paper") || name == "everything") paper = QColor(244, 233, 200);
            if (name.contains("green leaf") || name == "everything") ink = QColor(60, 130, 45);
            // Yellow is fairly close to the white paper in luma, about 206 against 250, but its
            // blue is 60 against 250, so it stands out far more in its darkest channel.
            if (name.contains("light yellow")) ink = QColor(245, 215, 60);
            if (name.contains("light on dark")) {
                paper = QColor(35, 32, 30);
                ink = QColor(225, 225, 220);
            }
            // The last value is the blur. It takes effect only where the name contains "blurred"
            // and in "everything".
            QTest::newRow(v) << name << 300 << 10.0 << paper << ink << 1.2;
        }
        struct Mid {
            const char* name;
            QColor paper, ink;
            double blur;
        };
        // Here the colours are given outright, while the words "blurred", "jpeg" and "noise" in
        // the names still turn on the same damage as above.
        for (const Mid& m :
             {Mid{"mid grey 110 on 200, blurred 1.5", {200, 200, 200}, {110, 110, 110}, 1.5},
              Mid{"mid grey 60 on 230, blurred 1", {230, 230, 230}, {60, 60, 60}, 1},
              Mid{"mid grey 90 on 215, blurred+jpeg", {215, 215, 215}, {90, 90, 90}, 1.5},
              Mid{"mid colour on cream, blurred+jpeg", {230, 222, 200}, {70, 110, 60}, 1.2},
              Mid{"mid brown on grey, blurred+jpeg+noise", {205, 205, 200}, {110, 85, 60}, 1}})
            QTest::newRow(m.name) << QString::fromLatin1(m.name) << 254 << 6.0 << m.paper << m.ink
                                  << m.blur;
    }

    void accuracy()
    {
        QFETCH(QString, variant);
        QFETCH(int, dpi);
        QFETCH(double, radiusMm);
        QFETCH(QColor, paper);
        QFETCH(QColor, ink);
        QFETCH(double, blur);
        const bool all = variant == QLatin1String("everything");
        auto has = [&](const char* part) { return variant.contains(QLatin1String(part)); };
        // 10 mm at 300 dpi gives about 118.1 pixels, and 6 mm at 254 dpi gives 60. Positions and
        // sizes of the shapes are multiples of this, so the layout is the same at both scales.
        const double cm = radiusMm / 10 * dpi / 2.54; // the radius, in pixels
        const int size = int(std::lround(9.5 * cm));
        const std::vector<Scene> disks = {{2.5 * cm, 2.5 * cm, cm, 0},
                                          {7 * cm, 2.5 * cm, cm, 0.4 * cm}};
        const double sq = 2 * cm, angle = 30 * kPi / 180, qx = 4.75 * cm, qy = 7 * cm;
        // Tells whether a point lies in a shape. For the square, the offset from its centre is
        // turned by 30 degrees into the square's own axes, where each part need only be compared
        // with half the side. For a disk the distance must lie between rh and r.
        auto inside = [&](const Scene& s, double x, double y) {
            if (s.r < 0) { // the square
                const double u = (x - qx) * std::cos(angle) + (y - qy) * std::sin(angle);
                const double v = -(x - qx) * std::sin(angle) + (y - qy) * std::cos(angle);
                return std::abs(u) <= sq / 2 && std::abs(v) <= sq / 2;
            }
            const double d = std::hypot(x - s.cx, y - s.cy);
            return d <= s.r && d >= s.rh;
        };
        std::vector<Scene> scene = disks;
        scene.push_back({qx, qy, -1, 0});

        std::vector<double> cover(std::size_t(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Only pixels near an outline need the supersampling.
                const double cx = x + 0.5, cy = y + 0.5;
                int in = 0;
                // The four probes, 0.75 from the centre each way, lie just outside the pixel's
                // corners. If they and the centre agree, the pixel is taken as fully in or fully
                // out; otherwise Coverage takes its 64 samples. At 300 dpi the picture has 1122 x
                // 1122 pixels, so sampling them all would take some 80 million points.
                for (double dx : {-0.75, 0.75})
                    for (double dy : {-0.75, 0.75})
                        for (const Scene& s : scene)
                            if (inside(s, cx + dx, cy + dy)) {
                                ++in;
                                break;
                            }
                const bool centre = [&] {
                    for (const Scene& s : scene)
                        if (inside(s, cx, cy)) return true;
                    return false;
                }();
                cover[std::size_t(y) * size + x] = (in == 0 && !centre) ? 0
                                                   : (in == 4 && centre)
                                                       ? 1
                                                       : Coverage(scene, x, y, inside);
            }
        if (has("blurred") || all) { // a Gaussian of `blur` pixels
            std::vector<double> k;
            for (int i = -4; i <= 4; ++i)
                k.push_back(std::exp(-i * i / (2 * blur * blur)));
            // Dividing by the sum makes the weights add up to 1, so full cover stays 1 and bare
            // paper 0. As the weights are symmetric, the half-way line of a straight edge stays in
            // place and the expected areas still hold.
            double sum = 0;
            for (double v : k)
                sum += v;
            for (double& v : k)
                v /= sum;
            // A Gaussian can be applied along rows and then along columns, with 9 + 9 products a
            // pixel instead of 81. Each pass writes to its own buffer, because later pixels still
            // need their neighbours as they were before the pass. Beyond the edge the border pixel
            // is repeated.
            for (int pass = 0; pass < 2; ++pass) {
                std::vector<double> out(cover.size());
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        double s = 0;
                        for (int i = -4; i <= 4; ++i) {
                            const int xx = pass == 0 ? std::clamp(x + i, 0, size - 1) : x;
                            const int yy = pass == 1 ? std::clamp(y + i, 0, size - 1) : y;
                            s += k[std::size_t(i + 4)] * cover[std::size_t(yy) * size + xx];
                        }
                        out[std::size_t(y) * size + x] = s;
                    }
                cover.swap(out);
            }
        }
        QImage image(size, size, QImage::Format_RGB32);
        std::uint32_t state = 2024;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double c = cover[std::size_t(y) * size + x];
                double light = 1;
                // The gradient falls from 1 at the left to about 0.8 at the right. The shadow
                // starts at 0.65 in column 0 and has recovered to about 0.87 at 1.5 * cm. In
                // "everything" the two multiply.
                if (has("gradient 20%") || all) light *= 1 - 0.2 * x / size;
                if (has("shadow band") || all) // soft, along the left edge
                    light *= 1 - 0.35 * std::exp(-x / (1.5 * cm));
                double noise = 0;
                if (has("noise") || all) {
                    state = state * 1664525u + 1013904223u;
                    // One value per pixel goes to all three channels, so this is grain in
                    // brightness and not in colour.
                    noise = (int(state >> 24) - 128) / 128.0 * 6; // +-6 levels
                }
                auto channel = [&](int p, int i) {
                    // Cover mixes paper and ink, light scales the mix, and noise is added last.
                    // The clamp is needed: paper of 250 with noise of 5.95 rounds to 256.
                    return std::clamp(int(std::lround((p + (i - p) * c) * light + noise)), 0, 255);
                };
                image.setPixel(x, y,
                               qRgb(channel(paper.red(), ink.red()),
                                    channel(paper.green(), ink.green()),
                                    channel(paper.blue(), ink.blue())));
            }
        if (has("dust") || all) {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 60, 60));
            // The remainders scatter the specks in the same way on each run and keep their centres
            // off the border. With radii of 1, 2 and 3 pixels they must not be counted as figures.
            for (int i = 0; i < 40; ++i) // specks of 0.1 to 0.4 mm²
                p.drawEllipse(QPointF(40 + (i * 137) % (size - 80), 30 + (i * 71) % (size - 60)),
                              1.0 + i % 3, 1.0 + i % 3);
        }
        // Compression comes last, so that it acts on all the damage before it. The picture is
        // written to memory and read back in the 32-bit format used elsewhere here.
        if (has("jpeg") || all) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG", 75);
            image = QImage::fromData(bytes, "JPEG").convertToFormat(QImage::Format_RGB32);
        }

        const FoundFigures found =
            Find(image, FigureKind::Objects, DefaultMinimumFigurePixels(dpi, dpi));
        const FigureAnalysis a = Analyze(Painted(image, found));
        // Areas are compared in units of the squared radius: pi for the disk, less 0.4² = 0.16 of
        // it for the hole, and 2 * 2 = 4 for the square. At cm = 60 the first disk has about 11310
        // pixels, so 0.5 % is about 57.
        const double pxPerCm2 = cm * cm; // per square radius
        // Reading order: the two disks on the top row, then the square.
        const double expected[3] = {kPi, kPi * (1 - 0.16), 4};
        QString line =
            QStringLiteral("%1 | %2 | %3/3 |")
                .arg(variant, -14)
                .arg(found.threshold.measure == InkMeasure::Luma ? "luma" : "darkest", -7)
                .arg(found.count);
        // A failed QCOMPARE leaves the function, so the indexing below is reached only when there
        // are three figures.
        QCOMPARE(int(a.Figures.size()), 3);
        double worst = 0;
        for (int i = 0; i < 3; ++i) {
            const double err = a.Figures[i].PixelCount / pxPerCm2 / expected[i] - 1;
            line += QStringLiteral(" %1 %").arg(100 * err, 6, 'f', 3);
            worst = std::max(worst, std::abs(err));
        }
        QCOMPARE(a.Figures[0].HoleCount, 0);
        QCOMPARE(a.Figures[1].HoleCount, 1);
        QCOMPARE(a.Figures[2].HoleCount, 0);
        // The hole is measured against its own area, about 1810 pixels at cm = 60, so the 2 %
        // allowed is about 36 pixels.
        const double holeErr = a.Figures[1].HoleArea / pxPerCm2 / (kPi * 0.16) - 1;
        line += QStringLiteral(" | hole %1 % | threshold %2")
                    .arg(100 * holeErr, 6, 'f', 3)
                    .arg(ShownThresholdValue(found.threshold), 0, 'f', 1);
        // Printed for passing rows too, so a drift that is still within the limits can be seen.
        qInfo().noquote() << line;
        QVERIFY2(worst < 0.005, qPrintable(line));
        QVERIFY2(std::abs(holeErr) < 0.02, qPrintable(line));
    }

    void paintOnlyTouchesTheSpans()
    {
        const QImage plan = Plan();
        const FoundFigures found = Find(plan, FigureKind::Enclosed);
        QImage painted = plan;
        // The rectangle tells what changed. On the first painting it must equal found.bounds, as
        // none of the spans is lime yet.
        const QRect rect = PaintFoundFigures(painted, found, kLime);
        QCOMPARE(rect, found.bounds);
        for (int y = 0; y < plan.height(); ++y)
            for (int x = 0; x < plan.width(); ++x)
                if (!rect.contains(x, y)) QCOMPARE(painted.pixel(x, y), plan.pixel(x, y));
        // Figures painted already: nothing changes, and the rectangle says so.
        const QImage again = painted;
        QCOMPARE(PaintFoundFigures(painted, found, kLime), QRect());
        QCOMPARE(painted, again);
    }

    // A find whose flag is set before it starts stops at once and says so, whatever it finds.
    void cancelledBeforeStart_data()
    {
        QTest::addColumn<FigureKind>("kind");
        QTest::addColumn<bool>("split");
        QTest::newRow("enclosed") << FigureKind::Enclosed << false;
        QTest::newRow("objects") << FigureKind::Objects << false;
        QTest::newRow("objects split") << FigureKind::Objects << true;
    }
    void cancelledBeforeStart()
    {
        QFETCH(FigureKind, kind);
        QFETCH(bool, split);
        // The options hold only a pointer to the flag, so the flag has to outlive the call.
        const std::atomic<bool> cancel = true;
        FindOptions o;
        o.kind = kind;
        o.split = split;
        o.cancel = &cancel;
        QVERIFY_THROWS_EXCEPTION(FindStopped, FindFigures(Plan(), o));
    }

    // Set from another thread once the find is under way on a page of touching disks, the flag
    // stops it before the end.
    void cancelledWhileRunning()
    {
        QImage page(4960, 7016, QImage::Format_RGB32); // A4 at 600 dpi
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // This gives 58 rows of 20 pairs, 1160 in all. Centres within a pair are 90 apart with
        // radii of 48, so the two disks overlap by 6 pixels and need splitting, while the pairs
        // stay clear of each other.
        for (int y = 60; y + 60 < page.height(); y += 120)
            for (int x = 60; x + 150 < page.width(); x += 240) {
                painter.drawEllipse(QPointF(x, y), 48, 48);
                painter.drawEllipse(QPointF(x + 90, y), 48, 48);
            }
        painter.end();
        std::atomic<bool> cancel = false;
        std::atomic<int> progress = 0;
        FindOptions o;
        o.split = true;
        o.cancel = &cancel;
        o.progress = &progress;
        bool stopped = false;
        std::thread worker([&] {
            // FindStopped would end the program if it left the thread's function, so it is caught
            // here and passed on as a bool. The bool need not be atomic: it is read after join(),
            // which puts the write before the read.
            try {
                FindFigures(page, o);
            } catch (const FindStopped&) {
                stopped = true;
            }
        });
        // Past the ink mask: the labelling and a thousand splits are still ahead.
        while (progress.load() < 20)
            std::this_thread::yield();
        // Set only once the counter has reached 20, so the find has certainly begun.
        cancel = true;
        worker.join();
        QVERIFY(stopped);
        // A find that runs to its end leaves the counter at 100, so a lower value confirms that
        // this one was cut short.
        QVERIFY(progress.load() < 100);
    }

    // Given a flag that stays clear and a progress counter, a find finds exactly what it finds
    // without them, and counts up to the end.
    void flagClearFindsTheSame_data()
    {
        QTest::addColumn<FigureKind>("kind");
        QTest::addColumn<bool>("split");
        QTest::newRow("enclosed") << FigureKind::Enclosed << false;
        QTest::newRow("objects split") << FigureKind::Objects << true;
    }
    void flagClearFindsTheSame()
    {
        QFETCH(FigureKind, kind);
        QFETCH(bool, split);
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 3));
        painter.setBrush(Qt::black);
        // Centres 90 apart with radii of 50 make the two disks run together, which gives the split
        // something to divide. The frame further right has an inside for the enclosed kind to
        // find.
        painter.drawEllipse(QPointF(80, 100), 50, 50);
        painter.drawEllipse(QPointF(170, 100), 50, 50);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(230, 20, 50, 60);
        painter.end();
        FindOptions plain;
        plain.kind = kind;
        plain.split = split;
        const std::atomic<bool> cancel = false;
        std::atomic<int> progress = 0;
        FindOptions watched = plain;
        watched.cancel = &cancel;
        watched.progress = &progress;
        const FoundFigures a = FindFigures(picture, plain);
        const FoundFigures b = FindFigures(picture, watched);
        // Guards against two empty results that would agree for no good reason.
        QVERIFY(a.count > (split ? 1 : 0));
        QCOMPARE(b.count, a.count);
        // Equal counts could hide different shapes, so the painted pictures are compared pixel by
        // pixel as well.
        QCOMPARE(Painted(picture, b), Painted(picture, a));
        QCOMPARE(b.dividers.size(), a.dividers.size());
        QCOMPARE(progress.load(), 100);
    }
};

// All painting goes into QImage in memory, so no GUI application is needed.
QTEST_GUILESS_MAIN(FindFiguresTest)
#include "findfigures_test.moc"
