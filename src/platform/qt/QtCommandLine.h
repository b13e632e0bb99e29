#pragma once

#include <optional>

namespace brimvale {

// The program's command line: --help and --version, nothing else. Answered before the display is
// opened, so both work without a graphical session (in a terminal, in a packaging check).
// Returns the exit status once the command line has been answered (0 after the help or the version
// went to standard output, 2 after a usage error went to standard error), or nothing when the
// program should start. The version is QCoreApplication::applicationVersion(), set before the call.
std::optional<int> answerCommandLine(int argc, char* argv[]);

} // namespace brimvale
