// arealyx-cli: the window's open, fill and measurement on many files, without a display.
#include "cli/BatchRunner.h"
#include "cli/CliOptions.h"
#include "cli/FileWork.h"
#include "cli/OrderedOutput.h"
#include "cli/OutputFormat.h"
#include "cli/OverlayFiles.h"

#include "core/FileNames.h"
#include "core/UserError.h"
#include "core/batch/MemoryBudget.h"
#include "core/file/DeclaredSize.h"
#include "core/image/PictureMemory.h"
#include "core/job/Overlay.h"
#include "core/settings/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <new>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace arealyx;
using namespace arealyx::cli;

namespace {

void Write(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

// Set by SIGINT or SIGTERM: no further file starts, and a page being drawn stops.
std::atomic<bool> gStop{false};
volatile std::sig_atomic_t gSignal = 0;

extern "C" void OnStopSignal(int signal)
{
    gSignal = signal;
    gStop.store(true);
    static const char message[] = "\narealyx-cli: interrupted; finishing the files at work (again "
                                  "to stop at once)\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, message, sizeof message - 1);
}

void CatchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // A second Ctrl+C ends the program at once, as it would without this handler.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// A file's output, handed to the ordered output in pieces of whole rows, each written (and
// flushed) as soon as it is the file's turn.
class RowChunks {
public:
    RowChunks(OrderedOutput& output, int file) : output_(output), file_(file) {}
    void Add(const QByteArray& row)
    {
        chunk_ += row;
        if (chunk_.size() >= kChunkBytes) Flush();
    }
    void Flush()
    {
        output_.Out(file_, chunk_);
        chunk_.clear();
    }

private:
    static constexpr qsizetype kChunkBytes = 64 * 1024;
    OrderedOutput& output_;
    int file_;
    QByteArray chunk_;
};

// A few files end before anyone looks; a terminal shows the rest in place, --progress forces it.
OrderedOutput::ProgressStyle ProgressStyleFor(const CliOptions& options, int count)
{
    constexpr int kFewFiles = 3;
    const bool terminal = isatty(STDERR_FILENO) != 0;
    if (options.quiet || (!options.progress && (!terminal || count <= kFewFiles)))
        return OrderedOutput::ProgressStyle::Off;
    return terminal ? OrderedOutput::ProgressStyle::InPlace : OrderedOutput::ProgressStyle::Lines;
}

// The picture of the outlines of a measured file, written whole or not at all; the reason it was
// not, or nothing.
QString WriteOverlay(const CliOptions& options, MeasureJobResult& result, const QString& shown,
                     const QString& path)
{
    try {
        const QImage pixels =
            OverlayOfResult(result, QFileInfo(shown).fileName(), options.job.polygons,
                            options.job.fillColor, options.minArea, QStringLiteral("eng"));
        SavePictureFile(Picture{pixels, {}}, path, result.resolution.dpiX, result.resolution.dpiY);
    } catch (const UserError& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Not enough memory for the picture of the outlines.");
    }
    return {};
}

int DefaultJobs()
{
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

int main(int argc, char** argv)
{
    // File names keep their bytes, also where they are not valid UTF-8.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << FileNameFromBytes(QByteArray(argv[i]));

    CliOptions options;
    try {
        options = ParseArguments(arguments);
    } catch (const UsageError& e) {
        Write(stderr, ("arealyx-cli: " + e.message() + QLatin1Char('\n') + UsageText()).toUtf8());
        return 2;
    }
    if (options.command == Command::Help) {
        Write(stdout, HelpText().toUtf8());
        return 0;
    }
    if (options.command == Command::Version) {
        Write(stdout, VersionText().toUtf8());
        return 0;
    }
    // Only the measurement's posterize depends on the settings file; info never reads it.
    if (options.command == Command::Measure) {
        QString warning;
        options.job.autoPosterize = AutoPosterizeFor(options.posterize, &warning);
        if (!warning.isEmpty() && !options.quiet)
            Write(stderr, ("arealyx-cli: warning: " + warning + u'\n').toUtf8());
    }

    // The output names the files as the user reads them; the readers open them by their bytes.
    QStringList shown;
    // Messages on stderr keep to one line whatever the name holds.
    QStringList said;
    const QStringList rawFiles = options.files;
    for (QString& file : options.files) {
        shown << ShownFileName(file);
        said << MessageFileName(file);
        file = OpenableFileName(file);
    }
    if (!options.job.saveFilledAs.isEmpty())
        options.job.saveFilledAs = OpenableFileName(options.job.saveFilledAs);
    QStringList overlays;
    // Text on the pictures of the outlines needs the fonts, which need an application; it never
    // needs a display.
    int appArgc = 3;
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* appArgv[] = {argv[0], platform, offscreen, nullptr};
    std::optional<QGuiApplication> fonts;
    if (!options.overlayDir.isEmpty()) {
        if (!QDir().mkpath(OpenableFileName(options.overlayDir))) {
            Write(stderr, QStringLiteral("arealyx-cli: cannot make the folder %1 for --overlay\n")
                              .arg(MessageFileName(options.overlayDir))
                              .toUtf8());
            return 2;
        }
        for (const QString& path : OverlayPaths(rawFiles, options.overlayDir))
            overlays << OpenableFileName(path);
        // Its start-up notes (no runtime folder, say) are not the user's business.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        fonts.emplace(appArgc, appArgv);
        qInstallMessageHandler(previous);
    }

    const int count = int(options.files.size());
    ResultWriter writer(options.command, options.format, options.perFigure, options.minArea);
    writer.SetPlanColumns(options.job.units.has_value(), !options.job.polygons.isEmpty());
    OrderedOutput output(count, writer.Separator());
    output.EnableProgress(ProgressStyleFor(options, count));
    CatchStopSignals();
    options.job.pdf.cancel = &gStop;
    bool anyFailed = false;
    int filesDone = 0;
    // Written by the cost of file i and read by its work, on the same worker thread.
    std::vector<std::optional<QSize>> declared(static_cast<std::size_t>(count));
    output.Direct(writer.Begin());
    output.ShowProgress(0, count);
    RunInOrder(
        count, options.jobs > 0 ? options.jobs : DefaultJobs(),
        BatchMemory{
            options.memoryLimit > 0 ? options.memoryLimit : DefaultMemoryBudget(),
            [&](int i) { return FileCost(options, options.files[i], declared[std::size_t(i)]); },
            [](std::int64_t room) { TrimSparePicture(room); }},
        [&](int i) {
            // The rows are written here, while the file's memory is still counted as its own.
            if (!options.quiet)
                output.Err(i, PdfOptionsIgnored(options, options.files[i], said[i]).toUtf8());
            FileOutcome outcome = RunOne(options, options.files[i], declared[std::size_t(i)]);
            if (outcome.result) {
                output.BeginRecord(i);
                RowChunks rows(output, i);
                writer.Record(shown[i], *outcome.result,
                              [&rows](const QByteArray& piece) { rows.Add(piece); });
                rows.Flush();
                if (!options.quiet)
                    for (const QString& line : WarningsAbout(options, said[i], *outcome.result))
                        output.Err(i, line.toUtf8());
                if (!overlays.isEmpty()) {
                    outcome.error = WriteOverlay(options, *outcome.result, shown[i], overlays[i]);
                    outcome.error.replace(QLatin1Char('\n'), QLatin1Char(' '));
                    if (!outcome.error.isEmpty())
                        output.Err(i, QStringLiteral("arealyx-cli: %1: %2\n")
                                          .arg(said[i], outcome.error)
                                          .toUtf8());
                }
                outcome.result.reset();
            } else if (!outcome.interrupted) {
                output.Err(
                    i,
                    QStringLiteral("arealyx-cli: %1: %2\n").arg(said[i], outcome.error).toUtf8());
            }
            output.Finish(i);
            return outcome;
        },
        [&](int, const FileOutcome& outcome) {
            if (outcome.interrupted) return;
            ++filesDone;
            anyFailed = anyFailed || !outcome.error.isEmpty();
        },
        [&](int finished, int total) { output.ShowProgress(finished, total); }, &gStop);
    output.ClearProgress();
    // An interrupted run still closes its output, so what it wrote parses.
    output.Direct(writer.End(output.AnyRecord()));
    std::fflush(stdout);
    if (gStop.load()) {
        std::fprintf(stderr, "arealyx-cli: interrupted: %d of %d files done\n", filesDone, count);
        return 128 + (gSignal != 0 ? int(gSignal) : SIGINT);
    }
    return anyFailed ? 1 : 0;
}
