// Flood fill, the measurement scan and the per-figure analysis on an A4 600-dpi picture, each
// against a plain pass that counts the pixels of one colour over the same picture, timed in the
// same iteration.
#include "BenchCommon.h"

#include "core/job/MeasureJob.h"
#include "core/measure/Figures.h"
#include "core/measure/FloodFill.h"
#include "core/measure/Measurement.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>

using namespace arealyx;
using arealyx::bench::FiguresPage;

namespace {

constexpr int kWidth = 4960;
constexpr int kHeight = 7016;
const QPoint kCentre(kWidth / 2, kHeight / 2);
constexpr int kOuterRadius = 2400;
constexpr int kInnerRadius = 817; // the ring between them holds about 16 megapixels

// A white page with two concentric black circles: the ring between them is the figure.
const QImage& Page()
{
    static const QImage page = [] {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(ColorToRgb(kWhite));
        QPainter painter(&image);
        painter.setPen(QPen(QColor(ColorToRgb(kBlack)), 3));
        painter.drawEllipse(kCentre, kOuterRadius, kOuterRadius);
        painter.drawEllipse(kCentre, kInnerRadius, kInnerRadius);
        return image;
    }();
    return page;
}

const QPoint kSeed = kCentre + QPoint((kOuterRadius + kInnerRadius) / 2, 0);

// The yardstick: read every pixel once and count those of one colour.
std::int64_t CountColour(const QImage& image, Color colour)
{
    const std::uint32_t target = ColorToRgb(colour) & 0x00FFFFFF;
    const int w = image.width();
    const int h = image.height();
    std::int64_t total = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::uint32_t count = 0;
        for (int x = 0; x < w; ++x)
            count += (row[x] & 0x00FFFFFF) == target;
        total += count;
    }
    return total;
}

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Times `work` on a fresh copy of `start` each iteration, with the plain pass over the same
// picture before it on even iterations and after it on odd ones, so neither gets the warmer run.
template <class Work>
void RunAgainstBaseline(benchmark::State& state, const QImage& start, Work work)
{
    QImage image = start.copy();
    const qsizetype bytes = start.sizeInBytes();
    double baseline = 0;
    double measured = 0;
    bool baselineFirst = true;
    auto plainPass = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(CountColour(image, kLime));
        baseline += Seconds(t0);
    };
    for (auto _ : state) {
        std::memcpy(image.bits(), start.constBits(), std::size_t(bytes));
        if (baselineFirst) plainPass();
        const auto t0 = std::chrono::steady_clock::now();
        work(image);
        const double seconds = Seconds(t0);
        if (!baselineFirst) plainPass();
        baselineFirst = !baselineFirst;
        measured += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["baseline_ms"] = 1000 * baseline / double(state.iterations());
    state.counters["ratio"] = measured / baseline;
}

void BM_FillSurfaceRing(benchmark::State& state)
{
    RunAgainstBaseline(state, Page(), [](QImage& image) {
        benchmark::DoNotOptimize(FloodFill(image, kSeed, kLime, FillType::Surface));
    });
}

void BM_FillBorderRing(benchmark::State& state)
{
    RunAgainstBaseline(state, Page(), [](QImage& image) {
        benchmark::DoNotOptimize(FloodFill(image, kSeed, kLime, FillType::Border, kBlack));
    });
}

void BM_MeasureScan(benchmark::State& state)
{
    QImage filled = Page().copy();
    FloodFill(filled, kSeed, kLime, FillType::Surface);
    std::int64_t count = 0;
    RunAgainstBaseline(state, filled, [&](QImage& image) {
        const FillScan scan = ScanFillPixels(image, kLime);
        count = scan.FillPixelCount;
        benchmark::DoNotOptimize(scan);
    });
    state.counters["fill_Mpx"] = double(count) / 1e6;
}

void BM_FigureAnalysis(benchmark::State& state)
{
    std::size_t figures = 0;
    RunAgainstBaseline(state, FiguresPage(), [&](QImage& image) {
        const FigureAnalysis analysis = AnalyzeFigures(image, kLime, 600, 600);
        figures = analysis.Figures.size();
        benchmark::DoNotOptimize(analysis);
    });
    state.counters["figures"] = double(figures);
}

// Calculate's count with its look for specks left out by the fill: on the clean page of 200
// figures (arg 0) the count decides alone; with a white speck in one figure pixel of 50 (arg 1)
// the specks are confirmed by a totals-only analysis.
void BM_CalculateSpeckCheck(benchmark::State& state)
{
    QImage page = FiguresPage().copy();
    if (state.range(0) == 1)
        for (int y = 1; y < page.height() - 1; y += 5)
            for (int x = 1 + y % 10; x < page.width() - 1; x += 10)
                if ((page.pixel(x, y) & 0xFFFFFF) == (ColorToRgb(kLime) & 0xFFFFFF))
                    page.setPixel(x, y, ColorToRgb(kWhite));
    bool warned = false;
    RunAgainstBaseline(state, page, [&](QImage& image) {
        const Measurement m = MeasureFillPixels(image, kLime, kUnitCentimetres, 600, 600);
        warned = SpecksLeftOut(image, kLime, m.scan).has_value();
        benchmark::DoNotOptimize(m);
    });
    state.counters["warned"] = warned;
}

} // namespace

BENCHMARK(BM_CalculateSpeckCheck)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_FillSurfaceRing)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FillBorderRing)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_MeasureScan)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FigureAnalysis)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
