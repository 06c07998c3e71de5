// The command line on hostile arguments: every one is accepted or refused with a usage message,
// and an accepted one names its files.
#include "FuzzTargets.h"
#include "MemoryFile.h"

#include "cli/CliOptions.h"

namespace arealyx::fuzz {

void FuzzCliArguments(const std::uint8_t* data, std::size_t size)
{
    // Arguments are separated by NUL bytes, as they are in the process's own memory.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList arguments;
    for (const QByteArray& a : bytes.split('\0'))
        arguments << QString::fromLocal8Bit(a);
    try {
        const cli::CliOptions options = cli::ParseArguments(arguments);
        if (options.command == cli::Command::Info || options.command == cli::Command::Measure) {
            Require(!options.files.isEmpty());
            Require(options.jobs >= 0 && options.memoryLimit >= 0);
        }
    } catch (const cli::UsageError& e) {
        Require(!e.message().isEmpty());
    }
    for (const QString& a : arguments)
        if (const auto color = cli::ParseColor(a)) Require(*color >= 0 && *color <= 0x00FFFFFF);
}

} // namespace arealyx::fuzz
