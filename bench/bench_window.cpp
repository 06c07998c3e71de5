// The main window's handlers on an A4 600-dpi scan, each timed with the repaint it causes: open,
// fill, line, filters, undo and redo, against a memcpy of the picture in the same run; and the
// memory the process holds after a run of fills and undos.

#include "BenchCommon.h"

#include "app/Unit1.h"
#include "core/Color.h"
#include "core/file/OpenFile.h"
#include "core/image/PictureFile.h"
#include "core/job/MeasureJob.h"
#include "measure/TFindForm.h"
#include "measure/TResultsForm.h"
#include "tools/PictureView.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

using namespace arealyx;
using namespace arealyx::bench;

namespace {

constexpr Color kRed = 0x000000FF; // a second fill colour, so refilling a frame changes it

// Frames on the page: a 4000 x 4000 one (16 MP) and a row of small ones below it.
const QRect kBigFrame(400, 300, 4000, 4000);
constexpr int kSmallFrames = 8;

QRect SmallFrame(int i)
{
    return QRect(200 + i * 560, 4700, 500, 500);
}

// A scanned drawing on white paper, with the paper's noise, saved as a 600-dpi JPEG.
struct ScanFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("a4.jpg"));
    ScanFile()
    {
        Picture page{QImage(kWidth, kHeight, QImage::Format_RGB32), PixelFormat{24, {}}};
        page.pixels.fill(ColorToRgb(kWhite));
        QPainter painter(&page.pixels);
        painter.setPen(QPen(QColor(ColorToRgb(kBlack)), 5));
        painter.drawRect(kBigFrame);
        for (int i = 0; i < kSmallFrames; ++i)
            painter.drawRect(SmallFrame(i));
        painter.drawEllipse(QPoint(2400, 2300), 1500, 1200);
        painter.end();
        std::uint32_t state = 12345;
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(page.pixels.scanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                state = state * 1664525u + 1013904223u;
                const int n = int(state >> 29);
                if (line[x] == ColorToRgb(kWhite)) line[x] = qRgb(245 + n, 243 + n, 238 + n);
            }
        }
        SavePictureFile(page, path, 600, 600);
    }
};

ScanFile& Scan()
{
    static ScanFile file;
    return file;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Counts the paint events of the picture view, so a step is timed until its repaint is done.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

struct Window {
    TForm1 form;
    PaintCounter counter;
    Window()
    {
        form.ShowMessage = [](const QString&, const QString& text) {
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
        };
        form.OpenDialog1 = [] { return TForm1::FileChoice{Scan().path, 0}; };
        form.resize(1280, 900);
        form.show();
        form.Image1->installEventFilter(&counter);
        QApplication::processEvents();
    }

    // Runs one handler and waits for the picture view's repaint; returns CPU seconds.
    template <class Step> double Time(Step step)
    {
        const int before = counter.paints;
        const auto start = Now();
        step();
        for (int spin = 0; spin < 100 && counter.paints == before; ++spin)
            QApplication::processEvents();
        return Seconds(start);
    }

    void Click(QPoint pixel)
    {
        form.Image1MouseDown(Qt::LeftButton, {}, pixel.x(), pixel.y());
        form.Image1MouseUp(Qt::LeftButton, {}, pixel.x(), pixel.y());
    }
};

double lastCliCpuSeconds = 0;

void RunCliInfo(const QString& path)
{
    std::string program = AREALYX_CLI;
    std::string command = "info";
    std::string file = path.toStdString();
    char* argv[] = {program.data(), command.data(), file.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    lastCliCpuSeconds = 0;
    if (spawned != 0) return;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    lastCliCpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// What opening costs without a window: arealyx-cli info on the file, and the decode with the
// automatic posterize in this process.
// What opening costs without a window: arealyx-cli info, which reads and decodes the file in a
// process of its own, and the decode with the automatic posterize in this process.
struct OpenBaseline {
    double cliInfo = 0;
    double decode = 0;
};

OpenBaseline MeasureOpenBaseline()
{
    OpenBaseline baseline;
    RunCliInfo(Scan().path);
    baseline.cliInfo = lastCliCpuSeconds;
    const auto start = Now();
    OpenedPicture opened = OpenWorkingPicture(Scan().path, 1);
    benchmark::DoNotOptimize(opened.picture.pixels.constBits());
    baseline.decode = Seconds(start);
    return baseline;
}

std::size_t ResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return std::size_t(line.mid(6).trimmed().split(' ').front().toLongLong()) * 1024;
    return 0;
}

void Report(benchmark::State& state, const char* name, double seconds, double memcpySeconds)
{
    state.counters[std::string(name) + "_ms"] = seconds * 1e3;
    state.counters[std::string(name) + "_x_memcpy"] = seconds / memcpySeconds;
}

const double kPictureBytes = double(kWidth) * kHeight * 4;

// Must run first: the first open of the process pays for memory never touched before.
void FirstOpen(benchmark::State& state)
{
    const OpenBaseline baseline = MeasureOpenBaseline();
    for (auto _ : state) {
        Window window;
        const double first = window.Time([&] { window.form.btnOpenClick(); });
        state.SetIterationTime(first);
        std::vector<double> again;
        for (int i = 0; i < 3; ++i)
            again.push_back(window.Time([&] { window.form.btnOpenClick(); }));
        state.counters["cli_info_ms"] = baseline.cliInfo * 1e3;
        state.counters["decode_ms"] = baseline.decode * 1e3;
        state.counters["first_ms"] = first * 1e3;
        state.counters["first_x_cli_info"] = first / baseline.cliInfo;
        state.counters["first_x_decode"] = first / baseline.decode;
        state.counters["again_ms"] = Median(again) * 1e3;
        state.counters["again_x_decode"] = Median(again) / baseline.decode;
    }
}

// Fills of small frames, alternating two colours, while the ring fills up and once it is full;
// undo and redo of the last fill; a line drawn over the picture; posterize; black and white.
void Edits(benchmark::State& state)
{
    Window window;
    TForm1& form = window.form;
    form.btnOpenClick();
    const double memcpySeconds = MemcpySeconds(std::size_t(kPictureBytes));
    for (auto _ : state) {
        form.btnOpenClick();
        form.btnBrush->click();
        std::vector<double> filling, full;
        for (int step = 0; step < 18; ++step) {
            const QPoint seed = SmallFrame(step % kSmallFrames).center();
            form.State.CurFillColor = (step / kSmallFrames) % 2 == 0 ? kLime : kRed;
            const bool ringFull = form.Document->history().SnapshotCount() == History::kSlotCount;
            (ringFull ? full : filling).push_back(window.Time([&] { window.Click(seed); }));
        }
        std::vector<double> undo, redo;
        for (int step = 0; step < 5; ++step) {
            undo.push_back(window.Time([&] { form.mnuUndoClick(); }));
            redo.push_back(window.Time([&] { form.mnuRedoClick(); }));
        }
        form.btnLine->click();
        std::vector<double> line;
        for (int step = 0; step < 5; ++step) {
            const int y = 600 + step * 200;
            form.Image1MouseDown(Qt::LeftButton, {}, 500, y);
            form.Image1MouseMove(Qt::LeftButton, {}, 3000, y + 900);
            window.Time([] {});
            line.push_back(window.Time([&] { form.Image1MouseUp(Qt::LeftButton, {}, 3000, y); }));
        }
        std::vector<double> posterize, blackWhite;
        for (int step = 0; step < 5; ++step)
            posterize.push_back(window.Time([&] { form.mnuPosterizeClick(); }));
        for (int step = 0; step < 5; ++step) {
            blackWhite.push_back(window.Time([&] { form.mnuBlackWhiteClick(); }));
            form.mnuUndoClick();
        }
        state.SetIterationTime(Median(full));
        Report(state, "fill_filling", Median(filling), memcpySeconds);
        Report(state, "fill_full", Median(full), memcpySeconds);
        Report(state, "line", Median(line), memcpySeconds);
        Report(state, "posterize", Median(posterize), memcpySeconds);
        Report(state, "undo", Median(undo), memcpySeconds);
        Report(state, "redo", Median(redo), memcpySeconds);
        Report(state, "black_white", Median(blackWhite), memcpySeconds);
        state.counters["memcpy_ms"] = memcpySeconds * 1e3;
    }
}

// Open, then ten times: fill the 16 MP frame, undo, fill it again; the colour alternates between
// steps, so later steps give pictures the ring already holds. The fills and undos are timed too.
void MemoryAfterFillUndoFill(benchmark::State& state)
{
    for (auto _ : state) {
        const std::size_t before = ResidentBytes();
        Window window;
        TForm1& form = window.form;
        form.btnOpenClick();
        form.btnBrush->click();
        const QPoint seed = kBigFrame.topLeft() + QPoint(100, 100);
        std::vector<double> fill, undo;
        for (int step = 0; step < 10; ++step) {
            form.State.CurFillColor = step % 2 == 0 ? kLime : kRed;
            fill.push_back(window.Time([&] { window.Click(seed); }));
            undo.push_back(window.Time([&] { form.mnuUndoClick(); }));
            fill.push_back(window.Time([&] { window.Click(seed); }));
        }
        const std::size_t after = ResidentBytes();
        const double memcpySeconds = MemcpySeconds(std::size_t(kPictureBytes));
        Report(state, "fill_16mp", Median(fill), memcpySeconds);
        Report(state, "undo_16mp", Median(undo), memcpySeconds);
        state.SetIterationTime(1);
        state.counters["resident_mb"] = double(after) / 1e6;
        state.counters["resident_x_picture"] = double(after) / kPictureBytes;
        state.counters["added_x_picture"] = double(after - before) / kPictureBytes;
        state.counters["history_x_picture"] =
            double(form.Document->history().BytesHeld()) / kPictureBytes;
        state.counters["decoded_held_x_picture"] =
            double(form.Document->DecodedBytesHeld()) / kPictureBytes;
    }
}

// Calculate on 200 figures with the Results window closed and open, against the plain counting
// pass over the same picture: closed it must cost what the count costs; open it adds the figure
// analysis, the table's rows and the numbers over the picture.
void CalculateWithResults(benchmark::State& state)
{
    Window window;
    TForm1& form = window.form;
    PictureOrigin origin;
    origin.resolution.dpiX = origin.resolution.dpiY = origin.resolution.fileDpiX =
        origin.resolution.fileDpiY = 600;
    origin.resolution.source = ResolutionSource::PngPhys;
    origin.path = QStringLiteral("a4.png");
    form.Document->Install(Picture{FiguresPage(), PixelFormat{24, {}}}, origin);
    form.State.CurFillColor = kLime;
    QApplication::processEvents();
    const auto calculate = [&] {
        const auto start = Now();
        form.btnCalcClick();
        QApplication::processEvents();
        return Seconds(start);
    };
    for (auto _ : state) {
        std::vector<double> count, analysis, closed, open;
        for (int run = 0; run < 5; ++run) {
            auto start = Now();
            const Measurement m = MeasureFillPixels(form.Document->picture().pixels, kLime,
                                                    kUnitCentimetres, 600, 600);
            benchmark::DoNotOptimize(m);
            count.push_back(Seconds(start));
            start = Now();
            const FigureAnalysis figures =
                AnalyzeFigures(form.Document->picture().pixels, kLime, 600, 600);
            benchmark::DoNotOptimize(figures);
            analysis.push_back(Seconds(start));
        }
        for (int run = 0; run < 5; ++run)
            closed.push_back(calculate());
        form.mnuResultsClick();
        QApplication::processEvents();
        for (int run = 0; run < 5; ++run)
            open.push_back(calculate());
        state.counters["figures"] = double(form.Image1->FigureNumbers().size());
        form.ResultsForm1->close();
        QApplication::processEvents();
        state.SetIterationTime(Median(open));
        state.counters["count_ms"] = Median(count) * 1e3;
        state.counters["analysis_ms"] = Median(analysis) * 1e3;
        state.counters["closed_ms"] = Median(closed) * 1e3;
        state.counters["closed_x_count"] = Median(closed) / Median(count);
        state.counters["open_ms"] = Median(open) * 1e3;
        state.counters["open_x_count"] = Median(open) / Median(count);
    }
}

// The view zoomed out to 10 % and 20 %: a whole repaint, the first one after the zoom changed, and
// a pen stroke's moves, each with its repaint, against a memcpy of the picture.
void ZoomedOutRepaint(benchmark::State& state)
{
    Window window;
    TForm1& form = window.form;
    form.btnOpenClick();
    const double memcpySeconds = MemcpySeconds(std::size_t(kPictureBytes));
    for (auto _ : state) {
        for (const int percent : {10, 20}) {
            const std::string level = std::to_string(percent);
            form.ApplyZoom(100);
            QApplication::processEvents();
            const double first = window.Time([&] { form.ApplyZoom(percent); });
            std::vector<double> again;
            for (int run = 0; run < 5; ++run)
                again.push_back(window.Time([&] { form.Image1->update(); }));
            form.btnPen->click();
            std::vector<double> stroke;
            form.Image1MouseDown(Qt::LeftButton, {}, 40, 40);
            for (int step = 1; step <= 20; ++step)
                stroke.push_back(window.Time([&] {
                    form.Image1MouseMove(Qt::LeftButton, {}, 40 + step * 5, 40 + step * 3);
                }));
            form.Image1MouseUp(Qt::LeftButton, {}, 140, 100);
            form.mnuUndoClick();
            Report(state, ("first_repaint_" + level).c_str(), first, memcpySeconds);
            Report(state, ("repaint_" + level).c_str(), Median(again), memcpySeconds);
            Report(state, ("stroke_move_" + level).c_str(), Median(stroke), memcpySeconds);
            if (percent == 10) state.SetIterationTime(Median(again));
        }
        state.counters["memcpy_ms"] = memcpySeconds * 1e3;
    }
}

// Find figures' preview on the 200-figure page at 10 %: a step of the threshold slider in the
// real dialog, with the find it runs and the view's repaint of the tint, against the find alone
// with the same answers and a memcpy of the picture.
void FindPreview(benchmark::State& state)
{
    Window window;
    TForm1& form = window.form;
    PictureOrigin origin;
    origin.resolution.dpiX = origin.resolution.dpiY = origin.resolution.fileDpiX =
        origin.resolution.fileDpiY = 600;
    origin.resolution.source = ResolutionSource::PngPhys;
    origin.path = QStringLiteral("a4.png");
    form.Document->Install(Picture{FiguresPage(), PixelFormat{24, {}}}, origin);
    form.ApplyZoom(10);
    QApplication::processEvents();
    const double memcpySeconds = MemcpySeconds(std::size_t(kPictureBytes));
    const std::vector<int> thresholds = {150, 160, 170, 180, 190};
    for (auto _ : state) {
        std::vector<double> steps;
        QTimer::singleShot(0, [&] {
            auto* find = qobject_cast<TFindForm*>(QApplication::activeModalWidget());
            if (find == nullptr) return;
            for (const int threshold : thresholds)
                steps.push_back(window.Time([&] {
                    find->sldThreshold->setValue(threshold);
                    // The find waits for the events queued with the step: let it run.
                    QApplication::processEvents();
                }));
            find->CancelButton->click();
        });
        form.mnuFind->trigger();
        std::vector<double> alone;
        for (const int threshold : thresholds) {
            FindOptions options;
            options.threshold = threshold;
            options.minimumPixels = DefaultMinimumFigurePixels(600, 600);
            const auto start = Now();
            benchmark::DoNotOptimize(FindFigures(form.Document->picture().pixels, options));
            alone.push_back(Seconds(start));
        }
        const double step = Median(steps);
        const double find = Median(alone);
        state.SetIterationTime(step);
        state.counters["step_ms"] = step * 1e3;
        state.counters["find_ms"] = find * 1e3;
        state.counters["memcpy_ms"] = memcpySeconds * 1e3;
        state.counters["step_beyond_find_x_memcpy"] = (step - find) / memcpySeconds;
    }
}

// Find figures opened on the JPEG scan posterized on opening, as it comes: the dialog first reads
// the file again and takes the user's changes into the decoded picture, then finds. Against the
// find alone, the decode alone and a memcpy of the picture.
void FindOnPosterizedScan(benchmark::State& state)
{
    Window window;
    TForm1& form = window.form;
    form.State.AutoPosterize = 1;
    form.btnOpenClick();
    form.btnBrush->click();
    window.Click(kBigFrame.topLeft() + QPoint(100, 100)); // an edit the decoded picture takes in
    QApplication::processEvents();
    const double memcpySeconds = MemcpySeconds(std::size_t(kPictureBytes));
    for (auto _ : state) {
        std::vector<double> open, alone, decode;
        for (int run = 0; run < 3; ++run) {
            QTimer::singleShot(0, [&] {
                if (auto* find = qobject_cast<TFindForm*>(QApplication::activeModalWidget()))
                    find->CancelButton->click();
            });
            auto start = Now();
            form.mnuFind->trigger();
            open.push_back(Seconds(start));
            start = Now();
            FindOptions options;
            options.minimumPixels = DefaultMinimumFigurePixels(600, 600);
            benchmark::DoNotOptimize(FindFigures(form.Document->picture().pixels, options));
            alone.push_back(Seconds(start));
            start = Now();
            benchmark::DoNotOptimize(OpenPictureFile(Scan().path).picture.pixels.constBits());
            decode.push_back(Seconds(start));
        }
        const double step = Median(open);
        state.SetIterationTime(step);
        state.counters["open_find_ms"] = step * 1e3;
        state.counters["find_ms"] = Median(alone) * 1e3;
        state.counters["decode_ms"] = Median(decode) * 1e3;
        state.counters["beyond_find_and_decode_x_memcpy"] =
            (step - Median(alone) - Median(decode)) / memcpySeconds;
    }
}

} // namespace

BENCHMARK(FirstOpen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Edits)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryAfterFillUndoFill)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CalculateWithResults)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomedOutRepaint)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FindPreview)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FindOnPosterizedScan)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    Scan();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
