#pragma once

#include "support/SystemLog.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

// Runs one player script through the script tool as a child process and returns what it printed.
//
// A plain blocking call with no state of its own beyond its configuration: the caller's thread
// (the media queue) waits until the child has exited, but never longer than the time-out: a child
// still running then is killed with everything it started, so a player or helper that never
// answers cannot stall the queue. The child gets no arguments, the script on standard input, and
// standard error on /dev/null, so a chatty child can never fill a pipe that nobody reads.
class ScriptRunner {
public:
    static constexpr std::string_view defaultExecutable = "/usr/bin/osascript";
    // A player that answers at all does so well within a second; this only catches the hung ones.
    static constexpr std::chrono::milliseconds defaultTimeout{5000};

    // `log` must outlive the runner.
    explicit ScriptRunner(SystemLog& log, std::string executable = std::string(defaultExecutable),
                          std::chrono::milliseconds timeout = defaultTimeout);

    // The script's printed result with one trailing line feed removed; absent when the child
    // cannot be started, prints bytes that are not valid UTF-8, or has not exited within the
    // time-out (whatever it printed until then counts for nothing). A script that fails inside the
    // tool prints nothing, which gives an empty text.
    std::optional<std::string> run(std::string_view script) const;

    const std::string& executable() const { return executable_; }

private:
    SystemLog& log_;
    std::string executable_;
    std::chrono::milliseconds timeout_;
};

} // namespace brimvale
