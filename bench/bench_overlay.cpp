// The picture of the outlines of an A4 600-dpi page of 200 figures (a third of them with holes):
// drawing the outlines, numbers and caption and encoding the PNG, against encoding the page as it
// is, timed in the same iteration in this thread's CPU time. The ratio is what --overlay adds to
// a file's work over one PNG encoding.
#include "BenchCommon.h"

#include "core/image/PngFile.h"
#include "core/job/Overlay.h"
#include "core/measure/Figures.h"

#include <QGuiApplication>
#include <QIODevice>
#include <benchmark/benchmark.h>
#include <cstring>

using namespace arealyx;

namespace {

// Takes the bytes and keeps none, so only the encoding is timed.
class Discard : public QIODevice {
public:
    Discard() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override { return size; }
};

void BM_OverlayOfPage(benchmark::State& state)
{
    const QImage& page = bench::FiguresPage();
    MeasureJobResult result;
    result.width = page.width();
    result.height = page.height();
    result.resolution.dpiX = result.resolution.dpiY = 600;
    result.resolution.source = ResolutionSource::PngPhys;
    result.figures = AnalyzeFigures(page, kLime, 600, 600);
    result.figuresAnalyzed = true;
    OverlayContent content;
    content.fillColor = kLime;
    content.numbers = NumberedCentres(result, 0);
    content.caption = OverlayCaption("page.png", result, int(content.numbers.size()), "eng");
    QImage image = page.copy();
    const std::size_t bytes = std::size_t(page.sizeInBytes());
    double baseline = 0, measured = 0;
    bool baselineFirst = true;
    const auto encode = [](const QImage& pixels) {
        Discard out;
        WritePngPicture(Picture{pixels, {}}, out, 600, 600);
    };
    const auto plainEncode = [&] {
        const auto t0 = bench::Now();
        encode(page);
        baseline += bench::Seconds(t0);
    };
    for (auto _ : state) {
        std::memcpy(image.bits(), page.constBits(), bytes);
        if (baselineFirst) plainEncode();
        const auto t0 = bench::Now();
        DrawOverlay(image, content);
        encode(image);
        const double seconds = bench::Seconds(t0);
        if (!baselineFirst) plainEncode();
        baselineFirst = !baselineFirst;
        measured += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["png_ms"] = 1000 * baseline / double(state.iterations());
    state.counters["ratio"] = measured / baseline;
    state.counters["figures"] = double(content.numbers.size());
}

} // namespace

BENCHMARK(BM_OverlayOfPage)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv)
{
    // The numbers and the caption need fonts; no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
