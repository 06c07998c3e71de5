// Finding figures on an A4 600-dpi scan of 200 objects, and of 200 drawn contours, each against
// a plain pass that counts the pixels of one colour over the same picture, timed in the same
// iteration, in this thread's CPU time. The find includes painting what it found. Splitting
// touching objects on a page of about 2000 grains in clusters is timed against the same find
// without the split.
#include "BenchCommon.h"

#include "core/detect/FindFigures.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

using namespace arealyx;
using arealyx::bench::kHeight;
using arealyx::bench::kWidth;

namespace {

// Declared ahead because both page builders call it as their last step, once the shapes are drawn.
void AddPaperGrain(QImage& image);

// Cream paper with grain, and 200 shapes in a 10 x 20 grid: ellipses (every third with a hole)
// and turned squares; filled dark green as leaves, or outlined in black as a drawing.
QImage Page(bool outlines)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(qRgb(238, 235, 225));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = outlines ? QColor(20, 20, 20) : QColor(50, 95, 40);
    // DrawFiguresGrid changes only the brush, so the pen chosen here holds for all 200 shapes.
    // With outlines both brushes are empty, and a hole becomes a second contour inside its
    // ellipse.
    painter.setPen(outlines ? QPen(ink, 4) : QPen(Qt::NoPen));
    const QBrush paper(QColor(238, 235, 225));
    if (outlines)
        bench::DrawFiguresGrid(painter, Qt::NoBrush, Qt::NoBrush);
    else
        bench::DrawFiguresGrid(painter, ink, paper);
    // The painter has to let go of the image before its rows are written directly. Grain goes on
    // last so that ink, paper and the blended edges between them all carry it.
    painter.end();
    AddPaperGrain(image);
    return image;
}

// An ellipse in page pixels: centre x, y, half axes a and b, and turn in radians. GrainsPage fills
// it by position, so the order of the fields matters.
struct Grain {
    double x, y, a, b, turn;

    // Turns the offset from the centre back by `turn` into the grain's own axes and scales it by
    // the half axes, which must not be zero. The outline counts as inside: with a = 40 and no
    // turn, a point 40 px to the right gives u = 1.
    bool Contains(double px, double py) const
    {
        const double c = std::cos(turn), s = std::sin(turn);
        const double u = ((px - x) * c + (py - y) * s) / a, v = (-(px - x) * s + (py - y) * c) / b;
        return u * u + v * v <= 1;
    }
    bool Overlaps(const std::vector<Grain>& others) const
    {
        // Walks this grain's outline in 90 points, one every 4 degrees, and stops at the first
        // that lies in another grain. An empty list gives false.
        for (int i = 0; i < 90; ++i) {
            const double t = 2 * std::numbers::pi * i / 90, c = std::cos(turn), s = std::sin(turn);
            const double px = x + a * std::cos(t) * c - b * std::sin(t) * s;
            const double py = y + a * std::cos(t) * s + b * std::sin(t) * c;
            for (const Grain& o : others)
                if (o.Contains(px, py)) return true;
        }
        return false;
    }
};

// Grains of 1.6 to 2.2 by 0.8 to 1.1 mm in clusters of one to four, a cluster to each cell of a
// 24 x 34 grid: each grain brought from a random side towards one laid before until it touches
// the cluster, then pressed in by 5 to 15 % of its width.
QImage GrainsPage(int& grains)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(qRgb(238, 235, 225));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 110, 50));
    // A fixed seed repeats the same page on every run, so timings and counts stay comparable.
    std::mt19937 random(2000);
    std::uniform_real_distribution<double> unit(0, 1);
    // About 23.6 pixels to the millimetre, so the half length of 0.8 to 1.1 mm comes to roughly 19
    // to 26 px.
    constexpr double mm = 600 / 25.4, pi = std::numbers::pi;
    constexpr int columns = 24, rows = 34;
    grains = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            std::vector<Grain> cluster;
            const int count = 1 + int(random() % 4);
            for (int i = 0; i < count; ++i, ++grains) {
                // Every grain starts at the centre of its cell, and the first one stays there. The
                // braces fix the order of the random draws: a, b, then turn.
                Grain g{(column + 0.5) * kWidth / columns, (row + 0.5) * kHeight / rows,
                        (0.8 + 0.3 * unit(random)) * mm, (0.4 + 0.15 * unit(random)) * mm,
                        pi * unit(random)};
                if (!cluster.empty()) {
                    const Grain& target = cluster[std::size_t(random()) % cluster.size()];
                    const double side = 2 * pi * unit(random);
                    // Bisection bracket for the distance from the target. Two half lengths add up
                    // to 2.2 mm at most, so 4 mm starts clear of the target.
                    double near = 0, far = 4 * mm;
                    // An overlap raises `near`, a gap lowers `far`. The 94.5 px bracket halved 24
                    // times is far below a thousandth of a pixel.
                    for (int step = 0; step < 24; ++step) {
                        const double mid = (near + far) / 2;
                        g.x = target.x + mid * std::cos(side);
                        g.y = target.y + mid * std::sin(side);
                        (g.Overlaps(cluster) ? near : far) = mid;
                    }
                    // g.b is half the width, so the push is 5 to 15 % of that: 0.5 to 1.5 px for b
                    // = 10.
                    const double pressed = far - (0.05 + 0.1 * unit(random)) * g.b;
                    g.x = target.x + pressed * std::cos(side);
                    g.y = target.y + pressed * std::sin(side);
                }
                // Added only after it is placed, otherwise the overlap test would meet the grain
                // itself.
                cluster.push_back(g);
                painter.save();
                painter.translate(g.x, g.y);
                painter.rotate(g.turn * 180 / pi);
                painter.drawEllipse(QPointF(0, 0), g.a, g.b);
                painter.restore();
            }
        }
    painter.end();
    AddPaperGrain(image);
    return image;
}

void AddPaperGrain(QImage& image)
{
    // A xorshift state must not be zero, or it would stay zero and the grain would be flat.
    std::uint32_t state = 0x9E3779B9u;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // One offset of -4 to 3 for all three channels, so brightness varies and paper red 238
            // becomes 234 to 241. The clamp matters near the ends, as qRgb keeps only the low
            // eight bits and 256 would turn into 0.
            const int grain = int(state & 7) - 4;
            const QRgb p = row[x];
            row[x] =
                qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                     std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
}

std::int64_t CountColour(const QImage& image, Color colour)
{
    // The top byte is masked off on both sides, so alpha plays no part in the match.
    const std::uint32_t target = ColorToRgb(colour) & 0x00FFFFFF;
    std::int64_t total = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::uint32_t count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += (row[x] & 0x00FFFFFF) == target;
        total += count;
    }
    return total;
}

void RunFind(benchmark::State& state, const QImage& start, FigureKind kind)
{
    // A deep copy, because painting the finds writes into it and `start` must stay as drawn.
    QImage image = start.copy();
    const std::size_t bytes = std::size_t(start.sizeInBytes());
    double baseline = 0, measured = 0;
    bool baselineFirst = true;
    int figures = 0;
    auto plainPass = [&] {
        const auto t0 = bench::Now();
        benchmark::DoNotOptimize(CountColour(image, kLime));
        baseline += bench::Seconds(t0);
    };
    FindOptions options;
    options.kind = kind;
    options.minimumPixels = DefaultMinimumFigurePixels(600, 600);
    options.minimumHolePixels = options.minimumPixels;
    for (auto _ : state) {
        // Wipes the lime of the previous iteration, outside both timers. Without it the next find
        // would search an already painted page.
        std::memcpy(image.bits(), start.constBits(), bytes);
        if (baselineFirst) plainPass();
        const auto t0 = bench::Now();
        const FoundFigures found = FindFigures(image, options);
        PaintFoundFigures(image, found, kLime);
        const double seconds = bench::Seconds(t0);
        figures = found.count;
        if (!baselineFirst) plainPass();
        // Swapping the order shares out the advantage of a warm cache. The plain pass reads a
        // painted page every other time, but visits the same number of pixels.
        baselineFirst = !baselineFirst;
        measured += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["baseline_ms"] = 1000 * baseline / double(state.iterations());
    // Both sums cover the same iterations, so their quotient needs no division by the count.
    state.counters["ratio"] = measured / baseline;
    state.counters["figures"] = figures;
}

// The find with the split against the find without it, alternately first, in one process.
void BM_SplitGrains(benchmark::State& state)
{
    // Must stand before `page`, whose initializer writes the number of grains into it. Both are
    // static, since the library may call this function several times while it settles the
    // iteration count.
    static int grains = 0;
    static const QImage page = GrainsPage(grains);
    QImage image = page.copy();
    const std::size_t bytes = std::size_t(page.sizeInBytes());
    FindOptions options;
    options.kind = FigureKind::Objects;
    options.dpiX = options.dpiY = 600;
    SetMinimumFigure(options, DefaultMinimumFigurePixels(600, 600), 600, 600);
    double whole = 0, split = 0;
    int clusters = 0, figures = 0;
    bool wholeFirst = true;
    // Restores the page, runs one find with or without the split, and adds the time and count to
    // the matching side. The copy is not timed.
    const auto find = [&](bool apart) {
        std::memcpy(image.bits(), page.constBits(), bytes);
        options.split = apart;
        const auto t0 = bench::Now();
        const FoundFigures found = FindFigures(image, options);
        PaintFoundFigures(image, found, kLime);
        const double seconds = bench::Seconds(t0);
        (apart ? figures : clusters) = found.count;
        (apart ? split : whole) += seconds;
        return seconds;
    };
    for (auto _ : state) {
        if (wholeFirst) find(false);
        // Only the split find is reported as the benchmark's time; the whole find enters through
        // the counters.
        state.SetIterationTime(find(true));
        if (!wholeFirst) find(false);
        wholeFirst = !wholeFirst;
    }
    state.counters["find_ms"] = 1000 * whole / double(state.iterations());
    state.counters["ratio"] = split / whole;
    // These three counts belong together: grains laid, objects found whole, figures after the
    // split. With 816 clusters averaging 2.5 grains, a good split brings `figures` near `grains`,
    // well above `objects`.
    state.counters["grains"] = grains;
    state.counters["objects"] = clusters;
    state.counters["figures"] = figures;
}

void BM_FindObjects(benchmark::State& state)
{
    // Built on the first call and kept, so repeated calls by the library do not draw the page
    // again.
    static const QImage page = Page(false);
    RunFind(state, page, FigureKind::Objects);
}

void BM_FindEnclosed(benchmark::State& state)
{
    static const QImage page = Page(true);
    RunFind(state, page, FigureKind::Enclosed);
}

} // namespace

// The two seconds are counted in the manual time, so a run lasts longer by the page copies and the
// comparison passes.
BENCHMARK(BM_FindObjects)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FindEnclosed)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SplitGrains)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
