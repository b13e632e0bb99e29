/*
 * Feeds a fake clipboard to the history service and moves a manual clock forward, where one second
 * stands for one poll. A text travels from the clipboard through a poll into the published list of
 * entries, newest first, and is later removed by the item limit, by its age or by clearing. The
 * tests look at the resulting texts, at how many lists were published on the way, and at the
 * clipboard's own read and write counts, which tell a poll from work done at once. The service
 * must be started before polls have an effect.
 */
#include "FakePasteboard.h"

#include "model/DefaultsStore.h"
#include "services/ClipboardHistoryService.h"
#include "support/ManualScheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::string_literals;

// The fake clipboard, the defaults and the clock belong to the fixture and outlive a service, so a
// test can replace or drop the service and go on using them.
class ClipboardHistory : public ::testing::Test {
protected:
    void SetUp() override { makeService(); }

    // Can be called again in the middle of a test to see how a new service reads the current
    // defaults. The assignment releases the previous service before the new one is started.
    void makeService()
    {
        service = std::make_shared<ClipboardHistoryService>(pasteboard, defaults, scheduler.mainQueue(), scheduler);
        service->start();
    }

    // Another program copies `text` (nothing: an image), then one poll runs.
    void copyAndPoll(std::optional<std::string> text)
    {
        // The copy comes before the clock moves, so the poll at the next tick finds it and records
        // it with that tick's time.
        pasteboard->copy(std::move(text));
        scheduler.advanceBySeconds(1);
    }

    // Copies the texts out of the current list, so the result does not change when the service
    // publishes a new one.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> result;
        for (const auto& entry : service->entries().get())
            result.push_back(entry.text);
        return result;
    }

    // Records the length of every list `entries` publishes from now on.
    std::vector<std::size_t>& watchPublications()
    {
        // Returns a reference to the member, so a test keeps seeing later publications through the
        // variable it stored. The handler records lengths alone, which is enough to tell a grown
        // list from a trimmed one.
        published.clear();
        watch = service->entries().subscribe([this](const auto& list) { published.push_back(list.size()); });
        published.clear(); // the current value delivered at subscription is not a publication
        return published;
    }

    ManualScheduler scheduler;
    InMemoryDefaultsStore defaults;
    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
    std::shared_ptr<ClipboardHistoryService> service;
    // Declared before watch, so the subscription ends before the vector its handler appends to is
    // destroyed.
    std::vector<std::size_t> published;
    Subscription watch;
};

// What a series of copies by other programs, one poll after each, leaves in the history.
struct RecordingCase {
    const char* name;
    std::vector<std::optional<std::string>> copies; // nothing stands for an image
    std::vector<std::string> expected;              // newest first
};

// Makes failure messages name the row instead of dumping its bytes, which matters for rows with
// control characters and invalid UTF-8.
void PrintTo(const RecordingCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClipboardRecording : public ClipboardHistory, public ::testing::WithParamInterface<RecordingCase> {};

TEST_P(ClipboardRecording, KeepsTheExpectedTexts)
{
    for (const auto& copy : GetParam().copies)
        copyAndPoll(copy);
    EXPECT_EQ(texts(), GetParam().expected);
}

// A new text is compared with the front entry after trimming, so "  hello \n" followed by "hello"
// is a repeat, while "hello" after "world" is not. An image adds no entry and leaves the front as
// it was, so the comparison reaches back across it. The s suffix in the last row is needed because
// a std::string built from a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Copies, ClipboardRecording,
    ::testing::Values(
        RecordingCase{"SpacesAndLineBreaksAreTrimmed", {"  hello \n"}, {"hello"}},
        RecordingCase{"UnicodeSpacesAndSeparatorsAreTrimmed", {"\u00a0\u2003hello world\u2028\r\n"}, {"hello world"}},
        RecordingCase{"SameTextAgainRecordsNothing", {"  hello \n", "hello"}, {"hello"}},
        RecordingCase{"OnlyTheFrontEntryStopsARepeat", {"hello", "world", "hello"}, {"hello", "world", "hello"}},
        RecordingCase{"WhiteSpaceOnlyIsIgnored", {" \t\n\u3000"}, {}},
        RecordingCase{"AnImageRecordsNothing", {std::nullopt}, {}},
        RecordingCase{"TextBeforeAnImageAgainIsARepeat", {"hello", std::nullopt, "hello"}, {"hello"}},
        RecordingCase{"TextOlderThanTheFrontAfterAnImageIsNew",
                      {"hello", "world", std::nullopt, "hello"},
                      {"hello", "world", "hello"}},
        // Bytes are kept as given: invalid UTF-8 is not white space and a NUL is an ordinary character.
        RecordingCase{"InvalidUtf8AndNulAreKeptByteForByte", {" \xff\0b\xc3 \n"s}, {"\xff\0b\xc3"s}}),
    [](const auto& info) { return std::string(info.param.name); });

// A text that was on the clipboard before the service existed must stay out of the history, even
// after five polls. The service from SetUp is dropped first, since its own polls would spoil the
// read count.
TEST_F(ClipboardHistory, NothingIsReadBeforeStartOrFromBeforeConstruction)
{
    pasteboard->copy("copied before launch");
    service.reset();
    service = std::make_shared<ClipboardHistoryService>(pasteboard, defaults, scheduler.mainQueue(), scheduler);
    scheduler.advanceBySeconds(5);
    EXPECT_EQ(pasteboard->reads, 0) << "polled without start()";

    service->start();
    scheduler.advanceBySeconds(5);
    EXPECT_THAT(texts(), IsEmpty());
    copyAndPoll("after launch");
    EXPECT_THAT(texts(), ElementsAre("after launch"));
}

// Polling sees the state of the clipboard and not its history, so "first" is gone by the time of
// the tick.
TEST_F(ClipboardHistory, OnlyTheLatestOfSeveralCopiesWithinOneSecondIsRecorded)
{
    pasteboard->copy("first");
    pasteboard->copy("second");
    scheduler.advanceBySeconds(1);
    EXPECT_THAT(texts(), ElementsAre("second"));
}

TEST_F(ClipboardHistory, APollPublishesTheGrownListAndThenTheTrimmedOne)
{
    auto& lengths = watchPublications();
    copyAndPoll("a");
    EXPECT_THAT(lengths, ElementsAre(1, 1)) << "the trim step publishes also when nothing goes";

    service->setMaxItems(2);
    copyAndPoll("b");
    // The copy of "b" filled the list exactly to the limit of 2. Its publications are dropped so
    // that the next copy is seen alone: "c" makes three entries, and trimming then removes "a".
    lengths.clear();
    copyAndPoll("c");
    EXPECT_THAT(lengths, ElementsAre(3, 2));
    EXPECT_THAT(texts(), ElementsAre("c", "b"));
}

// The effective limit is max(maxItems, 1), whether set before the copies or after them.
struct LimitCase {
    const char* name;
    std::int64_t maxItems;
    // Selects which path is tested: the limit applied as texts arrive, or the limit cutting a list
    // that already exists.
    bool setAfterCopies;
    int copies;
    std::vector<std::string> expected;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClipboardLimit : public ClipboardHistory, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ClipboardLimit, KeepsTheNewestEntries)
{
    const auto& param = GetParam();
    if (!param.setAfterCopies) service->setMaxItems(param.maxItems);
    for (int i = 1; i <= param.copies; ++i)
        copyAndPoll("text " + std::to_string(i));
    // An unchanged read count across setMaxItems() shows that the list was cut inside the call and
    // not by a later tick.
    const auto before = pasteboard->reads;
    if (param.setAfterCopies) service->setMaxItems(param.maxItems);
    EXPECT_EQ(pasteboard->reads, before) << "trimming must not wait for or run a poll";
    EXPECT_EQ(texts(), param.expected);
}

// Builds the expected list by counting down from the last copy: newest(3, 10) gives "text 10",
// "text 9", "text 8". count must not exceed total, or the numbers would run down to 0 and below.
std::vector<std::string> newest(int count, int total)
{
    std::vector<std::string> texts;
    for (int i = total; i > total - count; --i)
        texts.push_back("text " + std::to_string(i));
    return texts;
}

// With 15 allowed and 16 copied, just "text 1" goes. Zero and negative limits behave as 1, so the
// latest copy survives whichever way the limit is set. Raising the limit to 50 leaves the ten
// entries as they are.
INSTANTIATE_TEST_SUITE_P(Limits, ClipboardLimit,
                         ::testing::Values(LimitCase{"FifteenDropsTheOldestOfSixteen", 15, false, 16, newest(15, 16)},
                                           LimitCase{"ZeroKeepsTheNewestOnly", 0, false, 4, newest(1, 4)},
                                           LimitCase{"NegativeKeepsTheNewestOnly", -3, false, 4, newest(1, 4)},
                                           LimitCase{"LoweringToThreeTrimsAtOnce", 3, true, 10, newest(3, 10)},
                                           LimitCase{"LoweringToZeroTrimsToOne", 0, true, 10, newest(1, 10)},
                                           LimitCase{"RaisingKeepsEverything", 50, true, 10, newest(10, 10)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two entries fit both 15 and 2, so those calls stay silent. Zero counts as 1 and removes one
// entry, which accounts for the single publication of length 1.
TEST_F(ClipboardHistory, ALimitThatTrimsNothingPublishesNothing)
{
    copyAndPoll("a");
    copyAndPoll("b");
    const auto& lengths = watchPublications();
    service->setMaxItems(15);
    service->setMaxItems(2);
    service->setMaxItems(0);
    EXPECT_THAT(lengths, ElementsAre(1));
}

// The boundary belongs to expiry: at 9 s the entry stays, and at exactly 10 s it goes. The clock
// moves without a new copy, so the idle poll has to do the pruning itself.
TEST_F(ClipboardHistory, AnEntryGoesExactlyAtTheRetentionCutOffWithoutAnyCopy)
{
    service->setRetention(ClipboardRetention::tenSeconds);
    copyAndPoll("hello"); // recorded at the tick, so it is 0 s old now
    const auto& lengths = watchPublications();
    scheduler.advanceBySeconds(9);
    EXPECT_THAT(texts(), ElementsAre("hello")) << "9 s old";
    EXPECT_THAT(lengths, IsEmpty()) << "idle polls with nothing expired publish nothing";
    scheduler.advanceBySeconds(1);
    EXPECT_THAT(texts(), IsEmpty()) << "exactly 10 s old";
    EXPECT_THAT(lengths, ElementsAre(0));
}

TEST_F(ClipboardHistory, RetentionIsReadAtConstructionWithTheSettingsRule)
{
    defaults.setValue("clipboardRetentionSeconds", DefaultsValue(std::int64_t{600}));
    makeService();
    EXPECT_EQ(service->retention().get(), ClipboardRetention::tenMinutes);

    // 601 matches none of the offered durations, so it falls back to one hour and not to the
    // nearest choice. A missing value gives the same result below.
    defaults.setValue("clipboardRetentionSeconds", DefaultsValue(std::int64_t{601}));
    makeService();
    EXPECT_EQ(service->retention().get(), ClipboardRetention::oneHour);

    defaults.removeValue("clipboardRetentionSeconds");
    makeService();
    EXPECT_EQ(service->retention().get(), ClipboardRetention::oneHour);
}

TEST_F(ClipboardHistory, AssigningRetentionWritesItAndPrunesAtOnceEvenWhenUnchanged)
{
    copyAndPoll("a minute old");
    // Together with the one second inside the next copyAndPoll this makes the first entry 60 s old
    // when "fresh" is recorded: well within an hour, but past ten seconds.
    scheduler.advanceBySeconds(59);
    copyAndPoll("fresh");
    const auto writesBefore = defaults.writeCount();
    const auto readsBefore = pasteboard->reads;
    std::vector<ClipboardRetention> seen;
    auto watchRetention = service->retention().subscribe([&](ClipboardRetention r) { seen.push_back(r); });

    service->setRetention(ClipboardRetention::oneHour);
    EXPECT_EQ(defaults.writeCount(), writesBefore + 1) << "an unchanged value is written too";
    EXPECT_THAT(texts(), ElementsAre("fresh", "a minute old"));

    service->setRetention(ClipboardRetention::tenSeconds);
    EXPECT_EQ(defaults.value("clipboardRetentionSeconds"), DefaultsValue(std::int64_t{10}));
    EXPECT_THAT(texts(), ElementsAre("fresh")) << "pruned at once";
    EXPECT_EQ(pasteboard->reads, readsBefore) << "pruning is no poll";
    // The first value is the delivery at subscription, the second the unchanged assignment and the
    // third the real change, so subscribers are told even when the value stays the same.
    EXPECT_THAT(seen,
                ElementsAre(ClipboardRetention::oneHour, ClipboardRetention::oneHour, ClipboardRetention::tenSeconds));
}

TEST_F(ClipboardHistory, CopyBackMovesTheEntryToTheFrontWithAFreshTimeAndIsNotRecorded)
{
    for (const char* text : {"one", "two", "three"})
        copyAndPoll(text);
    scheduler.advanceBySeconds(5);
    // Taken by value, because copying back publishes new lists and a reference into the old one
    // could dangle. Index 2 is the oldest of the three.
    const ClipboardEntry third = service->entries().get()[2];
    ASSERT_EQ(third.text, "one");

    const auto& lengths = watchPublications();
    service->copy(third);
    EXPECT_THAT(pasteboard->writes, ElementsAre("one"));
    EXPECT_THAT(lengths, ElementsAre(2, 3)) << "removed, then put in front";
    const auto& front = service->entries().get().front();
    EXPECT_EQ(front.id, third.id);
    // The time is renewed, so a text that was just used again starts a new retention period
    // instead of expiring by its first copy.
    EXPECT_EQ(front.copiedAt, scheduler.now());
    EXPECT_THAT(texts(), ElementsAre("one", "three", "two"));

    // Three more polls follow the service's own write. If they took it for a copy by another
    // program, further lists would be published.
    scheduler.advanceBySeconds(3);
    EXPECT_THAT(texts(), ElementsAre("one", "three", "two"));
    EXPECT_THAT(lengths, ElementsAre(2, 3));
}

TEST_F(ClipboardHistory, CopyBackOfAnEntryNoLongerInTheHistoryOnlyWritesTheClipboard)
{
    copyAndPoll("old");
    // Kept as a copy, so it can still be handed to copy() after the history has been cleared.
    const ClipboardEntry old = service->entries().get().front();
    copyAndPoll("new");
    service->clear();

    service->copy(old);
    EXPECT_THAT(pasteboard->writes, ElementsAre("old"));
    EXPECT_THAT(texts(), IsEmpty());
    scheduler.advanceBySeconds(3);
    EXPECT_THAT(texts(), IsEmpty()) << "our own write was recorded";

    // An entry equal in text but not in identity or time is not the entry.
    copyAndPoll("again");
    ClipboardEntry lookalike = service->entries().get().front();
    lookalike.copiedAt = lookalike.copiedAt + 1;
    service->copy(lookalike);
    EXPECT_EQ(service->entries().get().front().copiedAt, lookalike.copiedAt - 1);
}

TEST_F(ClipboardHistory, ClearForgetsTheHistoryButNotWhatIsCopiedLater)
{
    copyAndPoll("a");
    copyAndPoll("b");
    // This text is on the clipboard but in no list yet. Clearing has to mark it as seen too, or
    // the next poll would bring it back.
    pasteboard->copy("copied just before clearing, not yet polled");
    service->clear();
    EXPECT_THAT(texts(), IsEmpty());
    scheduler.advanceBySeconds(3);
    EXPECT_THAT(texts(), IsEmpty()) << "the text on the clipboard at clearing came back";
    // The same text as an entry that was cleared, yet it is recorded, because the comparison is
    // with the current front and the list is empty.
    copyAndPoll("b");
    EXPECT_THAT(texts(), ElementsAre("b"));

    const auto& lengths = watchPublications();
    service->clear();
    service->clear();
    EXPECT_THAT(lengths, ElementsAre(0)) << "clearing an empty history publishes nothing";
}

// A copied text of megabytes must not be held again by every list built on the way: the history's
// lists, the island's mirror of them and the copy back all share the one text the clipboard gave.
TEST_F(ClipboardHistory, ARecordedTextIsHeldOnceByEveryListAndTheCopyBack)
{
    // Stands for a second holder of the list that follows the service, so sharing is checked
    // across two published values and not just within one.
    Published<std::vector<ClipboardEntry>> mirror{{}};
    mirror.assignFrom(service->entries());
    copyAndPoll("a text that needs no trimming");
    // Taken straight after the first poll, while the clipboard still holds this text. The two
    // copies that follow make the service build further lists around it.
    const SharedText given = *pasteboard->content;
    copyAndPoll("b");
    copyAndPoll("c");

    const ClipboardEntry first = service->entries().get().back();
    EXPECT_TRUE(first.text.sharesWith(given));
    EXPECT_TRUE(mirror.get().back().text.sharesWith(given));
    service->copy(first);
    // The write back hands over the shared text itself and not a new string with equal content,
    // which comparing characters could not tell apart.
    EXPECT_TRUE(pasteboard->content->sharesWith(given));
    EXPECT_TRUE(mirror.get().front().text.sharesWith(given));
}

TEST_F(ClipboardHistory, ATimerOutlivingItsServiceDoesNothing)
{
    const auto reads = pasteboard->reads;
    std::weak_ptr<ClipboardHistoryService> weak = service;
    service.reset();
    // Shows that the pending timer does not keep the service alive. If it held a strong reference,
    // the service would survive its reset and go on polling.
    ASSERT_TRUE(weak.expired());
    pasteboard->copy("after the service is gone");
    scheduler.advanceBySeconds(3);
    EXPECT_EQ(pasteboard->reads, reads);
}

} // namespace
} // namespace brimvale
