#pragma once

#include <optional>

namespace arealyx {

// The window program's own options, read before any window or display is needed: --help and
// --version print their text and give the exit status; nothing else is touched, so picture files
// and the toolkit's options go on to the application. Returns nothing when the window should run.
std::optional<int> RunInformationOptions(int argc, char** argv);

// The text of arealyx --help.
const char* WindowHelpText();

} // namespace arealyx
