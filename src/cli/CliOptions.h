#pragma once

#include "cli/UsageError.h"
#include "core/measure/MeasureJob.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace arealyx::cli {

enum class Command { Info, Measure, Help, Version };
enum class OutputFormat { Text, Csv, Json };

// How posterizing on opening is chosen: from the settings file, or forced.
enum class PosterizeChoice { Auto, On, Off };

struct CliOptions {
    Command command = Command::Help;
    QStringList files;
    OutputFormat format = OutputFormat::Text;
    int jobs = 0;                 // 0: one per core
    std::int64_t memoryLimit = 0; // bytes the files at work may take together; 0: a default share
    PosterizeChoice posterize = PosterizeChoice::Auto;
    MeasureJob job;         // everything but autoPosterize, which is settled once the command runs
    bool perFigure = false; // a row for every figure after each file's row
    double minArea = 0;     // in the unit squared: smaller figures get no row (nor are found)
    QStringList pdfOptionsGiven; // --page, --pdf-dpi, --pdf-time-limit as typed: warned about
                                 // for a file that is no PDF
};

// The arguments after the program name. Throws UsageError.
CliOptions ParseArguments(const QStringList& arguments);

// A colour as decimal 0x00BBGGRR (the settings file's form) or #RRGGBB; nullopt when neither.
std::optional<Color> ParseColor(const QString& text);

// The two-line synopsis shown with every usage error.
QString UsageText();

// The whole --help text.
QString HelpText();

QString VersionText();

} // namespace arealyx::cli
