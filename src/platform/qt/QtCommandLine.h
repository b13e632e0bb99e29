#pragma once

#include <optional>

namespace brimvale {

// What the command line asks of this launch.
struct CommandLineRequest {
    // Set once the command line has been answered in full: 0 after the help or the version went to
    // standard output, 2 after a usage error went to standard error. Unset: the program goes on.
    std::optional<int> exitStatus;
    // --toggle: have the running Brimvale open or close its island, instead of starting one.
    bool toggle = false;
};

// The program's command line: --help, --version and --toggle, nothing else. Answered before the
// display is opened, so that all three work without one (in a terminal, in a packaging check, from
// a Wayland compositor's key binding). The version is QCoreApplication::applicationVersion(), set
// before the call.
CommandLineRequest answerCommandLine(int argc, char* argv[]);

} // namespace brimvale
