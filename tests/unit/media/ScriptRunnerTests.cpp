/*
 * Exercises ScriptRunner with real child processes: small shell tools that take the script on
 * standard input and print, fail, flood, ignore their input or hang. The runner returns the
 * child's standard output without one trailing line feed, and an empty optional if the child can't
 * be started, runs out of time or prints invalid UTF-8. Empty text and an empty optional therefore
 * mean different things, and most tests turn on that. A log line is expected only for a failed
 * launch.
 */
#include "media/ScriptRunner.h"

#include "RecordingLog.h"
#include "StandIn.h"
#include "TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using testing::readFile;
using testing::RecordingLog;
using testing::TempDir;
using testing::writeStandIn;

struct OutputCase {
    const char* name;
    std::string printfFormat; // what the child prints, as printf's format text
    std::optional<std::string> expected;
};

class ScriptRunnerOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ScriptRunnerOutput, RemovesExactlyOneTrailingLineFeed)
{
    TempDir dir;
    RecordingLog log;
    // The tool reads all its input before printing. The doubled backslashes in the table reach the
    // shell as single ones, so its own printf turns them into bytes.
    ScriptRunner runner(log, writeStandIn(dir, "tool", "cat >/dev/null\nprintf '" + GetParam().printfFormat + "'\n"));
    EXPECT_EQ(runner.run("return 1"), GetParam().expected);
    EXPECT_TRUE(log.lines.empty());
}

// Only one line feed goes: "abc" with two keeps one, while carriage returns and spaces stay. A
// lone byte 351 (octal) is not valid UTF-8, so the whole result is dropped instead of being
// repaired. The NUL case gives its length of 3 because a plain literal would end after the "a".
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRunnerOutput,
    ::testing::Values(OutputCase{"OneLineFeedGivesEmptyText", "\\n", ""},
                      OutputCase{"TwoLineFeedsKeepOne", "abc\\n\\n", "abc\n"},
                      OutputCase{"NoLineFeedIsUnchanged", "abc", "abc"},
                      OutputCase{"CarriageReturnAndSpacesStay", " a\\r\\n\\nb \\r", " a\r\n\nb \r"},
                      OutputCase{"NothingPrintedGivesEmptyText", "", ""},
                      OutputCase{"NulBytesAreKept", "a\\000b\\n", std::string("a\0b", 3)},
                      OutputCase{"InvalidUtf8GivesNothing", "caf\\351\\n", std::nullopt},
                      OutputCase{"NonLatinTextIsKept", "\\320\\234\\321\\203\\n", "\xD0\x9C\xD1\x83"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptRunner, ScriptReachesStandardInputByteForByteWithNoArguments)
{
    TempDir dir;
    RecordingLog log;
    const auto record = dir / "stdin";
    const auto args = dir / "args";
    // The tool saves its argument count and its input to files and prints nothing, so a run that
    // works returns empty text.
    ScriptRunner runner(
        log, writeStandIn(dir, "tool", "echo $# > '" + args.string() + "'\ncat > '" + record.string() + "'\n"));
    // Quotes, backslashes, a command substitution and a multi-byte dash would all be altered if
    // the text went through a shell or an argument list; the recorded input must equal it byte for
    // byte.
    const std::string script = "tell application \"Music\" to \\ \"quoted\"\n  $(rm -rf /) `x` 'y'\n\xE2\x80\x94";
    EXPECT_EQ(runner.run(script), "");
    EXPECT_EQ(readFile(record), script);
    EXPECT_EQ(readFile(args), "0\n");
}

TEST(ScriptRunner, FailingScriptPrintsToStandardErrorAndGivesEmptyText)
{
    TempDir dir;
    RecordingLog log;
    ScriptRunner runner(log, writeStandIn(dir, "tool", "cat >/dev/null\necho 'execution error' >&2\nexit 1\n"));
    // A non-zero exit status still counts as a completed run. Only standard output is returned, so
    // the error text is neither in the result nor in the log.
    EXPECT_EQ(runner.run("error"), "");
    EXPECT_TRUE(log.lines.empty());
}

TEST(ScriptRunner, ChildFloodingStandardErrorNeverBlocks)
{
    // 4 MB on standard error: far beyond any pipe buffer, so an unread pipe would hang here.
    TempDir dir;
    RecordingLog log;
    ScriptRunner runner(log, writeStandIn(dir, "tool", "cat >/dev/null\nhead -c 4000000 /dev/zero >&2\necho done\n"));
    EXPECT_EQ(runner.run("x"), "done");
}

TEST(ScriptRunner, LargeScriptAndLargeOutputPassEvenWhenTheChildEchoesAsItReads)
{
    TempDir dir;
    RecordingLog log;
    ScriptRunner runner(log, writeStandIn(dir, "tool", "cat\n"));
    // 3 MB each way is more than the pipes hold. cat stops reading once its output pipe is full,
    // so a runner that wrote the whole script before reading anything would wait for ever.
    const std::string script(3'000'000, 'x');
    EXPECT_EQ(runner.run(script), script);
}

TEST(ScriptRunner, ChildThatIgnoresItsInputDoesNotBreakTheCaller)
{
    TempDir dir;
    RecordingLog log;
    // The tool closes its input at once, so writing 2 MB hits a broken pipe. By default that
    // raises SIGPIPE and would end the test process; the run has to go on and collect "early".
    ScriptRunner runner(log, writeStandIn(dir, "tool", "exec 0<&-\necho early\n"));
    EXPECT_EQ(runner.run(std::string(2'000'000, 'x')), "early");
}

struct HungChildCase {
    const char* name;
    std::string body; // runs after the child has recorded its process id in "$pids"
};

// Whether `pid` ends (or has already) within `bound`: a wait for the event, not a measure of speed.
bool exitsWithin(pid_t pid, std::chrono::seconds bound)
{
    // A process descriptor becomes readable when the process ends, and unlike waitpid it also
    // works for processes that are not our children.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // ESRCH means the process has already gone, which counts as ended; any other error counts as
    // not ended.
    if (fd < 0) return errno == ESRCH;
    pollfd exit{fd, POLLIN, 0};
    const bool exited = ::poll(&exit, 1, static_cast<int>(std::chrono::milliseconds(bound).count())) > 0;
    ::close(fd);
    return exited;
}

class ScriptRunnerHungChild : public ::testing::TestWithParam<HungChildCase> {};

// The time-out is real time, as the child is a real process; the assertions are about what is
// left afterwards, never about how fast the call returned.
TEST_P(ScriptRunnerHungChild, IsKilledWithWhatItStartedAndGivesNothing)
{
    TempDir dir;
    RecordingLog log;
    const auto pids = dir / "pids";
    // The tool records its own ID first, and exec keeps that ID, so the first number in the file
    // is always the runner's direct child.
    ScriptRunner runner(
        log, writeStandIn(dir, "tool", "pids='" + pids.string() + "'\necho $$ > \"$pids\"\n" + GetParam().body),
        std::chrono::milliseconds(500));

    // Output printed before the time-out, such as "partial" or "done", is dropped and not returned
    // as a result.
    EXPECT_EQ(runner.run("x"), std::nullopt);

    std::istringstream recorded(readFile(pids));
    std::vector<pid_t> started{std::istream_iterator<pid_t>(recorded), std::istream_iterator<pid_t>()};
    // The next check reads the first entry, so the test has to stop here if the tool was killed
    // before it wrote its ID.
    ASSERT_FALSE(started.empty());
    // The child itself is reaped by the runner before it returns; what the child started is
    // killed with it and reaped by init, a moment later.
    EXPECT_EQ(::kill(started[0], 0), -1);
    // Goes over the helper as well as the child, which shows that killing the child alone is not
    // enough.
    for (const pid_t pid : started) {
        EXPECT_TRUE(exitsWithin(pid, std::chrono::seconds(10))) << "process " << pid << " still runs";
    }
    EXPECT_TRUE(log.lines.empty());
}

// The cases differ in what is left to wait for. With its output closed, end of file arrives but
// the exit does not; with a helper left behind, the child exits but the background sleep keeps the
// output open, so end of file never comes. Waiting for only one of the two would miss a case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRunnerHungChild,
    ::testing::Values(HungChildCase{"NeverReadsNorPrintsNorExits", "exec sleep 100000\n"},
                      HungChildCase{"PrintsThenHangs", "cat >/dev/null\necho partial\nexec sleep 100000\n"},
                      HungChildCase{"ClosesItsOutputThenHangs", "cat >/dev/null\nexec >&-\nexec sleep 100000\n"},
                      HungChildCase{"ExitsButLeavesAHelperHoldingItsOutput",
                                    "cat >/dev/null\nsleep 100000 &\necho $! >> \"$pids\"\necho done\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptRunner, LaunchFailureLogsOneLineAndGivesNothing)
{
    TempDir dir;
    RecordingLog log;
    // The path lies in a new temporary folder where no such file was made, so starting it fails
    // with ENOENT.
    ScriptRunner missing(log, (dir / "no-such-tool").string());
    EXPECT_EQ(missing.run("x"), std::nullopt);
    ASSERT_EQ(log.lines.size(), 1u);
    // The text after the colon is the system's message for that error, so it shows that the cause
    // of the failed launch is passed on.
    EXPECT_EQ(log.lines[0], "osascript launch failed: No such file or directory");
}

} // namespace
} // namespace brimvale
