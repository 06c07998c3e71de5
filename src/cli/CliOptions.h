#pragma once

#include "cli/ParsedOptions.h"
#include "cli/UsageError.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace arealyx::cli {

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
