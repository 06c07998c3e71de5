// Posterize and black-and-white on an A4 600-dpi picture, against a memcpy of it.

#include "BenchCommon.h"

#include "core/image/Filters.h"

using namespace arealyx;
using namespace arealyx::bench;

namespace {

// Times `filter` on a fresh copy of `source` each iteration; the copy itself is not counted.
template <typename Filter>
void RunFilter(benchmark::State& state, const Picture& source, Filter filter)
{
    Picture picture{source.pixels.copy(), source.format};
    const std::size_t bytes = PictureBytes(picture.pixels);
    const double memcpySeconds = MemcpySeconds(bytes);
    double total = 0;
    for (auto _ : state) {
        std::memcpy(picture.pixels.bits(), source.pixels.constBits(), bytes);
        picture.format = source.format;
        const auto start = Now();
        filter(picture);
        const double seconds = Seconds(start);
        benchmark::DoNotOptimize(picture.pixels.constBits());
        state.SetIterationTime(seconds);
        total += seconds;
    }
    ReportRatio(state, total, memcpySeconds);
}

const Picture& ColourScan()
{
    static const Picture picture{MakeScan(), PixelFormat{24, {}}};
    return picture;
}

// An 8-bit grey scan, as a greyscale JPEG opens: the posterize rule maps it to 16 colours.
const Picture& GreyScan()
{
    static const Picture picture = [] {
        QImage grey = MakeScan()
                          .convertToFormat(QImage::Format_Grayscale8)
                          .convertToFormat(QImage::Format_RGB32);
        QList<QRgb> palette;
        for (int level = 0; level < 256; ++level)
            palette.append(qRgb(level, level, level));
        return Picture{grey, PixelFormat{8, palette}};
    }();
    return picture;
}

void PosterizeColour(benchmark::State& state)
{
    RunFilter(state, ColourScan(), [](Picture& p) { Posterize(p.pixels, kPosterizeStep); });
}

void BlackWhiteColour(benchmark::State& state)
{
    RunFilter(state, ColourScan(), [](Picture& p) { BlackWhite(p); });
}

void PosterizeRuleGrey8(benchmark::State& state)
{
    RunFilter(state, GreyScan(), [](Picture& p) { ApplyPosterizeRule(p); });
}

} // namespace

BENCHMARK(BaselineMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(PosterizeColour)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BlackWhiteColour)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PosterizeRuleGrey8)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
