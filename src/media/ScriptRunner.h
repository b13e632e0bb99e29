#pragma once

#include "support/SystemLog.h"

#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

// Runs one player script through the script tool as a child process and returns what it printed.
//
// A plain blocking call with no state of its own beyond its configuration: the caller's thread
// (the media queue) waits until the child has exited. The child gets no arguments, the script on
// standard input, and standard error on /dev/null, so a chatty child can never fill a pipe that
// nobody reads and hang the queue.
class ScriptRunner {
public:
    static constexpr std::string_view defaultExecutable = "/usr/bin/osascript";

    // `log` must outlive the runner.
    explicit ScriptRunner(SystemLog& log, std::string executable = std::string(defaultExecutable));

    // The script's printed result with one trailing line feed removed; absent when the child
    // cannot be started or prints bytes that are not valid UTF-8. A script that fails inside the
    // tool prints nothing, which gives an empty text.
    std::optional<std::string> run(std::string_view script) const;

    const std::string& executable() const { return executable_; }

private:
    SystemLog& log_;
    std::string executable_;
};

} // namespace brimvale
