// A 12 MP phone photo of a sheet with four marks at the corners of an 18 x 14 cm rectangle and
// four leaves, tilted 20 degrees and turned 10, with grain and uneven light. Finding the marks is
// timed against a plain pass that counts the pixels of one colour over the same photo, and
// straightening against a memcpy of the straightened picture, in the same iteration, in this
// thread's CPU time. Straightening shares its rows with a second core on a picture of a megapixel
// or more, so it is timed by the clock on the wall (`ratio`) and, to show the work both cores
// did, by the whole process's CPU time (`cpu_ratio`).
#include "BenchCommon.h"

#include "../tests/core/PhotoFixtures.h"

#include "core/photo/ReferenceMarks.h"
#include "core/photo/Straighten.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <ctime>

using namespace arealyx;

namespace {

double ProcessSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

const QImage& Photo()
{
    static const QImage photo = [] {
        photofixtures::Scene scene;
        scene.leaves = photofixtures::Leaves();
        photofixtures::Camera camera{20, 5, 10, 4000, 3000, 3750, 72};
        return photofixtures::Photograph(scene, camera, {false, 3, 0.2, 0});
    }();
    return photo;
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

void BM_FindMarks(benchmark::State& state)
{
    const QImage& photo = Photo();
    double baseline = 0, measured = 0;
    bool baselineFirst = true, found = false;
    auto plainPass = [&] {
        const auto t0 = bench::Now();
        benchmark::DoNotOptimize(CountColour(photo, kLime));
        baseline += bench::Seconds(t0);
    };
    for (auto _ : state) {
        if (baselineFirst) plainPass();
        const auto t0 = bench::Now();
        const FoundMarks marks = FindReferenceMarks(photo, 180.0 / 140);
        const double seconds = bench::Seconds(t0);
        found = marks.found;
        if (!baselineFirst) plainPass();
        baselineFirst = !baselineFirst;
        measured += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["baseline_ms"] = 1000 * baseline / double(state.iterations());
    state.counters["ratio"] = measured / baseline;
    state.counters["found"] = found;
}

void BM_Straighten(benchmark::State& state)
{
    const QImage& photo = Photo();
    const FoundMarks marks = FindReferenceMarks(photo, 180.0 / 140);
    if (!marks.found) {
        state.SkipWithError("marks not found");
        return;
    }
    double measured = 0, work = 0, copies = 0;
    QSize size;
    for (auto _ : state) {
        const double cpu0 = ProcessSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const StraightenedPhoto s =
            StraightenFromMarks(photo, marks.centres, marks.radii, 180 / 25.4, 140 / 25.4);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        work += ProcessSeconds() - cpu0;
        size = s.pixels.size();
        copies += bench::MemcpySeconds(std::size_t(s.pixels.sizeInBytes()));
        measured += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["memcpy_ms"] = 1000 * copies / double(state.iterations());
    state.counters["ratio"] = measured / copies;
    state.counters["cpu_ratio"] = work / copies;
    state.counters["threads"] = 2;
    state.counters["megapixels"] = size.width() * double(size.height()) / 1e6;
}

} // namespace

BENCHMARK(BM_FindMarks)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Straighten)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
