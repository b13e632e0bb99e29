// The notes service on the real defaults file: across process restarts, kills while typing, and
// with every kind of text.
#include "services/NotesService.h"

#include "FileText.h"
#include "RecordingLog.h"
#include "TempDir.h"
#include "model/NoteJson.h"
#include "platform/linux/JsonFileDefaultsStore.h"
#include "support/Base64.h"
#include "support/ManualScheduler.h"
#include "support/ThreadSerialQueue.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>

namespace brimvale {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Counted from 2001-01-01 UTC, not from the Unix epoch: adding 978,307,200 gives 1,778,760,000
// Unix seconds. The key expected for unreadable notes spells out this same moment, so the two
// change together.
constexpr double startTime = 800'452'800.0; // 2026-05-14 12:00:00 UTC

// A child process with a pipe from it to the test.
struct Child {
    pid_t pid = -1;
    int readEnd = -1;

    template <class Body> static Child run(Body body)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        const pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        // The child never returns into the test. Objects made inside the body are destroyed when
        // it ends, but _exit skips the destructors and exit handlers of everything copied by the
        // fork, which still belongs to the parent.
        if (pid == 0) {
            ::close(fds[0]);
            body(fds[1]);
            ::_exit(0);
        }
        ::close(fds[1]);
        // With the parent's copy of the write end closed, the child holds the only one, so its
        // exit or death shows up as the end of the pipe.
        return Child{pid, fds[0]};
    }

    // Reads exactly `size` bytes; false at the end of the pipe.
    bool read(void* buffer, std::size_t size) const
    {
        auto* bytes = static_cast<char*>(buffer);
        while (size > 0) {
            // A pipe may hand over fewer bytes than asked for, so the loop goes on until the
            // record is whole. An interrupted call is repeated; zero bytes means the writer is
            // gone, and a record cut off there counts as none.
            const ssize_t n = ::read(readEnd, bytes, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    // Waits for the child and gives its wait status.
    int wait() const
    {
        // Gives the raw status, to be taken apart with WIFEXITED or WIFSIGNALED. It also closes
        // the read end, so it is called once, after everything wanted has been read.
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        ::close(readEnd);
        return status;
    }
};

// For the child only: a failed write ends the whole process with code 3, which the parent finds in
// the wait status.
void writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(3);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

class NotesPersistence : public ::testing::Test {
protected:
    testing::TempDir dir;
    std::filesystem::path file = dir / "brimvale" / "defaults.json";
    // This clock moves only when a test advances it, so the times in notes can be compared
    // exactly.
    ManualScheduler clock{Timestamp{startTime}};
    Executor& writes = clock.makeQueue("defaults");
    testing::RecordingLog log;

    // The notes as a new start of the program finds them.
    std::vector<NoteItem> notesAfterRestart()
    {
        // The store and service are built anew and share only the file with the ones that wrote
        // it. They report to the fixture's log, so a file that loads with complaints shows up in
        // the tests that expect an empty log.
        JsonFileDefaultsStore store(file, log, writes);
        NotesService service(store, clock, log);
        return service.notes.get();
    }
};

// The child sends the notes it holds in memory through the pipe, and the parent compares them with
// what a fresh store reads from the file. The two ways are independent, so a fault in saving
// cannot hide in both.
TEST_F(NotesPersistence, NotesSurviveARestartOfTheProcess)
{
    const Child child = Child::run([this](int out) {
        NullLog childLog;
        JsonFileDefaultsStore store(file, childLog, writes);
        NotesService service(store, clock, childLog);
        const NoteItem shopping = service.addNote("milk\neggs");
        service.addNote("");
        // Moves the child's copy of the clock; the parent's stays at the start time. The update
        // thus gets a time 30 seconds later than the note's creation.
        clock.advanceBySeconds(30);
        service.update(shopping.id, "Shopping", std::nullopt);
        const NoteItem gone = service.addNote("to be removed");
        service.remove(gone.id);
        service.discardEmptyNotes();
        // One note is left by now: the empty one was discarded and the third removed.
        writeAll(out, encodeNotes(service.notes.get()));
    });
    std::string reported;
    char buffer[4096];
    // Reads to the end before waiting for the child. The other way round, a report larger than the
    // pipe holds would leave each waiting for the other.
    for (ssize_t n; (n = ::read(child.readEnd, buffer, sizeof buffer)) > 0;)
        reported.append(buffer, n);
    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const auto expected = decodeNotes(reported, clock);
    ASSERT_TRUE(expected);
    ASSERT_THAT(*expected, SizeIs(1));
    EXPECT_EQ((*expected)[0].title, "Shopping");
    EXPECT_EQ((*expected)[0].updatedAt, Timestamp{startTime + 30});
    EXPECT_EQ(notesAfterRestart(), *expected);
    EXPECT_THAT(log.lines, IsEmpty());
}

// Each keystroke adds one character; some take several bytes.
std::string typedText(int keystrokes)
{
    // Characters of one, two and four bytes in turn: three keystrokes give 1 + 2 + 4 = 7 bytes.
    // Every count gives a text of a different length, so a saved text tells exactly which
    // keystroke it belongs to.
    static const char* const characters[] = {"a", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xD7\xA9", " ", "\n"};
    std::string text;
    for (int i = 0; i < keystrokes; ++i)
        text += characters[i % 6];
    return text;
}

// The parameter is the number of keystrokes the parent has to see reported before it kills the
// child.
class NotesKilledWhileTyping : public NotesPersistence, public ::testing::WithParamInterface<int> {};

std::int64_t monotonicNanoseconds()
{
    // On Linux the steady clock is shared by all processes, so times taken in the child can be
    // compared with those of the parent.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A keystroke a millisecond on the real write queue, then a kill: what was typed more than a tenth
// of a second before the kill is in the file.
TEST_P(NotesKilledWhileTyping, LoseAtMostTheLastTenthOfASecond)
{
    constexpr std::int64_t lossBound = 100'000'000; // ns
    const int killAfter = GetParam();
    const Child child = Child::run([this](int out) {
        NullLog childLog;
        // Made inside the child because a fork copies only the calling thread; a queue thread
        // started before it would not exist here.
        ThreadSerialQueue queue("defaults");
        JsonFileDefaultsStore store(file, childLog, queue);
        NotesService service(store, clock, childLog);
        const NoteItem note = service.addNote("");
        // Has no end of its own: the kill is what stops it.
        for (std::int64_t keystroke = 1;; ++keystroke) {
            service.update(note.id, std::nullopt, typedText(static_cast<int>(keystroke)));
            // Reported after the update has returned, so the number says what was typed, not what
            // has reached the disk.
            const std::int64_t sent[2] = {keystroke, monotonicNanoseconds()};
            writeAll(out, std::string_view(reinterpret_cast<const char*>(sent), sizeof sent));
            const timespec pause{0, 1'000'000};
            ::nanosleep(&pause, nullptr);
        }
    });

    std::int64_t sent[2] = {0, 0};
    std::int64_t typed = 0;
    std::int64_t mustHave = 0;
    while (typed < killAfter && child.read(sent, sizeof sent))
        typed = sent[0];
    // Taken before the signal is sent, so the child was still running at this moment.
    const std::int64_t killedAt = monotonicNanoseconds();
    ::kill(child.pid, SIGKILL);
    // The child may have been ahead of our reading: each report counts with its own time.
    const auto account = [&] {
        typed = sent[0];
        if (sent[1] <= killedAt - lossBound) mustHave = sent[0];
    };
    account();
    while (child.read(sent, sizeof sent))
        account();
    const int status = child.wait();
    // Death by this very signal rules out a child that ended by itself, for instance through a
    // failed write in writeAll.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_GE(typed, killAfter);

    const auto notes = notesAfterRestart();
    EXPECT_THAT(log.lines, IsEmpty()); // the file was never torn
    if (mustHave == 0 && notes.empty()) return; // killed before the first write
    ASSERT_THAT(notes, SizeIs(1));
    // Some keystroke from the last one that must be there to the one in flight when the kill came.
    std::int64_t found = -1;
    // The upper end is one past the last report, because the kill may fall between an update and
    // its report: with 40 reported, the text of 41 is also right. Zero stands for the note just
    // added and still empty. A text cut in the middle matches no count and leaves the result at
    // -1.
    for (std::int64_t k = mustHave; k <= typed + 1 && found < 0; ++k) {
        if (notes[0].text == typedText(static_cast<int>(k))) found = k;
    }
    EXPECT_GE(found, mustHave) << "typed " << typed << ", must have " << mustHave << ", found \"" << notes[0].text
                               << "\"";
}

INSTANTIATE_TEST_SUITE_P(KillPoints, NotesKilledWhileTyping, ::testing::Values(1, 5, 40, 150, 400),
                         [](const auto& info) { return "After" + std::to_string(info.param) + "Keystrokes"; });

struct TextCase {
    const char* name;
    std::string title;
    std::string text;
};
// GoogleTest calls this to print the parameter. Printing the name alone keeps a megabyte of text
// and raw control characters out of the output.
void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

class NotesWithEveryKindOfText : public NotesPersistence, public ::testing::WithParamInterface<TextCase> {};

TEST_P(NotesWithEveryKindOfText, SurviveSaveAndLoadExactly)
{
    std::vector<NoteItem> saved;
    {
        // The block ends the store and the service before the file is read again.
        JsonFileDefaultsStore store(file, log, writes);
        NotesService service(store, clock, log);
        const NoteItem note = service.addNote(GetParam().text);
        // The title is set separately and the text passed as absent, which must leave the text as
        // it was; the check at the end covers that.
        service.update(note.id, GetParam().title, std::nullopt);
        saved = service.notes.get();
    }
    EXPECT_EQ(notesAfterRestart(), saved);
    EXPECT_EQ(saved.at(0).text, GetParam().text);
    EXPECT_EQ(saved.at(0).title, GetParam().title);
}

std::string megabyteOfText()
{
    std::string text;
    // Adds whole lines until 1,048,576 bytes are reached, so the text runs slightly over and no
    // character is cut in two.
    while (text.size() < (1u << 20))
        text += "Line of a long note with \xE2\x80\x94 dashes and \xF0\x9F\x93\x9D.\n";
    return text;
}

// Strings with a NUL are given their length, as they would otherwise end there; the 14 bytes of
// the second one take in the literal's closing NUL too. Some literals are split because a hex
// escape swallows any hex digits that follow it, such as the "ff" after \x0B.
INSTANTIATE_TEST_SUITE_P(
    Texts, NotesWithEveryKindOfText,
    ::testing::Values(
        TextCase{"EmojiWithJoinersAndModifiers", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB",
                 "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xF0\x9F\x87\xA9\xF0\x9F\x87\xAA \xF0\x9F\x98\x80"},
        TextCase{"RightToLeftMixedWithLeftToRight", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
                 "\xD8\xA7\xD9\x84\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 abc \xE2\x80\x8F"
                 "123\xE2\x80\x8E"},
        TextCase{"AMegabyteOfText", "big", megabyteOfText()},
        TextCase{"ControlCharactersAndNul", std::string("tab\there", 8), std::string("nul\0bell\x07\x1B[0m", 14)},
        TextCase{"JsonSyntaxInside", R"({"$data":"x"})", R"(quotes " backslash \ slash / [1,2] {"id":1})"},
        TextCase{"EveryKindOfLineBreak", "",
                 "cr\rlf\ncrlf\r\nnel\xC2\x85ls\xE2\x80\xA8ps\xE2\x80\xA9vt\x0B"
                 "ff\x0C"},
        TextCase{"CombiningMarksAndOtherScripts", "e\xCC\x81", "\xE4\xBD\xA0\xE5\xA5\xBD \xE0\xA4\xA8\xE0\xA4\xAE"}),
    [](const auto& info) { return std::string(info.param.name); });

// Stored notes in forms the store can and cannot represent, each with the key an earlier run may
// already have kept aside.
struct UnreadableNotesCase {
    const char* name;
    // Put into the file as raw JSON text, so quotes and escapes belong to the value.
    std::string storedJson;
};
void PrintTo(const UnreadableNotesCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnreadableStoredNotes : public NotesPersistence, public ::testing::WithParamInterface<UnreadableNotesCase> {};

// Notes that cannot be read are moved to a key of their own before the first save replaces them.
// The plain key for this moment is already taken, so the service has to find the next free one.
TEST_P(UnreadableStoredNotes, StayInTheFileAfterTheFirstSave)
{
    const std::string earlierKept = R"({"kept by":"an earlier run"})";
    const std::string stem = "quickNotes.unreadable-20260514T120000Z";
    // The fixture only names the path, so the folder has to be made before a file can be put into
    // it.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"quickNotes":)" << GetParam().storedJson << R"(,")" << stem << R"(":)" << earlierKept
                        << "}";

    {
        JsonFileDefaultsStore store(file, log, writes);
        NotesService service(store, clock, log);
        EXPECT_THAT(service.notes.get(), IsEmpty());
        service.addNote("fresh");
        // The stem is the time of the clock in UTC; as an earlier run holds that key, the suffix
        // -1 is added.
        EXPECT_EQ(service.keptUnreadableKey(), stem + "-1");
    }
    ASSERT_THAT(log.lines, SizeIs(1));

    // Both kept exactly as they were written.
    const std::string written = testing::readText(file);
    // Compared as text, not as parsed values: 1e400 would not survive a trip through a double, and
    // even a value with no meaning to the program has to come back letter for letter.
    EXPECT_THAT(written, HasSubstr("\"" + stem + "-1\":" + GetParam().storedJson));
    EXPECT_THAT(written, HasSubstr("\"" + stem + "\":" + earlierKept)) << "an earlier kept value is never replaced";
    // A later start finds only the new note; the values kept aside do not return as notes.
    const auto notes = notesAfterRestart();
    ASSERT_THAT(notes, SizeIs(1));
    EXPECT_EQ(notes[0].text, "fresh");
}

// A string or a plain list is refused even where its content looks like notes, since the store
// expects them as encoded data. The first case decodes properly but holds a list broken off
// halfway.
INSTANTIATE_TEST_SUITE_P(
    StoredForms, UnreadableStoredNotes,
    ::testing::Values(
        UnreadableNotesCase{"DataThatIsNotANotesList", R"({"$data":")" + base64Encode("[{\"title\":\"half a no") + R"("})"},
        UnreadableNotesCase{"TextInsteadOfData", R"("[{\"text\":\"typed by hand\"}]")"},
        UnreadableNotesCase{"AHandEditedListOfObjects", R"([{"text":"typed by hand"}])"},
        UnreadableNotesCase{"AnObject", R"({"text":"typed by hand"})"},
        UnreadableNotesCase{"BrokenBase64", R"({"$data":"W3sidGV4dCI6!!!"})"},
        UnreadableNotesCase{"ANumberBeyondADouble", "1e400"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brimvale
