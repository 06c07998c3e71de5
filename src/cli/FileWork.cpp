/*
 * Carries one picture through a command: the memory cost its header implies, the work itself with
 * exceptions turned into text, and the warning lines that follow from the result. FileCost hands
 * back the size read from the header, and RunOne takes such a size as the limit for opening the
 * file. The functions print nothing; messages go back to the caller as strings or in the outcome.
 */
#include "cli/FileWork.h"

#include "cli/OutputFormat.h"

#include "core/UserError.h"
#include "core/batch/MemoryBudget.h"
#include "core/detect/FillDoubt.h"
#include "core/file/DeclaredSize.h"
#include "core/image/PictureMemory.h"
#include "core/pdf/PdfPage.h"
#include "core/photo/PhotoReference.h"
#include "core/settings/Settings.h"

#include <QDir>

#include <algorithm>
#include <new>

namespace arealyx::cli {

// On and Off return before the settings file is looked for, so with them warning is left
// untouched.
int AutoPosterizeFor(PosterizeChoice choice, QString* warning)
{
    switch (choice) {
    case PosterizeChoice::On:
        return 1;
    case PosterizeChoice::Off:
        return 0;
    case PosterizeChoice::Auto:
        break;
    }
    return ReadSettings(LocateSettingsFile(QDir::currentPath()), warning).AutoPosterize;
}

std::int64_t FileCost(const CliOptions& options, const QString& path,
                      std::optional<QSize>& declared)
{
    // Assigned before the early return, so a value left over from an earlier file is replaced even
    // when the header gives no size.
    declared = ReadDeclaredSize(path, options.job.pdf);
    if (!declared) return 0;
    if (options.command != Command::Measure) return PeakBytesFor(*declared);
    // Measuring costs more or less by what the job keeps: details for every figure or totals only,
    // and whether a find is set. Other commands are charged the peak for the size alone.
    return MeasureBytesFor(
        *declared, options.job.everyFigure ? FigureDetail::EveryFigure : FigureDetail::TotalsOnly,
        options.job.find.has_value());
}

FileOutcome RunOne(const CliOptions& options, const QString& path, std::optional<QSize> counted)
{
    FileOutcome outcome;
    // A named object outside the try block, so the counted size stays in force for every open
    // below until the function returns.
    const CountedPictureSize scope(counted);
    try {
        const bool pdf = PictureFileFormatOf(path) == PictureFileFormat::Pdf;
        if (options.command == Command::Info && pdf && !options.job.reference) {
            // The page's size says it all: a page that takes long to draw is not drawn.
            outcome.result = DescribePdfPage(path, options.job.pdf);
        } else if (options.command == Command::Info) {
            // A PDF also comes here when a reference is given. Straightening goes before the
            // description, which is then of the straightened picture.
            OpenedPicture opened = OpenPictureFile(path, options.job.pdf);
            if (options.job.reference) StraightenOpened(opened, *options.job.reference);
            outcome.result = DescribeOpened(opened);
        } else {
            outcome.result = RunMeasureJob(path, options.job);
        }
    } catch (const PdfDrawingStopped& e) {
        outcome.interrupted = e.cancelled();
        outcome.error = e.message();
        if (!e.cancelled())
            outcome.error += QStringLiteral(" --pdf-time-limit gives it more time.");
    } catch (const UserError& e) {
        outcome.error = e.message();
    } catch (const std::bad_alloc&) {
        // This handler must stay above std::exception, the base of bad_alloc, or the message would
        // be the bare what() text.
        outcome.error = QStringLiteral("Not enough memory for this picture.");
    } catch (const std::exception& e) {
        outcome.error = QString::fromLocal8Bit(e.what());
    }
    // A message of "a", a line break and "b" becomes "a b", keeping it to one line. After a
    // success the error is empty and stays so.
    outcome.error.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return outcome;
}

QStringList WarningsAbout(const CliOptions& options, const QString& shown,
                          const MeasureJobResult& result)
{
    QStringList lines;
    if (options.command != Command::Measure) return lines;
    // A measurement on a guessed resolution still counts; stderr says so once.
    if (result.resolutionWarning)
        lines << QStringLiteral("arealyx-cli: %1: warning: %2\n")
                     .arg(shown, ResolutionWarningText(result));
    for (const MeasureJobResult::SeedDoubt& doubt : result.fillDoubts)
        // One call: a "%1" in the name is never taken for a place.
        lines << QStringLiteral("arealyx-cli: %1: warning: the fill from %2,%3: %4\n")
                     .arg(shown, QString::number(doubt.seed.x()), QString::number(doubt.seed.y()),
                          FillDoubtText(doubt.doubt, doubt.paintedPixels, QStringLiteral("eng")));
    if (result.specksLeftOut)
        lines << QStringLiteral("arealyx-cli: %1: warning: %2\n")
                     .arg(shown, SpecksWarningText(result));
    // The line needs both per-figure output and at least one figure under the minimum.
    if (const int below = FiguresBelow(result, options.minArea); options.perFigure && below > 0)
        lines << QStringLiteral("arealyx-cli: %1: %2 under %3 %4 left out\n")
                     .arg(shown, Counted(below, "figure", "figures"),
                          QString::number(options.minArea), AreaLabelOf(result));
    return lines;
}

QString PdfOptionsIgnored(const CliOptions& options, const QString& path, const QString& shown)
{
    const auto isPdf = [](const QString& file) {
        return PictureFileFormatOf(file) == PictureFileFormat::Pdf;
    };
    // One PDF in the batch silences this for all files: with a.png and b.pdf, a.png gets no
    // warning.
    if (options.pdfOptionsGiven.isEmpty() || isPdf(path) ||
        std::any_of(options.files.begin(), options.files.end(), isPdf))
        return {};
    QStringList names = options.pdfOptionsGiven;
    // Done on a copy and before the count: the same option given twice leaves one name, so the
    // text reads "is" and "it was".
    names.removeDuplicates();
    return QStringLiteral("arealyx-cli: %1: warning: %2 %3 for PDF files only; this file is not "
                          "one, so %4 ignored\n")
        .arg(shown, names.join(QStringLiteral(" and ")),
             names.size() > 1 ? QStringLiteral("are") : QStringLiteral("is"),
             names.size() > 1 ? QStringLiteral("they were") : QStringLiteral("it was"));
}

} // namespace arealyx::cli
