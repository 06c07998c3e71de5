#pragma once

#include "cli/BatchRunner.h"
#include "cli/ParsedOptions.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace arealyx::cli {

// One file's work as arealyx-cli does it, shared with the Python module so both read, measure and
// fail alike.

// The posterize on opening for the choice: `auto` follows the settings file in the current
// directory, as it does for the window started there; a settings file that cannot be read is
// named in `warning`.
int AutoPosterizeFor(PosterizeChoice choice, QString* warning);

// What the file will take at most while it is worked on, by its header; `declared` gets the
// size the header gives (nullopt when it gives none, and the cost is 0).
std::int64_t FileCost(const CliOptions& options, const QString& path,
                      std::optional<QSize>& declared);

// Reads and describes (info) or measures the file; every failure becomes its one-line message.
// The decoders may take no more than the size the memory budget counted for the file.
FileOutcome RunOne(const CliOptions& options, const QString& path, std::optional<QSize> counted);

// What stderr says after a file's record: a guessed resolution, specks the fill left out,
// figures under --min-area; lines named by `shown`, each ending in a line break.
QStringList WarningsAbout(const CliOptions& options, const QString& shown,
                          const MeasureJobResult& result);

// The PDF options given for a picture that has no pages, in a batch without any PDF (beside a PDF
// they are plainly meant for it); empty when there is nothing to say.
QString PdfOptionsIgnored(const CliOptions& options, const QString& path, const QString& shown);

} // namespace arealyx::cli
