// Undo history on an A4 600-dpi picture: recording after a local fill, undo, memory held.

#include "BenchCommon.h"

#include "core/image/History.h"

using namespace arealyx;
using namespace arealyx::bench;

namespace {

// About 1 % of the picture, somewhere new each time and never aligned to the tile grid.
QRect LocalFillRect(int step)
{
    const int w = 496, h = 702;
    // The modulo by the picture size minus the rectangle's size keeps the whole rectangle inside
    // the picture for any step from 0 up. Step 0 starts at (37, 53) and step 1 at (1274, 2512);
    // larger steps wrap round.
    return QRect((37 + step * 1237) % (kWidth - w), (53 + step * 2459) % (kHeight - h), w, h);
}

void Fill(QImage& image, const QRect& rect, std::uint32_t colour)
{
    // QRect's bottom() and right() name the last row and column inside the rectangle, hence the <=
    // here and the + 1 for the exclusive end of std::fill. scanLine on a non-const QImage first
    // detaches pixels shared with another image, so that copy, if needed, is paid here and not in
    // the timed calls.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        std::fill(row + rect.left(), row + rect.right() + 1, colour);
    }
}

std::uint32_t FillColour(int step)
{
    // Alpha and green are forced to FF, so only red and blue vary: step 0 gives FF00FF00, step 1
    // gives FF3AFF15.
    return 0xFF000000u | std::uint32_t(step * 0x3A7F15) | 0x00FF00u;
}

Picture MakePicture()
{
    return Picture{MakeScan(), PixelFormat{24, {}}};
}

void RecordAfterLocalFill(benchmark::State& state)
{
    const bool hinted = state.range(0) != 0;
    Picture picture = MakePicture();
    History history;
    history.ResetHistory(picture);
    const double memcpySeconds = MemcpySeconds(PictureBytes(picture.pixels));
    double total = 0;
    int step = 0;
    for (auto _ : state) {
        const QRect rect = LocalFillRect(step);
        Fill(picture.pixels, rect, FillColour(step));
        ++step;
        // The clock starts after the fill, so painting and any detach it causes stay out of the
        // recorded time.
        const auto start = Now();
        if (hinted)
            history.RecordSnapshot(picture, rect);
        else
            history.RecordSnapshot(picture);
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    ReportRatio(state, total, memcpySeconds);
    state.counters["snapshots"] = history.SnapshotCount();
    state.counters["held_x_picture"] =
        double(history.BytesHeld()) / double(PictureBytes(picture.pixels));
}

void MemoryAfterTenLocalChanges(benchmark::State& state)
{
    Picture picture = MakePicture();
    History history;
    double held = 0;
    for (auto _ : state) {
        // Resetting inside the loop makes each iteration count its own ten records, not those of
        // the one before.
        history.ResetHistory(picture);
        for (int step = 0; step < 10; ++step) {
            const QRect rect = LocalFillRect(step);
            Fill(picture.pixels, rect, FillColour(step));
            history.RecordSnapshot(picture);
        }
        held = double(history.BytesHeld());
    }
    state.counters["held_x_picture"] = held / double(PictureBytes(picture.pixels));
    state.counters["snapshots"] = history.SnapshotCount();
}

void UndoRestore(benchmark::State& state)
{
    Picture picture = MakePicture();
    History history;
    history.ResetHistory(picture);
    for (int step = 0; step < 9; ++step) {
        const QRect rect = LocalFillRect(step);
        Fill(picture.pixels, rect, FillColour(step));
        history.RecordSnapshot(picture, rect);
    }
    const double memcpySeconds = MemcpySeconds(PictureBytes(picture.pixels));
    double total = 0;
    for (auto _ : state) {
        // With no undo left, redo steps forward outside the timed part until there is one, so the
        // timed call has a step to undo however many iterations run. The loop ends only if Redo
        // makes an undo possible.
        while (!history.CanUndo())
            history.Redo(picture);
        const auto start = Now();
        const bool shown = history.Undo(picture);
        const double seconds = Seconds(start);
        benchmark::DoNotOptimize(shown);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    ReportRatio(state, total, memcpySeconds);
}

void ResetHistoryFullCopy(benchmark::State& state)
{
    Picture picture = MakePicture();
    History history;
    const double memcpySeconds = MemcpySeconds(PictureBytes(picture.pixels));
    double total = 0;
    for (auto _ : state) {
        const auto start = Now();
        history.ResetHistory(picture);
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    ReportRatio(state, total, memcpySeconds);
}

} // namespace

BENCHMARK(BaselineMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordAfterLocalFill)
    ->ArgName("hinted")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(UndoRestore)->UseManualTime()->Unit(benchmark::kMillisecond);
// There is no manual timing here, so the time shown includes the reset and the fills; the counters
// are the result.
BENCHMARK(MemoryAfterTenLocalChanges)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ResetHistoryFullCopy)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
