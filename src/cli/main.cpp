// arealyx-cli: the window's open, fill and measurement on many files, without a display.
#include "cli/BatchRunner.h"
#include "cli/CliOptions.h"
#include "cli/OutputFormat.h"

#include "core/FileNames.h"
#include "core/UserError.h"
#include "core/batch/MemoryBudget.h"
#include "core/image/DeclaredSize.h"
#include "core/image/PictureMemory.h"
#include "core/settings/Settings.h"

#include <QDir>

#include <algorithm>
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

// The settings file in the current directory decides, as it does for the window started there.
int AutoPosterizeFor(PosterizeChoice choice)
{
    switch (choice) {
    case PosterizeChoice::On:
        return 1;
    case PosterizeChoice::Off:
        return 0;
    case PosterizeChoice::Auto:
        break;
    }
    QString notRead;
    const int autoPosterize =
        ReadSettings(LocateSettingsFile(QDir::currentPath()), &notRead).AutoPosterize;
    if (!notRead.isEmpty()) Write(stderr, ("arealyx-cli: warning: " + notRead + u'\n').toUtf8());
    return autoPosterize;
}

// One file's work; every failure becomes its one-line message. The decoders may take no more
// than the size the memory budget counted for the file.
FileOutcome RunOne(const CliOptions& options, const QString& path, std::optional<QSize> counted)
{
    FileOutcome outcome;
    const CountedPictureSize scope(counted);
    try {
        if (options.command == Command::Info) {
            OpenedPicture opened = OpenPictureFile(path, options.job.pdf);
            if (options.job.reference) StraightenOpened(opened, *options.job.reference);
            outcome.result = DescribeOpened(opened);
        } else {
            outcome.result = RunMeasureJob(path, options.job);
        }
    } catch (const UserError& e) {
        outcome.error = e.message();
    } catch (const std::bad_alloc&) {
        outcome.error = QStringLiteral("Not enough memory for this picture.");
    } catch (const std::exception& e) {
        outcome.error = QString::fromLocal8Bit(e.what());
    }
    outcome.error.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return outcome;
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
    if (options.command == Command::Measure)
        options.job.autoPosterize = AutoPosterizeFor(options.posterize);

    // The output names the files as the user reads them; the readers open them by their bytes.
    QStringList shown;
    // Messages on stderr keep to one line whatever the name holds.
    QStringList said;
    for (QString& file : options.files) {
        shown << ShownFileName(file);
        said << MessageFileName(file);
        file = OpenableFileName(file);
    }
    if (!options.job.saveFilledAs.isEmpty())
        options.job.saveFilledAs = OpenableFileName(options.job.saveFilledAs);

    const int count = int(options.files.size());
    ProgressLine progress(count > 1 && isatty(STDERR_FILENO));
    ResultWriter writer(options.command, options.format, options.perFigure, options.minArea);
    writer.SetPlanColumns(options.job.units.has_value(), !options.job.polygons.isEmpty());
    bool anyFailed = false;
    // Written by the cost of file i and read by its work, on the same worker thread.
    std::vector<std::optional<QSize>> declared(static_cast<std::size_t>(count));
    Write(stdout, writer.Begin());
    RunInOrder(
        count, options.jobs > 0 ? options.jobs : DefaultJobs(),
        BatchMemory{options.memoryLimit > 0 ? options.memoryLimit : DefaultMemoryBudget(),
                    [&](int i) -> std::int64_t {
                        const auto& size = declared[std::size_t(i)] =
                            ReadDeclaredSize(options.files[i], options.job.pdf);
                        if (!size) return 0;
                        if (options.command != Command::Measure) return PeakBytesFor(*size);
                        return MeasureBytesFor(*size, options.job.everyFigure
                                                          ? FigureDetail::EveryFigure
                                                          : FigureDetail::TotalsOnly);
                    },
                    [](std::int64_t room) { TrimSparePicture(room); }},
        [&](int i) { return RunOne(options, options.files[i], declared[std::size_t(i)]); },
        [&](int i, const FileOutcome& outcome) {
            progress.Clear();
            if (outcome.result) {
                Write(stdout, writer.Record(shown[i], *outcome.result));
                // A measurement on a guessed resolution still counts; stderr says so once.
                if (options.command == Command::Measure && outcome.result->resolutionWarning) {
                    std::fflush(stdout);
                    Write(stderr, QStringLiteral("arealyx-cli: %1: warning: %2\n")
                                      .arg(said[i], ResolutionWarningText(*outcome.result))
                                      .toUtf8());
                }
                for (const MeasureJobResult::SeedDoubt& doubt : outcome.result->fillDoubts) {
                    std::fflush(stdout);
                    Write(stderr,
                          QStringLiteral("arealyx-cli: %1: warning: the fill from %2,%3: %4\n")
                              // One call: a "%1" in the name is never taken for a place.
                              .arg(said[i], QString::number(doubt.seed.x()),
                                   QString::number(doubt.seed.y()),
                                   FillDoubtText(doubt.doubt, doubt.paintedPixels,
                                                 QStringLiteral("eng")))
                              .toUtf8());
                }
                if (options.command == Command::Measure && outcome.result->specksLeftOut) {
                    std::fflush(stdout);
                    Write(stderr, QStringLiteral("arealyx-cli: %1: warning: %2\n")
                                      .arg(said[i], SpecksWarningText(*outcome.result))
                                      .toUtf8());
                }
                if (const int below = FiguresBelow(*outcome.result, options.minArea);
                    options.perFigure && below > 0) {
                    std::fflush(stdout);
                    Write(stderr,
                          QStringLiteral("arealyx-cli: %1: %2 under %3 %4 "
                                         "left out\n")
                              .arg(said[i], Counted(below, "figure", "figures"),
                                   QString::number(options.minArea), AreaLabelOf(*outcome.result))
                              .toUtf8());
                }
            } else {
                anyFailed = true;
                std::fflush(stdout); // keeps the order of the lines where both streams meet
                Write(stderr,
                      QStringLiteral("arealyx-cli: %1: %2\n").arg(said[i], outcome.error).toUtf8());
            }
        },
        [&](int finished, int total) {
            std::fflush(stdout);
            progress.Show(finished, total);
        });
    progress.Clear();
    Write(stdout, writer.End());
    std::fflush(stdout);
    return anyFailed ? 1 : 0;
}
