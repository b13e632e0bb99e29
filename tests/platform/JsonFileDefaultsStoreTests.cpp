/*
 * Exercises the settings store that keeps its values in one JSON file, by writing through one
 * store and then reading the file or a second store opened on the same path. Most tests share a
 * fixture with a temporary folder, a recorded log and a write queue driven by a hand-moved clock,
 * so a write happens when a test advances the clock, flushes, or ends the store's scope. The kill
 * test instead forks a child with its own queue and real time. Damaged or unsuitable files must
 * end up beside the original path under an "unreadable" name while the settings fall back to their
 * defaults.
 */
#include "platform/linux/JsonFileDefaultsStore.h"

#include "FileText.h"
#include "model/SettingsStore.h"
#include "RecordingLog.h"
#include "TempDir.h"
#include "support/ManualScheduler.h"
#include "support/ThreadSerialQueue.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

namespace brimvale {
namespace {

using ::testing::HasSubstr;
using testing::readText;
using testing::RecordingLog;
using ::testing::SizeIs;
using testing::TempDir;
using testing::writeText;

// The files in `dir` whose names start with `prefix`.
std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& dir, const std::string& prefix)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Searching backwards from position 0 can match only at the start of the name, so a prefix
        // found further in does not count. The prefix "defaults.json" therefore matches the
        // settings file itself as well as its kept-aside siblings.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

class JsonFileDefaultsStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    RecordingLog log;
    // Built from dir, so it must be declared after it. The folders config/brimvale do not exist
    // yet; a test that needs a file there creates them through writeText or leaves that to the
    // store.
    std::filesystem::path file = dir / "config/brimvale/defaults.json";
    ManualScheduler scheduler;
    // A reference to a queue obtained from scheduler, which must therefore be declared first. Work
    // given to it depends on the scheduler's clock, so nothing runs by itself while a test looks
    // at the disk.
    Executor& writes = scheduler.makeQueue("defaults");
};

TEST_F(JsonFileDefaultsStoreTest, KeepsEveryKindAcrossReopening)
{
    const DefaultsValue::List colour{0.25, 1, "x", true};
    // The explicit length of 11 keeps the leading zero byte, at which a plain C string would end.
    // The bytes are neither text nor valid UTF-8, which is why the file holds them as base64 under
    // "$data".
    const DefaultsData data{std::string("\0\xFF binary \n", 11)};
    {
        // The clock is never advanced in this test, so the values reach the file when the store
        // goes out of scope. The reopened store below has only that file to read from.
        JsonFileDefaultsStore store(file, log, writes);
        store.setValue("flag", true);
        store.setValue("count", std::int64_t{-3});
        store.setValue("size", 20.0);
        store.setValue("name", "graph\"ite\n\u00E9");
        store.setValue("list", colour);
        store.setValue("blob", data);
        store.setValue("gone", 1);
        store.removeValue("gone");
    }
    JsonFileDefaultsStore reopened(file, log, writes);
    EXPECT_EQ(reopened.value("flag"), DefaultsValue(true));
    EXPECT_EQ(reopened.value("count"), DefaultsValue(std::int64_t{-3}));
    EXPECT_EQ(reopened.value("size"), DefaultsValue(20.0)) << "a whole double stays a double";
    EXPECT_EQ(reopened.value("name"), DefaultsValue("graph\"ite\n\u00E9"));
    EXPECT_EQ(reopened.value("list"), DefaultsValue(colour));
    EXPECT_EQ(reopened.value("blob"), DefaultsValue(data));
    EXPECT_EQ(reopened.value("gone"), std::nullopt);
    EXPECT_TRUE(log.lines.empty());

    const auto document = nlohmann::json::parse(readText(file));
    EXPECT_EQ(document["blob"], nlohmann::json::parse(R"({"$data":"AP8gYmluYXJ5IAo="})"));
    // The number must be written with a fraction or exponent. Written as a bare 20 it would come
    // back as an integer, and the comparison with DefaultsValue(20.0) above would rest on a kind
    // the file no longer shows.
    EXPECT_TRUE(document["size"].is_number_float());
}

TEST_F(JsonFileDefaultsStoreTest, FileIsPrivateAndNoTemporaryFileRemains)
{
    JsonFileDefaultsStore store(file, log, writes);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written until a value is assigned";
    store.setValue("launchAtLogin", false);
    scheduler.advanceBy(JsonFileDefaultsStore::writeDelay);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The prefix covers the file and any name that extends it, so a count of one means that no
    // such sibling was left after the write.
    EXPECT_THAT(filesStartingWith(file.parent_path(), "defaults.json"), SizeIs(1));
}

// Reads come from memory at once; the file follows a burst of assignments with one write, at most
// the write delay after the first of them.
TEST_F(JsonFileDefaultsStoreTest, ABurstOfAssignmentsReachesTheFileInOneWriteWithinTheDelay)
{
    // Held by pointer so that the test can end the store at a chosen moment with reset() and look
    // at the file afterwards.
    auto store = std::make_unique<JsonFileDefaultsStore>(file, log, writes);
    store->setValue("hudDuration", 1.0);
    EXPECT_EQ(store->value("hudDuration"), DefaultsValue(1.0));
    EXPECT_FALSE(std::filesystem::exists(file)) << "the main thread does not wait for the disk";
    for (int step = 1; step <= 4; ++step) {
        scheduler.advanceBy(std::chrono::milliseconds(10));
        store->setValue("hudDuration", 1.0 + step);
        store->setValue("step", step);
    }
    // The loop has used 4 × 10 ms since the first assignment, so this step stops 1 ms short of the
    // delay. If each assignment restarted the delay, the write would still be about 40 ms away
    // after the next millisecond.
    scheduler.advanceBy(JsonFileDefaultsStore::writeDelay - std::chrono::milliseconds(41));
    EXPECT_FALSE(std::filesystem::exists(file)) << "written before the delay was over";
    scheduler.advanceBy(std::chrono::milliseconds(1));
    // One write carries the last value of each key: hudDuration is 1.0 + 4 and step is 4. The
    // values in between never reach the file.
    EXPECT_EQ(nlohmann::json::parse(readText(file)), nlohmann::json::parse(R"({"hudDuration":5.0,"step":4})"));

    // The next assignment starts a new delay of its own.
    store->removeValue("step");
    scheduler.advanceBy(JsonFileDefaultsStore::writeDelay - std::chrono::milliseconds(1));
    EXPECT_THAT(readText(file), HasSubstr("step"));
    scheduler.advanceBy(std::chrono::milliseconds(1));
    EXPECT_EQ(nlohmann::json::parse(readText(file)), nlohmann::json::parse(R"({"hudDuration":5.0})"));
    // With nothing assigned since the last write, no timer may stay behind; an idle store costs no
    // wakeups.
    EXPECT_EQ(scheduler.pendingCount(), 0u);

    // What is still waiting for its delay is written by flush, and by the end of the store.
    store->setValue("flushed", true);
    store->flush();
    EXPECT_THAT(readText(file), HasSubstr(R"("flushed":true)"));
    store->setValue("atTheEnd", true);
    scheduler.advanceBy(std::chrono::milliseconds(1)); // the program ends before the delay is over
    store.reset();
    EXPECT_THAT(readText(file), HasSubstr(R"("atTheEnd":true)"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(JsonFileDefaultsStoreTest, ReadsHandFormattedFiles)
{
    writeText(file, "\n{\n  \"accent\" : \"pi\\u006Ek\",\n  \"blob\": { \"$data\" : \"TQ==\" },\n"
                    "  \"tricky\": [\"}\", {\"a\": \"]\\\"\"}],\r\n\t\"hudDuration\":2.5e0 ,\"hudDuration\":3\n}\n");
    JsonFileDefaultsStore store(file, log, writes);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(store.value("accent"), DefaultsValue("pink"));
    EXPECT_EQ(store.value("blob"), DefaultsValue(DefaultsData{"M"}));
    EXPECT_EQ(store.value("tricky"), std::nullopt) << "an object inside a list is no kind of ours";
    EXPECT_EQ(store.value("hudDuration"), DefaultsValue(std::int64_t{3})) << "the last of a repeated key wins";
}

TEST_F(JsonFileDefaultsStoreTest, EntriesOfUnknownKindsSurviveARewrite)
{
    // Neither the nested object nor null has a matching kind, so value() gives nothing for them.
    // The store must still carry them along, or the first unrelated assignment would erase them
    // from the file.
    writeText(file, R"({"nested":{"a":[1,{"b":null}]},"nothing":null,"hoverTriggerSize":30})");
    JsonFileDefaultsStore store(file, log, writes);
    EXPECT_EQ(store.value("nested"), std::nullopt);
    EXPECT_EQ(store.value("hoverTriggerSize"), DefaultsValue(std::int64_t{30}));
    store.setValue("expandOnHover", false);
    scheduler.advanceBy(JsonFileDefaultsStore::writeDelay);
    const auto document = nlohmann::json::parse(readText(file));
    EXPECT_EQ(document["nested"], nlohmann::json::parse(R"({"a":[1,{"b":null}]})"));
    EXPECT_TRUE(document["nothing"].is_null());
    EXPECT_EQ(document["expandOnHover"], false);
}

// JSON sets no limit on numbers, our reader does: such a value costs its own key, not the file.
TEST_F(JsonFileDefaultsStoreTest, NumbersBeyondADoubleCostOnlyTheirOwnKey)
{
    // 400 digits are far beyond the largest double, about 1.8e308, and beyond any 64-bit integer,
    // so neither numeric kind can hold the value.
    const std::string hugeInteger(400, '9');
    writeText(file, R"({"hudDuration": 1e400, "hoverTriggerSize": 30, "customAccentRGBA": [1, -2E+999],)"
                    R"( "clipboardMaxItems": )" +
                        hugeInteger + R"(, "tiny": 1e-400, "note": "1e400"})");
    JsonFileDefaultsStore store(file, log, writes);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(store.value("hoverTriggerSize"), DefaultsValue(std::int64_t{30}));
    // Too small is treated differently from too large: 1e-400 rounds to zero and remains a
    // readable value.
    EXPECT_EQ(store.value("tiny"), DefaultsValue(0.0));
    EXPECT_EQ(store.value("note"), DefaultsValue("1e400"));
    for (const char* key : {"hudDuration", "customAccentRGBA", "clipboardMaxItems"}) {
        EXPECT_EQ(store.value(key), std::nullopt) << key;
        // The key is present although it has no readable value. For customAccentRGBA a single
        // oversized element makes the whole list unreadable, not just that element.
        EXPECT_TRUE(store.hasValue(key)) << key;
    }
    EXPECT_FALSE(store.hasValue("expandOnHover"));
    EXPECT_EQ(SettingsStore(store).hudDuration.get(), 1.35) << "the default stands in for the unreadable value";

    // Copying must work on the text as written, because there is no parsed value to copy.
    store.copyValue("hudDuration", "hudDuration.copy");
    store.setValue("expandOnHover", false);
    store.flush();
    // Checked as text because nlohmann's parser rejects a number that overflows a double. The
    // space inside "[1, -2E+999]" shows that a value's own text is kept, while the space after its
    // key is not.
    const std::string written = readText(file);
    EXPECT_THAT(written, HasSubstr(R"("hudDuration":1e400)")) << "kept as it was written";
    EXPECT_THAT(written, HasSubstr(R"("hudDuration.copy":1e400)"));
    EXPECT_THAT(written, HasSubstr(R"("customAccentRGBA":[1, -2E+999])"));
    EXPECT_THAT(written, HasSubstr(R"("clipboardMaxItems":)" + hugeInteger));
    EXPECT_THAT(filesStartingWith(file.parent_path(), "defaults.json.unreadable-"), SizeIs(0));
}

// One damaged file for the parameterised test: name becomes part of the test's name, and content
// is written to disk byte for byte.
struct BadFile {
    const char* name;
    std::string content;
    // Makes GoogleTest print just the name on a failure; one of the contents is over 200,000
    // characters long.
    friend void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }
};

class UnreadableDefaultsFile : public JsonFileDefaultsStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(UnreadableDefaultsFile, GivesDefaultsAndIsKeptAsideUntouched)
{
    writeText(file, GetParam().content);
    {
        JsonFileDefaultsStore store(file, log, writes);
        const SettingsStore settings(store);
        // The default, even where the damaged file holds a legible 30, as the truncated one does:
        // a file is taken whole or not at all.
        EXPECT_EQ(settings.hoverTriggerSize.get(), 12.0);
        EXPECT_TRUE(settings.expandOnHover.get());
        EXPECT_THAT(log.lines, SizeIs(1));
        EXPECT_THAT(log.lines.at(0), HasSubstr("kept as"));
        store.setValue("hudDuration", 2.0);
    }
    const auto kept = filesStartingWith(file.parent_path(), "defaults.json.unreadable-");
    ASSERT_THAT(kept, SizeIs(1));
    EXPECT_EQ(readText(kept[0]), GetParam().content);
    // Only the assigned value is in the new file. Nothing from the damaged one is carried over,
    // and defaults that were merely read are not written.
    EXPECT_EQ(nlohmann::json::parse(readText(file)), nlohmann::json::parse(R"({"hudDuration":2.0})"));
}

// The binary case splits its literal after \x7F, since the following E would otherwise be read as
// another hex digit, and gives the length 9 because of the zero byte inside. An oversized number
// alone is tolerated, but beside the broken literal "tru" the whole file is still refused. The
// names may use only letters, digits and underscores, as GoogleTest requires of generated test
// names.
INSTANTIATE_TEST_SUITE_P(
    DefaultsFile, UnreadableDefaultsFile,
    ::testing::Values(BadFile{"truncated", R"({"hoverTriggerSize": 30, "expandOnHov)"}, BadFile{"not_json", "hello"},
                      BadFile{"array", R"([{"hoverTriggerSize": 30}])"}, BadFile{"empty", ""},
                      BadFile{"binary_garbage", std::string("\x7F" "ELF\0\x01\xFF\xFE{", 9)},
                      BadFile{"invalid_literal", R"({"expandOnHover": tru})"},
                      BadFile{"mismatched_brackets", R"({"customAccentRGBA": [1, 0, 0, 1}})"},
                      BadFile{"trailing_garbage", R"({"hudDuration": 2} x)"},
                      BadFile{"invalid_utf8_key", "{\"\xC3\": 1}"},
                      BadFile{"huge_number_beside_a_broken_literal", R"({"hudDuration": [1e400, tru]})"},
                      // Valid JSON, but a parser that recurses per level would run out of stack.
                      BadFile{"nested_a_hundred_thousand_deep",
                              R"({"hudDuration": )" + std::string(100000, '[') + std::string(100000, ']') + "}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JsonFileDefaultsStoreTest, AnEarlierKeptFileIsNeverReplaced)
{
    writeText(file, "first bad");
    { JsonFileDefaultsStore store(file, log, writes); }
    writeText(file, "second bad");
    { JsonFileDefaultsStore store(file, log, writes); }
    const auto kept = filesStartingWith(file.parent_path(), "defaults.json.unreadable-");
    ASSERT_THAT(kept, SizeIs(2));
    // A set, because a directory is listed in no particular order and the kept names are not
    // compared.
    std::set<std::string> contents{readText(kept[0]), readText(kept[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first bad", "second bad"}));
}

TEST_F(JsonFileDefaultsStoreTest, UnreadablePathIsKeptAsideToo)
{
    std::filesystem::create_directories(file); // a folder where the file should be cannot be read
    JsonFileDefaultsStore store(file, log, writes);
    EXPECT_THAT(log.lines, SizeIs(1));
    store.setValue("mirrorFlip", false);
    scheduler.advanceBy(JsonFileDefaultsStore::writeDelay);
    // A regular file can stand here only if the folder of the same name was moved out of the way
    // first.
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_THAT(filesStartingWith(file.parent_path(), "defaults.json.unreadable-"), SizeIs(1));
}

// What cannot be a settings file is never waited on or read whole: a FIFO (opening it waits for a
// writer), a link to an endless device, a file larger than the store reads. Each is moved aside,
// as the entry it is, and the settings start from their defaults.
TEST_F(JsonFileDefaultsStoreTest, WhatCannotBeASettingsFileIsKeptAsideUnread)
{
    // Each function creates the odd entry at the file's path. An ASSERT inside returns from that
    // function only, not from the test.
    const std::vector<std::pair<std::string, std::function<void()>>> cases{
        {"fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
        {"larger than the limit",
         [&] {
             writeText(file, "{}");
             // One byte past the limit, the smallest size that must be refused.
             std::filesystem::resize_file(file, JsonFileDefaultsStore::maxFileBytes + 1); // sparse
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Clears what the previous case kept aside, so that the count of one at the end belongs to
        // this case. The folder is then made again, because neither mkfifo nor create_symlink
        // creates parents.
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path());
        make();
        log.lines.clear();
        {
            JsonFileDefaultsStore store(file, log, writes);
            EXPECT_EQ(SettingsStore(store).hoverTriggerSize.get(), 12.0);
            ASSERT_THAT(log.lines, SizeIs(1));
            EXPECT_THAT(log.lines[0], HasSubstr("kept as"));
            store.setValue("hudDuration", 2.0);
        }
        EXPECT_EQ(nlohmann::json::parse(readText(file)), nlohmann::json::parse(R"({"hudDuration":2.0})"));
        EXPECT_THAT(filesStartingWith(file.parent_path(), "defaults.json.unreadable-"), SizeIs(1));
    }
}

TEST_F(JsonFileDefaultsStoreTest, WriteFailureIsLoggedOnceAndLaterWritesRecover)
{
    // Opened before the obstacle exists, so there is simply no file to read and the log starts
    // empty. The regular file named "blocked" then keeps the store from creating its folder.
    JsonFileDefaultsStore store(dir / "blocked/defaults.json", log, writes);
    writeText(dir / "blocked", "a file where the folder should be");
    store.setValue("a", 1);
    scheduler.advanceBy(JsonFileDefaultsStore::writeDelay);
    store.setValue("b", 2);
    scheduler.advanceBy(JsonFileDefaultsStore::writeDelay);
    // Two writes have failed by now, one for "a" and one for "b", but a continuing failure is
    // reported just once.
    EXPECT_THAT(log.lines, SizeIs(1));
    EXPECT_THAT(log.lines.at(0), HasSubstr("Defaults write failed"));
    std::filesystem::remove(dir / "blocked");
    // A new assignment starts the next attempt. The file then holds all three keys, since a failed
    // write leaves the earlier values in memory.
    store.setValue("c", 3);
    scheduler.advanceBy(JsonFileDefaultsStore::writeDelay);
    EXPECT_EQ(nlohmann::json::parse(readText(dir / "blocked/defaults.json")),
              nlohmann::json::parse(R"({"a":1,"b":2,"c":3})"))
        << "nothing assigned meanwhile is lost";
}

TEST_F(JsonFileDefaultsStoreTest, SettingsSurviveAReopen)
{
    {
        // The settings object refers to the store and is declared after it, so it is gone before
        // the store writes its pending values at the end of this scope.
        JsonFileDefaultsStore store(file, log, writes);
        SettingsStore settings(store);
        settings.accent.set(AccentTheme::purple);
        settings.hudDuration.set(3.0);
        settings.clipboardRetention.set(ClipboardRetention::tenSeconds);
    }
    JsonFileDefaultsStore store(file, log, writes);
    const SettingsStore settings(store);
    EXPECT_EQ(settings.accent.get(), AccentTheme::purple);
    EXPECT_EQ(settings.hudDuration.get(), 3.0);
    EXPECT_EQ(settings.clipboardRetention.get(), ClipboardRetention::tenSeconds);
}

std::int64_t monotonicNanoseconds()
{
    // On Linux the steady clock is shared by all processes, so the child's times can be compared
    // directly with the parent's.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A child process assigns 1, 2, 3, … about once a millisecond, as fast typing would, on the real
// write queue, and reports each number with the time its assignment returned; it is killed at an
// arbitrary moment. The file must then parse, hold every number assigned more than 100 ms before
// the kill, and the big data value beside it must be whole.
TEST_F(JsonFileDefaultsStoreTest, KillDuringWritesLosesAtMostTheLastTenthOfASecond)
{
#ifdef __SANITIZE_THREAD__
    // Every write runs many times slower under ThreadSanitizer, beside other tests: the bound is
    // the real build's, and the sanitizer's run checks the rest (a whole file, the data beside it).
    constexpr std::int64_t lossBound = 1'000'000'000; // ns
#else
    constexpr std::int64_t lossBound = 100'000'000; // ns
#endif
    const std::string blob(200'000, 'n');
    for (int round = 0; round < 20; ++round) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this block: it loops until it is killed or calls _exit, which
        // runs no destructors. Otherwise it would go on with the parent's tests, or the store's
        // final write would hide a loss.
        if (child == 0) {
            ::close(report[0]);
            NullLog quiet;
            // Created after the fork, because a fork copies only the calling thread; a queue
            // thread started earlier would not exist in the child.
            ThreadSerialQueue queue("defaults");
            JsonFileDefaultsStore store(file, quiet, queue);
            store.setValue("quickNotes", DefaultsData{blob});
            for (std::int64_t n = 1;; ++n) {
                store.setValue("counter", n);
                // The time is taken after setValue has returned, so it is never earlier than the
                // assignment. The 16 bytes are below the pipe's atomic write limit, so the parent
                // does not receive half a pair.
                const std::int64_t sent[2] = {n, monotonicNanoseconds()};
                if (::write(report[1], sent, sizeof sent) != sizeof sent) ::_exit(1);
                const timespec keystroke{0, 1'000'000};
                ::nanosleep(&keystroke, nullptr);
            }
        }
        ::close(report[1]);
        // Kill after a round-dependent number of assignments, from before the first write to
        // well after several.
        std::vector<std::array<std::int64_t, 2>> assigned;
        std::array<std::int64_t, 2> sent{};
        // Round 0 stops after 5 reports and round 19 after 385, which spreads the kills from a few
        // milliseconds to several hundred. The parent must have closed its own write end, or read
        // would wait for ever if the child died early.
        while (assigned.size() < static_cast<std::size_t>(5 + round * 20) &&
               ::read(report[0], sent.data(), sizeof sent) == sizeof sent) {
            assigned.push_back(sent);
        }
        // Taken before the signal is sent, so the child really had at least this long, and the
        // check never demands more than the bound promises.
        const std::int64_t killedAt = monotonicNanoseconds();
        ::kill(child, SIGKILL);
        // What the child reported before it died was assigned before the kill too.
        while (::read(report[0], sent.data(), sizeof sent) == sizeof sent)
            assigned.push_back(sent);
        ::close(report[0]);
        ::waitpid(child, nullptr, 0);

        JsonFileDefaultsStore reopened(file, log, writes);
        // Covers both valid outcomes, a whole file or none at all; a half-written one would be
        // logged and kept aside.
        ASSERT_TRUE(log.lines.empty()) << "round " << round << ": " << log.lines.at(0);
        std::int64_t mustHave = 0;
        for (const auto& [n, at] : assigned) {
            // The numbers ascend, so the last match is the largest. With a kill at 300 ms and a
            // bound of 100 ms, a number stamped 195 ms must be in the file and one stamped 205 ms
            // may be lost.
            if (at <= killedAt - lossBound) mustHave = n;
        }
        // A missing file counts as 0, which is enough when nothing was old enough to be required.
        // A counter above mustHave is fine too, as newer writes may have finished.
        const std::int64_t counter = exactInteger(reopened.value("counter")).value_or(0);
        EXPECT_GE(counter, mustHave) << "round " << round;
        // Without a required number there may be no file yet. Once there is one, the data must be
        // in it, because the child assigned it before the first counter.
        if (mustHave > 0) {
            EXPECT_EQ(reopened.value("quickNotes"), DefaultsValue(DefaultsData{blob}));
        }
        // Killed before the first write, the child made no folder; a kill between create and
        // rename may leave a temporary file.
        std::filesystem::remove_all(file.parent_path());
    }
}

TEST(JsonFileDefaultsStoreLocation, FollowsXdgConfigHome)
{
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv changes the variable, after which the pointer from getenv may no longer
    // be valid. From here on, saved only tells whether the variable was set.
    const std::string savedValue = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(JsonFileDefaultsStore::standardLocation(), "/somewhere/config/brimvale/defaults.json");
    ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    ::setenv("HOME", "/home/tester", 1);
    EXPECT_EQ(JsonFileDefaultsStore::standardLocation(), "/home/tester/.config/brimvale/defaults.json");
    // An unset variable is unset again rather than left empty, so later tests in this process see
    // the environment they started with. The checks above are EXPECT, not ASSERT, so the restoring
    // runs even when one fails.
    if (saved) ::setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
} // namespace brimvale
