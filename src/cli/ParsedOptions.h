#pragma once

#include "core/job/MeasureJob.h"

#include <QStringList>
#include <cstdint>

// What the command line asked for, apart from the parsing, so the option table's rows can fill
// it without reaching back into the parser.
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
    QString overlayDir;     // a picture of the outlines of each measured file goes there
    bool progress = false;  // progress on stderr even when it is no terminal, or for few files
    bool quiet = false;     // no progress and no warnings or notes on stderr; failures still
    QStringList pdfOptionsGiven; // --page, --pdf-dpi, --pdf-time-limit as typed: warned about
                                 // for a file that is no PDF
};

} // namespace arealyx::cli
