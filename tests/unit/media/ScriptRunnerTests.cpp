#include "media/ScriptRunner.h"

#include "RecordingLog.h"
#include "StandIn.h"
#include "TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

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
    ScriptRunner runner(log, writeStandIn(dir, "tool", "cat >/dev/null\nprintf '" + GetParam().printfFormat + "'\n"));
    EXPECT_EQ(runner.run("return 1"), GetParam().expected);
    EXPECT_TRUE(log.lines.empty());
}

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
    ScriptRunner runner(
        log, writeStandIn(dir, "tool", "echo $# > '" + args.string() + "'\ncat > '" + record.string() + "'\n"));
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
    const std::string script(3'000'000, 'x');
    EXPECT_EQ(runner.run(script), script);
}

TEST(ScriptRunner, ChildThatIgnoresItsInputDoesNotBreakTheCaller)
{
    TempDir dir;
    RecordingLog log;
    ScriptRunner runner(log, writeStandIn(dir, "tool", "exec 0<&-\necho early\n"));
    EXPECT_EQ(runner.run(std::string(2'000'000, 'x')), "early");
}

TEST(ScriptRunner, LaunchFailureLogsOneLineAndGivesNothing)
{
    TempDir dir;
    RecordingLog log;
    ScriptRunner missing(log, (dir / "no-such-tool").string());
    EXPECT_EQ(missing.run("x"), std::nullopt);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "osascript launch failed: No such file or directory");
}

} // namespace
} // namespace brimvale
