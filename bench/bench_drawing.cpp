// One rubber-band move (the old figure wiped, the new one drawn, both in not-xor mode) and one
// pen segment on an A4 600-dpi picture, against a memcpy of it.

#include "BenchCommon.h"

#include "core/draw/Drawing.h"

using namespace arealyx;
using namespace arealyx::bench;

namespace {

QImage& Scan()
{
    static QImage image = MakeScan();
    return image;
}

// Times `draw` on the shared scan, which is written in place as the tools do.
template <typename Draw> void Run(benchmark::State& state, Draw draw)
{
    QImage& picture = Scan();
    const double memcpySeconds = MemcpySeconds(PictureBytes(picture));
    double total = 0;
    int move = 0;
    for (auto _ : state) {
        const auto start = Now();
        draw(picture, move++ % 64);
        const double seconds = Seconds(start);
        benchmark::DoNotOptimize(picture.constBits());
        state.SetIterationTime(seconds);
        total += seconds;
    }
    ReportRatio(state, total, memcpySeconds);
}

// A figure across most of the page, its end moving a little with every step.
template <QPainterPath (*Figure)(QPoint, QPoint)> void RubberBandMove(benchmark::State& state)
{
    const DrawingPen pen{kBlack, int(state.range(0))};
    Run(state, [&](QImage& picture, int move) {
        const QPoint start(200, 300);
        StrokePath(picture, Figure(start, QPoint(4500 + move, 6500 + move)), pen, PenMode::NotXor);
        StrokePath(picture, Figure(start, QPoint(4501 + move, 6501 + move)), pen, PenMode::NotXor);
    });
}

void PenSegment(benchmark::State& state)
{
    const DrawingPen pen{kBlack, int(state.range(0))};
    Run(state, [&](QImage& picture, int move) {
        StrokeSegment(picture, {2000 + move, 3000}, {2030 + move, 3020}, pen);
    });
}

} // namespace

BENCHMARK(BaselineMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(RubberBandMove<LinePath>)
    ->Arg(1)
    ->Arg(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RubberBandMove<RectanglePath>)
    ->Arg(1)
    ->Arg(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RubberBandMove<EllipsePath>)
    ->Arg(1)
    ->Arg(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PenSegment)->Arg(1)->Arg(15)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
