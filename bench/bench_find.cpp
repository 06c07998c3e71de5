// Finding figures on an A4 600-dpi scan of 200 objects, and of 200 drawn contours, each against
// a plain pass that counts the pixels of one colour over the same picture, timed in the same
// iteration, in this thread's CPU time. The find includes painting what it found.
#include "BenchCommon.h"

#include "core/detect/FindFigures.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstring>

using namespace arealyx;
using arealyx::bench::kHeight;
using arealyx::bench::kWidth;

namespace {

// Cream paper with grain, and 200 shapes in a 10 x 20 grid: ellipses (every third with a hole)
// and turned squares; filled dark green as leaves, or outlined in black as a drawing.
QImage Page(bool outlines)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(qRgb(238, 235, 225));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = outlines ? QColor(20, 20, 20) : QColor(50, 95, 40);
    painter.setPen(outlines ? QPen(ink, 4) : QPen(Qt::NoPen));
    const QBrush paper(QColor(238, 235, 225));
    if (outlines)
        bench::DrawFiguresGrid(painter, Qt::NoBrush, Qt::NoBrush);
    else
        bench::DrawFiguresGrid(painter, ink, paper);
    painter.end();
    std::uint32_t state = 0x9E3779B9u;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int grain = int(state & 7) - 4;
            const QRgb p = row[x];
            row[x] =
                qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                     std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    return image;
}

std::int64_t CountColour(const QImage& image, Color colour)
{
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
        std::memcpy(image.bits(), start.constBits(), bytes);
        if (baselineFirst) plainPass();
        const auto t0 = bench::Now();
        const FoundFigures found = FindFigures(image, options);
        PaintFoundFigures(image, found, kLime);
        const double seconds = bench::Seconds(t0);
        figures = found.count;
        if (!baselineFirst) plainPass();
        baselineFirst = !baselineFirst;
        measured += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["baseline_ms"] = 1000 * baseline / double(state.iterations());
    state.counters["ratio"] = measured / baseline;
    state.counters["figures"] = figures;
}

void BM_FindObjects(benchmark::State& state)
{
    static const QImage page = Page(false);
    RunFind(state, page, FigureKind::Objects);
}

void BM_FindEnclosed(benchmark::State& state)
{
    static const QImage page = Page(true);
    RunFind(state, page, FigureKind::Enclosed);
}

} // namespace

BENCHMARK(BM_FindObjects)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FindEnclosed)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
