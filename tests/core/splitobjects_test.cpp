// Touching objects counted apart: pictures of known geometry, antialiased as a scan is, found
// with the default settings and split; each object must come out as one figure of its own area.
#include "core/detect/FindFigures.h"
#include "core/detect/MaskRegions.h"

#include <QPainter>
#include <QTest>
#include <cmath>
#include <numbers>
#include <random>

using namespace arealyx;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kDpi = 600;
constexpr double kMm = kDpi / 25.4;
constexpr int kSamples = 4; // per pixel, across and down

struct Ellipse {
    double cx, cy, a, b, angle; // centre, semi-axes and turn, in pixels and radians

    bool Contains(double x, double y) const
    {
        const double c = std::cos(angle), s = std::sin(angle);
        const double u = ((x - cx) * c + (y - cy) * s) / a;
        const double v = (-(x - cx) * s + (y - cy) * c) / b;
        return u * u + v * v <= 1;
    }
};

// One object: the union of its parts less its holes; `inside` is a point only it covers.
struct Shape {
    std::vector<Ellipse> parts;
    std::vector<Ellipse> holes;
    QPointF inside;

    bool Contains(double x, double y) const
    {
        for (const Ellipse& h : holes)
            if (h.Contains(x, y)) return false;
        for (const Ellipse& p : parts)
            if (p.Contains(x, y)) return true;
        return false;
    }
};

Shape Disk(double cx, double cy, double r)
{
    return {{{cx, cy, r, r, 0}}, {}, QPointF(cx, cy)};
}

Shape Grain(const Ellipse& e)
{
    return {{e}, {}, QPointF(e.cx, e.cy)};
}

// Two disks of radius r whose rims overlap by `share` of r along the line of their centres.
std::vector<Shape> TouchingDisks(int count, double r1, double r2, double share)
{
    std::vector<Shape> shapes;
    double x = 2 * r1;
    for (int i = 0; i < count; ++i) {
        const double r = i % 2 ? r2 : r1;
        shapes.push_back(Disk(x, 2 * std::max(r1, r2), r));
        x += r + (i % 2 ? r1 : r2) - share * std::min(r1, r2);
    }
    return shapes;
}

// Three disks of 3 mm, rims overlapping by 5 % of the radius, round a pocket of paper small
// enough to be filled as a pinhole: where they meet is still told by the pocket.
std::vector<Shape> DisksRoundAPocket()
{
    const double r = 3 * kMm, side = 1.95 * r, cx = 2 * r, cy = 2 * r;
    return {Disk(cx, cy, r), Disk(cx + side, cy, r),
            Disk(cx + side / 2, cy + side * std::sqrt(3.0) / 2, r)};
}

bool Overlaps(const Ellipse& e, const std::vector<Shape>& placed)
{
    for (int i = 0; i < 180; ++i) {
        const double t = 2 * kPi * i / 180, c = std::cos(e.angle), s = std::sin(e.angle);
        const double x = e.cx + e.a * std::cos(t) * c - e.b * std::sin(t) * s;
        const double y = e.cy + e.a * std::cos(t) * s + e.b * std::sin(t) * c;
        for (const Shape& p : placed)
            if (p.Contains(x, y)) return true;
    }
    return false;
}

// A cluster of grains: each new one at a random turn, brought from a random direction towards
// a grain placed before until it touches the cluster, then pushed in by 5 to 15 % of its width.
std::vector<Shape> Grains(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Shape> shapes;
    const double middle = 9 * kMm;
    for (int i = 0; i < count; ++i) {
        Ellipse e{middle, middle, (2.2 + 0.8 * unit(random)) * kMm,
                  (1.1 + 0.5 * unit(random)) * kMm, kPi * unit(random)};
        if (!shapes.empty()) {
            const Shape& target = shapes[std::size_t(random()) % shapes.size()];
            const double dir = 2 * kPi * unit(random);
            double near = 0, far = 12 * kMm;
            for (int step = 0; step < 40; ++step) { // the distance where it just touches
                const double mid = (near + far) / 2;
                e.cx = target.inside.x() + mid * std::cos(dir);
                e.cy = target.inside.y() + mid * std::sin(dir);
                (Overlaps(e, shapes) ? near : far) = mid;
            }
            const double push = (0.05 + 0.10 * unit(random)) * e.b;
            e.cx = target.inside.x() + (far - push) * std::cos(dir);
            e.cy = target.inside.y() + (far - push) * std::sin(dir);
        }
        shapes.push_back(Grain(e));
    }
    return shapes;
}

// A leaf cut deep into five lobes around its palm, each lobe rounder towards its tip than at
// its base, as an oak's are: a bulge that must not be taken for an object of its own.
Shape LobedLeaf()
{
    const double cx = 14 * kMm, cy = 14 * kMm, palm = 3 * kMm;
    Shape leaf{{{cx, cy, palm, palm, 0}}, {}, QPointF(cx, cy)};
    for (int i = 0; i < 5; ++i) {
        const double dir = -kPi / 2 + 2 * kPi * i / 5;
        leaf.parts.push_back({cx + (palm + 1.5 * kMm) * std::cos(dir),
                              cy + (palm + 1.5 * kMm) * std::sin(dir), 4 * kMm, 2 * kMm, dir});
    }
    return leaf;
}

// A washer-like grain: an ellipse of 4 x 3 mm (semi-axes) with a hole `off` mm right of its
// middle; `inside` is left of the hole.
Shape Ring(double cx, double cy, double a, double b, double off, double hole)
{
    return {{{cx, cy, a * kMm, b * kMm, 0}},
            {{cx + off * kMm, cy, hole * kMm, hole * kMm, 0}},
            QPointF(cx + (off - hole - 0.5 * (a - hole + off)) * kMm, cy)};
}

// Dark grey on white paper, antialiased by supersampling; `share` gets each object's area with
// the pixels that several cover shared out evenly among them.
QImage Draw(const std::vector<Shape>& shapes, std::vector<double>& share)
{
    QRectF extent;
    for (const Shape& s : shapes)
        for (const Ellipse& e : s.parts) {
            const double r = std::max(e.a, e.b);
            extent |= QRectF(e.cx - r, e.cy - r, 2 * r, 2 * r);
        }
    const int width = int(std::ceil(extent.right() + 2 * kMm));
    const int height = int(std::ceil(extent.bottom() + 2 * kMm));
    QImage image(width, height, QImage::Format_RGB32);
    share.assign(shapes.size(), 0);
    std::vector<int> covering;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int hits = 0;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i) {
                    const double px = x + (i + 0.5) / kSamples, py = y + (j + 0.5) / kSamples;
                    covering.clear();
                    for (std::size_t s = 0; s < shapes.size(); ++s)
                        if (shapes[s].Contains(px, py)) covering.push_back(int(s));
                    hits += !covering.empty();
                    for (const int s : covering)
                        share[std::size_t(s)] += 1.0 / covering.size() / (kSamples * kSamples);
                }
            const int grey =
                int(std::lround(245 - (245 - 40) * hits / double(kSamples * kSamples)));
            row[x] = qRgb(grey, grey, grey);
        }
    }
    return image;
}

FoundFigures Find(const QImage& image, bool split)
{
    FindOptions options;
    options.kind = FigureKind::Objects;
    options.split = split;
    options.dpiX = options.dpiY = kDpi;
    SetMinimumFigure(options, DefaultMinimumFigurePixels(kDpi, kDpi), kDpi, kDpi);
    return FindFigures(image, options);
}

std::int64_t Pixels(const FoundFigures& found)
{
    std::int64_t total = 0;
    for (const FoundSpan& s : found.spans)
        total += s.x2 - s.x1 + 1;
    return total;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Shape>)

class SplitObjectsTest : public QObject {
    Q_OBJECT

private slots:
    void countedApart_data()
    {
        QTest::addColumn<std::vector<Shape>>("shapes");
        const double r = 4 * kMm;
        for (const double share : {0.05, 0.10, 0.15})
            QTest::addRow("two disks, overlap %d %% of r", int(std::lround(100 * share)))
                << TouchingDisks(2, r, r, share);
        QTest::newRow("a disk and one of half its radius, 10 %")
            << TouchingDisks(2, r, r / 2, 0.10);
        QTest::newRow("a chain of four disks, 10 %") << TouchingDisks(4, r, r, 0.10);
        QTest::newRow("three disks round a pocket under the dust size") << DisksRoundAPocket();
        unsigned seed = 11;
        for (int count = 2; count <= 4; ++count)
            for (int trial = 0; trial < 3; ++trial, ++seed)
                QTest::addRow("%d grains, seed %u", count, seed) << Grains(count, seed);
        {
            // Specks of 0.6 mm² on the rim: pieces under the smallest figure are never made.
            Shape disk = Disk(5 * kMm, 5 * kMm, r);
            const double speck = 0.45 * kMm;
            for (const double dir : {-2.2, -0.9}) {
                const double reach = r + speck - 0.1 * speck;
                disk.parts.push_back({5 * kMm + reach * std::cos(dir),
                                      5 * kMm + reach * std::sin(dir), speck, speck, 0});
            }
            QTest::newRow("a disk with two touching specks") << std::vector<Shape>{disk};
        }
        QTest::newRow("a leaf with deep lobes") << std::vector<Shape>{LobedLeaf()};
        QTest::newRow("a grain with a hole")
            << std::vector<Shape>{Ring(6 * kMm, 6 * kMm, 4, 3, 0.8, 1.2)};
        // The hole cuts the ridge of the distance in two peaks, but a hole stays in one figure.
        QTest::newRow("a long grain with a hole through its middle")
            << std::vector<Shape>{Ring(8 * kMm, 5 * kMm, 6, 3, 0, 1.5)};
        QTest::newRow("two touching grains, each with a hole") << std::vector<Shape>{
            Ring(5 * kMm, 5 * kMm, 3, 3, 0, 1), Ring(10.85 * kMm, 5 * kMm, 3, 3, 0, 1)};
    }

    // Every object is one figure of its own, apart in the painted pixels as well (4-connected),
    // within 3 % of its share of the geometry; the dividing lines cost under 0.5 % in all.
    void countedApart()
    {
        QFETCH(std::vector<Shape>, shapes);
        std::vector<double> expected;
        QImage image = Draw(shapes, expected);
        const FoundFigures whole = Find(image, false);
        const FoundFigures found = Find(image, true);
        QCOMPARE(found.count, int(shapes.size()));

        PaintFoundFigures(image, found, kLime);
        BitMask painted(image.width(), image.height());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (ColorToRgb(kLime) & 0xFFFFFF))
                    SetSpan(painted, y, x, x);
        const MaskRegions figures = LabelRegions(painted, true, Connectivity::Four);
        QCOMPARE(int(figures.regions.size()), int(shapes.size()));
        QString table;
        std::vector<char> claimed(figures.regions.size(), 0);
        for (std::size_t s = 0; s < shapes.size(); ++s) {
            const QPoint at = shapes[s].inside.toPoint();
            int region = -1;
            for (const MaskRun& run : figures.runs)
                if (run.y == at.y() && run.x1 <= at.x() && at.x() <= run.x2) region = run.region;
            QVERIFY2(region >= 0, "an object's middle is in no figure");
            QVERIFY2(!claimed[std::size_t(region)], "two objects in one figure");
            claimed[std::size_t(region)] = 1;
            const double error =
                double(figures.regions[std::size_t(region)].pixels) / expected[s] - 1;
            table += QStringLiteral(" %1 %").arg(100 * error, 0, 'f', 2);
            QVERIFY2(std::abs(error) < 0.03, qPrintable(table));
        }
        const double lost = 1 - double(Pixels(found)) / double(Pixels(whole));
        qInfo().noquote() << QStringLiteral("%1 figures | each%2 | total %3 %")
                                 .arg(found.count)
                                 .arg(table)
                                 .arg(-100 * lost, 0, 'f', 2);
        QVERIFY2(lost >= 0 && lost < 0.005, qPrintable(table));
    }
};

QTEST_GUILESS_MAIN(SplitObjectsTest)
#include "splitobjects_test.moc"
