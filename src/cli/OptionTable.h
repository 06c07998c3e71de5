#pragma once

#include "cli/ParsedOptions.h"

#include <QList>
#include <QString>

namespace arealyx::cli {

// The commands that take an option; the others refuse it as a usage error.
enum class Takers { Measure, Both };

// What an option's parser fills in: the options, and what the checks after all the arguments
// need to know.
struct ParseState {
    CliOptions& options;
    bool objectsGiven = false;
};

// `name` as typed (an option may have two), `value` empty for a flag. Throws UsageError.
using OptionParser = void (*)(const QString& name, const QString& value, ParseState& state);

// One option: its names, value, commands, parser and --help lines are kept together so the
// parser, its usage errors and --help cannot drift apart.
struct OptionRow {
    QString names;       // as --help shows them, ", " between; empty: `help` is a note as it is
    QString placeholder; // the value as --help shows it; empty for a flag
    Takers takers = Takers::Both;
    OptionParser parse = nullptr; // none: answered before the arguments are read (--help)
    QString help;                 // the lines beside and under the names, '\n' between
    QString alias = {};           // a further name --help leaves out
};

// Rows under one heading of --help; `footer` is shown after them as it is.
struct OptionSection {
    QString heading;
    QList<OptionRow> rows;
    QString footer = {};
};

// Every option of arealyx-cli, in the order of --help.
const QList<OptionSection>& OptionTable();

} // namespace arealyx::cli
