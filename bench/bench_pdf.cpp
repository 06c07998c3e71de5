// Drawing a PDF page into the working picture against Poppler's own pdftoppm at the same
// resolution: a plan of 400 rooms with walls, doors and text-free hatching on an A4 page.
#include <benchmark/benchmark.h>

#include "core/PdfFixtures.h"
#include "core/file/OpenFile.h"
#include "core/image/PictureFile.h"

#include <QProcess>
#include <QTemporaryDir>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

QByteArray PlanContent()
{
    const double mm = fixtures::kPointsPerMm;
    QByteArray content = "0.35 w\n";
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column) {
            const double x = (10 + column * 9.5) * mm;
            const double y = (20 + row * 13) * mm;
            content += fixtures::Room(x, y, 8 * mm, 11.5 * mm, 0.4 * mm);
            // A door swing and a hatch line, stroked.
            content += fixtures::Num(x + mm) + " " + fixtures::Num(y) + " m " +
                       fixtures::Num(x + 3 * mm) + " " + fixtures::Num(y + 2 * mm) + " l S\n";
            content += fixtures::Num(x) + " " + fixtures::Num(y + 11.5 * mm) + " m " +
                       fixtures::Num(x + 8 * mm) + " " + fixtures::Num(y) + " l S\n";
        }
    return content;
}

// Times ours and pdftoppm in turn on every iteration, by the wall clock (pdftoppm is another
// process), and reports the ratio of the totals.
void BM_RenderPdfPage(benchmark::State& state)
{
    const int dpi = int(state.range(0));
    QTemporaryDir dir;
    fixtures::PdfPageSpec page;
    page.content = PlanContent();
    const QString path = fixtures::WritePdf(dir.filePath("plan.pdf"), fixtures::MakePdf({page}));
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const arealyx::OpenedPicture opened = arealyx::OpenPictureFile(path, {1, dpi});
        benchmark::DoNotOptimize(opened.picture.pixels.constBits());
        const double mine = Since(start);
        ours += mine;

        // Without an output root pdftoppm writes the picture to stdout: here to nowhere.
        QProcess pdftoppm;
        pdftoppm.setStandardOutputFile(QProcess::nullDevice());
        start = Clock::now();
        pdftoppm.start(QStringLiteral("pdftoppm"),
                       {"-r", QString::number(dpi), "-f", "1", "-l", "1", path});
        if (!pdftoppm.waitForFinished(600000) || pdftoppm.exitCode() != 0) {
            state.SkipWithError("pdftoppm did not run (apt install poppler-utils)");
            return;
        }
        theirs += Since(start);
        state.SetIterationTime(mine);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n * 1000;
    state.counters["pdftoppm_ms"] = theirs / n * 1000;
    state.counters["ratio_pdftoppm"] = ours / theirs;
}

} // namespace

BENCHMARK(BM_RenderPdfPage)
    ->Arg(300)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

BENCHMARK_MAIN();
