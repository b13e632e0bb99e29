// The clipboard history on the real X11 clipboard: other programs copy with xclip (or, where xclip
// cannot offer two formats at once, with a small helper), and the history polls on the Qt main
// queue with the real one-second timer.
#include "model/DefaultsStore.h"
#include "platform/linux/qt/QtClipboardPasteboard.h"
#include "platform/qt/QtMainQueue.h"
#include "services/ClipboardHistoryService.h"
#include "ChildProcess.h"
#include "RecordingLog.h"
#include "RunUntil.h"

#include <QBuffer>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Passes everything to the main queue and counts the ticks of repeating timers, so that a test
// can wait for polls to have happened instead of waiting for time to pass.
class TickCountingQueue final : public Executor {
public:
    void post(Task task) override { queue_.post(std::move(task)); }
    TaskHandle postAfter(Duration delay, Task task) override { return queue_.postAfter(delay, std::move(task)); }
    TaskHandle repeatEvery(Duration interval, Task task) override
    {
        return queue_.repeatEvery(interval, [this, task = std::move(task)] {
            task();
            ++ticks;
        });
    }

    int ticks = 0;

private:
    QtMainQueue queue_;
};

// Runs xclip on the clipboard (or another) selection with `arguments`, feeding it `input`; returns
// its output. Runs with the event loop spinning: reading our own clipboard needs this process to
// answer.
std::string xclip(const QStringList& arguments, const QByteArray& input = {}, const char* selection = "clipboard")
{
    std::vector<std::string> command{"xclip", "-selection", selection};
    for (const QString& argument : arguments)
        command.push_back(argument.toStdString());
    // When copying, xclip stays in the background to serve the text; it must not hold our pipe.
    const bool copying = !input.isNull();
    testing::ChildProcess process(
        command, copying ? testing::ChildProcess::Output::discarded : testing::ChildProcess::Output::captured,
        copying ? std::optional(std::string_view(input.constData(), static_cast<std::size_t>(input.size())))
                : std::nullopt);
    runUntil([&] { return !process.running(); });
    EXPECT_EQ(process.waitFor(0ms), 0) << "xclip " << arguments.join(' ').toStdString();
    return process.output();
}

void copyWithXclip(const QByteArray& bytes, const QString& type = "UTF8_STRING")
{
    xclip({"-t", type, "-i"}, bytes);
}

// Lines of text, exactly `bytes` long, ending in a letter and a line break.
QByteArray textOfSize(std::size_t bytes)
{
    QByteArray text;
    for (int i = 0; static_cast<std::size_t>(text.size()) < bytes; ++i)
        text += "line " + QByteArray::number(i) + " of a big copy\n";
    text.truncate(static_cast<qsizetype>(bytes) - 2);
    // Ends in a letter and one line break, whatever was cut, so the trimmed text is one byte shorter.
    return text + "x\n";
}

std::string withoutItsLastLineBreak(const QByteArray& text)
{
    return text.left(text.size() - 1).toStdString();
}

// xclip hands the selection on to a background copy of itself as it ends, which may take it a
// moment later: waits until the clipboard (or another selection) holds `text`.
void waitUntilTheClipboardHolds(const std::string& text, const char* selection = "clipboard")
{
    runUntil([&] {
        testing::ChildProcess read({"xclip", "-selection", selection, "-o"}, testing::ChildProcess::Output::captured,
                                   std::nullopt);
        runUntil([&] { return !read.running(); });
        return read.waitFor(0ms) == 0 && read.output() == text;
    });
}

class LinuxClipboardHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // On the clipboard before the history starts, so never recorded.
        copyWithXclip("on the clipboard before launch");
        waitUntilTheClipboardHolds("on the clipboard before launch");
        pasteboard = std::make_shared<QtClipboardPasteboard>(log, answerTimeout);
        service = std::make_shared<ClipboardHistoryService>(pasteboard, defaults, queue, SystemClock::shared());
        service->start();
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> result;
        for (const auto& entry : service->entries().get())
            result.push_back(entry.text);
        return result;
    }

    void waitForEntries(std::size_t count)
    {
        runUntil([&] { return service->entries().get().size() >= count; });
    }

    // Waits until the clipboard has been seen to change and two polls have run since.
    void waitForTwoPollsAfterAChange(std::int64_t changeCountBefore)
    {
        runUntil([&] { return pasteboard->changeCount() != changeCountBefore; });
        const int ticks = queue.ticks;
        runUntil([&] { return queue.ticks >= ticks + 2; });
    }

    std::chrono::milliseconds answerTimeout = QtClipboardPasteboard::defaultAnswerTimeout;
    testing::RecordingLog log;
    TickCountingQueue queue;
    InMemoryDefaultsStore defaults;
    std::shared_ptr<QtClipboardPasteboard> pasteboard;
    std::shared_ptr<ClipboardHistoryService> service;
};

TEST_F(LinuxClipboardHistory, ATextCopiedByAnotherProgramIsRecordedTrimmed)
{
    copyWithXclip("  hello from xclip \n\t");
    waitForEntries(1);
    EXPECT_THAT(texts(), ElementsAre("hello from xclip")) << "the text from before launch must not show";

    copyWithXclip("second");
    waitForEntries(2);
    EXPECT_THAT(texts(), ElementsAre("second", "hello from xclip"));
}

// One byte over the limit: not recorded at all, rather than cut, and said once; a copy after it is
// recorded as usual.
TEST_F(LinuxClipboardHistory, ACopyLargerThanTheHistoryTakesIsNotRecordedAndLoggedOnce)
{
    const auto before = pasteboard->changeCount();
    copyWithXclip(textOfSize(maxClipboardTextBytes + 1));
    waitForTwoPollsAfterAChange(before);
    EXPECT_THAT(texts(), IsEmpty());
    EXPECT_EQ(pasteboard->plainText(), std::nullopt);
    EXPECT_THAT(log.lines, ElementsAre(clipboardTooLargeLine));

    copyWithXclip("small again");
    waitForEntries(1);
    EXPECT_THAT(texts(), ElementsAre("small again"));
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(LinuxClipboardHistory, OurCopyBackReachesOtherProgramsAndIsNotRecordedAgain)
{
    copyWithXclip("copied away");
    waitForEntries(1);
    const ClipboardEntry entry = service->entries().get().front();
    service->clear();

    const auto before = pasteboard->changeCount();
    service->copy(entry);
    EXPECT_EQ(xclip({"-o"}), "copied away");
    const int ticks = queue.ticks;
    runUntil([&] { return queue.ticks >= ticks + 2; });
    EXPECT_THAT(texts(), IsEmpty()) << "our own write came back as a copy";
    EXPECT_EQ(pasteboard->changeCount(), before + 1) << "one write, one change";

    // Another program copying after us is seen again.
    copyWithXclip("after the copy-back");
    waitForEntries(1);
    EXPECT_THAT(texts(), ElementsAre("after the copy-back"));
}

TEST_F(LinuxClipboardHistory, ACopiedImageRecordsNothing)
{
    copyWithXclip("a text first");
    waitForEntries(1);

    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    const auto before = pasteboard->changeCount();
    copyWithXclip(png, "image/png");
    waitForTwoPollsAfterAChange(before);
    EXPECT_THAT(texts(), ElementsAre("a text first"));
}

// Texts that are not plain UTF-8 arrive as Qt decodes them (an invalid byte becomes U+FFFD) and
// are recorded by the usual rules; a text of many megabytes is recorded whole.
struct OddTextCase {
    const char* name;
    QByteArray copied;
    std::string expected;
};

void PrintTo(const OddTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinuxClipboardOddText : public LinuxClipboardHistory, public ::testing::WithParamInterface<OddTextCase> {};

TEST_P(LinuxClipboardOddText, IsRecordedWithoutHarm)
{
    copyWithXclip(GetParam().copied);
    waitForEntries(1);
    const auto all = texts();
    ASSERT_EQ(all.size(), 1u);
    const std::string& recorded = all.front();
    EXPECT_EQ(recorded.size(), GetParam().expected.size());
    EXPECT_TRUE(recorded == GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, LinuxClipboardOddText,
                         ::testing::Values(OddTextCase{"InvalidUtf8", QByteArray("a\xff\xfe b"), "a\uFFFD\uFFFD b"},
                                           OddTextCase{"NulInTheMiddle", QByteArray("a\0b", 3), "a\0b"s},
                                           OddTextCase{"AsLargeAsTheHistoryTakes", textOfSize(maxClipboardTextBytes),
                                                       withoutItsLastLineBreak(textOfSize(maxClipboardTextBytes))}),
                         [](const auto& info) { return std::string(info.param.name); });

// A text offered together with the password-manager hint.
struct HintCase {
    const char* name;
    std::vector<QString> extraFormats; // format, value, format, value...
    bool recorded;
};

void PrintTo(const HintCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinuxClipboardSecret : public LinuxClipboardHistory, public ::testing::WithParamInterface<HintCase> {};

TEST_P(LinuxClipboardSecret, IsRecordedOnlyWhenNotMarkedSecret)
{
    copyWithXclip("before");
    waitForEntries(1);

    std::vector<std::string> command{CLIPBOARD_OWNER_HELPER, "hunter2 "};
    for (const auto& argument : GetParam().extraFormats)
        command.push_back(argument.toStdString());
    const auto before = pasteboard->changeCount();
    testing::ChildProcess owner(command);
    runUntil([&] { return owner.output().find('\n') != std::string::npos || !owner.running(); });
    ASSERT_EQ(QByteArray::fromStdString(owner.output()).trimmed(), "ready");

    if (GetParam().recorded) {
        // The text is read on the reader's own thread, which a loaded machine may take longer over
        // than two polls.
        waitForEntries(2);
        EXPECT_THAT(texts(), ElementsAre("hunter2", "before"));
    } else {
        waitForTwoPollsAfterAChange(before);
        EXPECT_THAT(texts(), ElementsAre("before"));
    }
    owner.kill();
    owner.wait();
}

INSTANTIATE_TEST_SUITE_P(Hints, LinuxClipboardSecret,
                         ::testing::Values(HintCase{"MarkedSecret", {"x-kde-passwordManagerHint", "secret"}, false},
                                           HintCase{"WithoutHint", {}, true},
                                           HintCase{"WithAnotherFormatOnly", {"application/x-other", "secret"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a paste brings: nothing before the event loop has run, then the clipboard's (or the
// selection's) text, if any.
std::optional<std::string> pasted(QtClipboardPasteboard& pasteboard,
                                  Pasteboard::PasteSource source = Pasteboard::PasteSource::clipboard)
{
    std::optional<std::optional<SharedText>> answer;
    pasteboard.readForPaste(source, [&](std::optional<SharedText> text) { answer = std::move(text); });
    EXPECT_FALSE(answer) << "answered before the owner could be asked";
    runUntil([&] { return answer.has_value(); });
    return *answer ? std::optional((*answer)->str()) : std::nullopt;
}

// A paste reads the clipboard as it is, unlike the history: what was there at launch, and a
// password manager's text, which the user asked for; our own copy without asking anyone. Pastes
// asked for together are all answered.
TEST_F(LinuxClipboardHistory, APasteBringsWhatIsOnTheClipboardNowSecretsIncluded)
{
    EXPECT_EQ(pasted(*pasteboard), "on the clipboard before launch");

    testing::ChildProcess owner({CLIPBOARD_OWNER_HELPER, "hunter2", "x-kde-passwordManagerHint", "secret"});
    runUntil([&] { return owner.output().find('\n') != std::string::npos || !owner.running(); });
    ASSERT_EQ(QByteArray::fromStdString(owner.output()).trimmed(), "ready");
    std::vector<std::string> both;
    for (int i = 0; i < 2; ++i)
        pasteboard->readForPaste(Pasteboard::PasteSource::clipboard,
                                 [&](std::optional<SharedText> text) { both.push_back(text ? text->str() : "none"); });
    runUntil([&] { return both.size() == 2; });
    EXPECT_THAT(both, ElementsAre("hunter2", "hunter2"));
    owner.kill();
    owner.wait();

    pasteboard->setPlainText("our own copy");
    EXPECT_EQ(pasted(*pasteboard), "our own copy");
    EXPECT_THAT(texts(), IsEmpty()) << "a paste records nothing";
}

// A middle click's paste brings the primary selection, not the clipboard: text selected in another
// program, then text selected in our own window, which Qt answers.
TEST_F(LinuxClipboardHistory, ASelectionPasteBringsThePrimarySelectionNotTheClipboard)
{
    xclip({"-i"}, "selected elsewhere", "primary");
    waitUntilTheClipboardHolds("selected elsewhere", "primary");
    EXPECT_EQ(pasted(*pasteboard, Pasteboard::PasteSource::selection), "selected elsewhere");
    EXPECT_EQ(pasted(*pasteboard), "on the clipboard before launch");

    QGuiApplication::clipboard()->setText(QStringLiteral("selected here"), QClipboard::Selection);
    EXPECT_EQ(pasted(*pasteboard, Pasteboard::PasteSource::selection), "selected here");
    EXPECT_THAT(texts(), IsEmpty()) << "a paste records nothing";
}

// Another program takes the clipboard and never answers: the read waits on its own thread while the
// main thread goes on, gives up after the answer time-out (short here) and records nothing.
class LinuxClipboardHungOwner : public LinuxClipboardHistory {
protected:
    LinuxClipboardHungOwner() { answerTimeout = 400ms; }
};

TEST_F(LinuxClipboardHungOwner, LeavesTheMainThreadFreeRecordsNothingAndTheNextCopyIsRecorded)
{
    copyWithXclip("before the hang");
    waitForEntries(1);

    testing::ChildProcess owner({HUNG_CLIPBOARD_OWNER});
    runUntil([&] { return owner.output().find('\n') != std::string::npos || !owner.running(); });
    ASSERT_EQ(owner.output().rfind("ready\n", 0), 0u) << owner.output();
    const auto before = pasteboard->changeCount();
    runUntil([&] { return owner.output().find("asked\n") != std::string::npos; });
    ASSERT_TRUE(pasteboard->reading());

    bool ran = false;
    queue.post([&] { ran = true; });
    runUntil([&] { return ran; });
    EXPECT_TRUE(pasteboard->reading()) << "the main thread ran nothing while the owner was asked";

    runUntil([&] { return !pasteboard->reading(); });
    EXPECT_TRUE(owner.running()) << "the read must end by the time-out, not by the owner going away";
    EXPECT_EQ(pasteboard->changeCount(), before + 1);
    EXPECT_EQ(pasteboard->plainText(), std::nullopt);
    const int ticks = queue.ticks;
    runUntil([&] { return queue.ticks >= ticks + 2; });
    EXPECT_THAT(texts(), ElementsAre("before the hang"));

    copyWithXclip("after the hang");
    waitForEntries(2);
    EXPECT_THAT(texts(), ElementsAre("after the hang", "before the hang"));
    EXPECT_EQ(owner.waitFor(5s), 0) << "the owner ends when the clipboard is taken from it";
}

TEST_F(LinuxClipboardHungOwner, APasteLeavesTheMainThreadFreeAndBringsNothingAfterTheTimeOut)
{
    testing::ChildProcess owner({HUNG_CLIPBOARD_OWNER});
    runUntil([&] { return owner.output().find('\n') != std::string::npos || !owner.running(); });
    ASSERT_EQ(owner.output().rfind("ready\n", 0), 0u) << owner.output();

    std::optional<std::optional<SharedText>> answer;
    pasteboard->readForPaste(Pasteboard::PasteSource::clipboard,
                             [&](std::optional<SharedText> text) { answer = std::move(text); });
    // Asked by the history's read of the new copy, and by the paste's: the event loop runs meanwhile.
    const auto asks = [&] {
        const std::string output = owner.output();
        std::size_t count = 0;
        for (auto at = output.find("asked\n"); at != std::string::npos; at = output.find("asked\n", at + 1))
            ++count;
        return count;
    };
    runUntil([&] { return asks() >= 2; });
    EXPECT_FALSE(answer) << "the paste was answered before its read could wait for the owner";

    runUntil([&] { return answer.has_value(); });
    EXPECT_EQ(*answer, std::nullopt);
    EXPECT_TRUE(owner.running()) << "the read must end by the time-out, not by the owner going away";
    owner.kill();
    owner.wait();
}

} // namespace
} // namespace brimvale
