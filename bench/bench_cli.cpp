// One A4 600-dpi JPEG measured with one seed, in process and through arealyx-cli, against the
// sum of its parts (open with posterize, fill, measure) timed in the same iteration; then
// arealyx-cli -j 2 against -j 1 over 20 such files.
#include "BenchCommon.h"

#include "core/file/OpenFile.h"
#include "core/image/Filters.h"
#include "core/image/PictureFile.h"
#include "core/job/MeasureJob.h"
#include "core/measure/FloodFill.h"
#include "core/measure/Measurement.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace arealyx;

namespace {

using bench::kHeight;
using bench::kWidth;
const QPoint kCentre(kWidth / 2, kHeight / 2);
constexpr int kOuterRadius = 2400;
constexpr int kInnerRadius = 817;
const QPoint kSeed = kCentre + QPoint((kOuterRadius + kInnerRadius) / 2, 0);
constexpr int kBatchFiles = 20;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Scanned paper is never quite white: a little noise on every pixel of the page, which the
// posterize on opening turns back into white.
void AddPaperNoise(QImage& image)
{
    std::uint32_t state = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int n = int(state >> 29); // 0..7
            if (line[x] == ColorToRgb(kWhite)) line[x] = qRgb(245 + n, 243 + n, 238 + n);
        }
    }
}

// A drawing on white paper: a ring between two circles is the figure, saved as a 600-dpi JPEG.
struct Files {
    QTemporaryDir dir;
    QString jpeg = dir.filePath("scan.jpg");
    std::vector<std::string> batch;
    Files()
    {
        Picture page;
        page.pixels = QImage(kWidth, kHeight, QImage::Format_RGB32);
        page.pixels.fill(ColorToRgb(kWhite));
        QPainter painter(&page.pixels);
        painter.setPen(QPen(QColor(ColorToRgb(kBlack)), 3));
        painter.drawEllipse(kCentre, kOuterRadius, kOuterRadius);
        painter.drawEllipse(kCentre, kInnerRadius, kInnerRadius);
        painter.end();
        AddPaperNoise(page.pixels);
        SavePictureFile(page, jpeg, 600, 600);
        for (int i = 0; i < kBatchFiles; ++i) {
            const QString copy = dir.filePath(QStringLiteral("scan%1.jpg").arg(i));
            QFile::copy(jpeg, copy);
            batch.push_back(copy.toStdString());
        }
    }
};

Files& Fixture()
{
    static Files files;
    return files;
}

// The window's steps, each timed on its own: open (with the automatic posterize), one left
// click, Calculate.
double PartsSeconds(const QString& path)
{
    auto t = Clock::now();
    OpenedPicture opened = OpenPictureFile(path);
    ApplyPosterizeRule(opened.picture);
    double total = Since(t);
    t = Clock::now();
    FloodFill(opened.picture.pixels, kSeed, kLime, FillType::Surface);
    total += Since(t);
    t = Clock::now();
    const FillScan scan = ScanFillPixels(opened.picture.pixels, kLime);
    benchmark::DoNotOptimize(ComputeResults(scan, kUnitCentimetres, 600, 600));
    total += Since(t);
    return total;
}

// CPU seconds (user and system) of the last arealyx-cli run: what the machine's other builds
// cannot take away.
double lastCliCpuSeconds = 0;

// Runs arealyx-cli with its output thrown away; returns the exit status.
int RunCli(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    std::string program = AREALYX_CLI;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    lastCliCpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> MeasureArguments(int jobs, const std::vector<std::string>& files)
{
    std::vector<std::string> a = {"measure",
                                  "--posterize",
                                  "on",
                                  "-j",
                                  std::to_string(jobs),
                                  "--seed",
                                  std::to_string(kSeed.x()) + "," + std::to_string(kSeed.y())};
    a.insert(a.end(), files.begin(), files.end());
    return a;
}

// `ours` and the parts in the same iteration, taking turns at going first so that neither gets
// the warmer machine; the ratio is ours / parts.
template <class Ours> void AgainstParts(benchmark::State& state, Ours ours)
{
    const QString path = Fixture().jpeg;
    double oursTotal = 0;
    double partsTotal = 0;
    bool oursFirst = true;
    // The first run after the file is written pays for first use (page cache, fresh memory).
    ours(path);
    PartsSeconds(path);
    for (auto _ : state) {
        if (!oursFirst) partsTotal += PartsSeconds(path);
        const auto t = Clock::now();
        ours(path);
        const double elapsed = Since(t);
        oursTotal += elapsed;
        state.SetIterationTime(elapsed);
        if (oursFirst) partsTotal += PartsSeconds(path);
        oursFirst = !oursFirst;
    }
    const double n = double(state.iterations());
    state.counters["parts_ms"] = partsTotal / n * 1e3;
    state.counters["ratio_parts"] = oursTotal / partsTotal;
}

void BM_MeasureJobOneSeed(benchmark::State& state)
{
    MeasureJob job;
    job.seeds = {kSeed};
    AgainstParts(state, [&](const QString& path) {
        benchmark::DoNotOptimize(RunMeasureJob(path, job).measurement.scan.FillPixelCount);
    });
}

void BM_CliOneSeed(benchmark::State& state)
{
    double cliCpu = 0;
    const std::vector<std::string> arguments = MeasureArguments(1, {Fixture().jpeg.toStdString()});
    AgainstParts(state, [&](const QString&) {
        if (RunCli(arguments) != 0) state.SkipWithError("arealyx-cli failed");
        cliCpu += lastCliCpuSeconds;
    });
    state.counters["cli_cpu_ms"] = cliCpu / double(state.iterations()) * 1e3;
}

// Wall time of -j 2 over the batch against -j 1 in the same iteration.
void BM_CliBatchTwoJobs(benchmark::State& state)
{
    const std::vector<std::string>& files = Fixture().batch;
    double one = 0;
    double two = 0;
    double cpuOne = 0;
    double cpuTwo = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        if (RunCli(MeasureArguments(2, files)) != 0) state.SkipWithError("arealyx-cli -j 2 failed");
        const double elapsed = Since(t);
        two += elapsed;
        cpuTwo += lastCliCpuSeconds;
        state.SetIterationTime(elapsed);
        t = Clock::now();
        if (RunCli(MeasureArguments(1, files)) != 0) state.SkipWithError("arealyx-cli -j 1 failed");
        one += Since(t);
        cpuOne += lastCliCpuSeconds;
    }
    const double n = double(state.iterations());
    state.counters["j1_ms"] = one / n * 1e3;
    state.counters["ratio_j2_j1"] = two / one;
    // Work done, whoever else runs: about 1 when -j 2 adds no overhead of its own.
    state.counters["cpu_ratio_j2_j1"] = cpuTwo / cpuOne;
}

} // namespace

BENCHMARK(BM_MeasureJobOneSeed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_CliOneSeed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_CliBatchTwoJobs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

BENCHMARK_MAIN();
