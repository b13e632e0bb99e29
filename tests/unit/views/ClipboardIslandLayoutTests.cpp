/*
 * Checks what a clipboard row, its copy pill and the tab header show, and how long the pill says
 * that an entry was copied. The row and header checks call static functions with plain values. The
 * timing checks run ClipboardCopyFeedback on a ManualScheduler, so time passes only when a test
 * advances it. A press that makes an entry show is reported at once, the reset 1.2 seconds later
 * is reported too, and isShowing tells the two apart.
 */
#include "views/ClipboardCopyFeedback.h"
#include "views/ClipboardIslandLayout.h"

#include "support/ManualScheduler.h"
#include "support/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

using ::testing::ElementsAreArray;

// Repeats a piece of several bytes, which std::string's count-and-character constructor cannot do:
// U+1F600 takes four bytes in UTF-8. Zero times gives an empty string.
std::string repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct RowTextCase {
    std::string name;
    std::string entry;
    std::string shown;
    friend void PrintTo(const RowTextCase& c, std::ostream* os) { *os << c.name; }
};

class ClipboardRowText : public ::testing::TestWithParam<RowTextCase> {};

TEST_P(ClipboardRowText, IsTheFirstLineBoundedAndMarkedWhenCut)
{
    const std::string shown = ClipboardRowStyle::displayText(GetParam().entry);
    EXPECT_EQ(shown, GetParam().shown);
    // Valid text must stay valid after the cut. An entry that already holds a stray byte is
    // exempt, because the row keeps that byte as it is.
    EXPECT_TRUE(isValidUtf8(shown) || !isValidUtf8(GetParam().entry));
}

// Comes on top of the bound, so a cut row can hold bound + 1 scalars. It marks left-out lines as
// well as left-out characters.
const std::string ellipsis = "\u2026";
constexpr std::size_t bound = ClipboardRowStyle::displayedScalars;

// The cut falls at a line break or at the bound, whichever comes first. 20'000 pieces of 100 bytes
// stop after 99 letters, which needs a bound of at least 99. With bound - 1 letters before two é,
// one é still fits, although it takes two bytes. The 0xFF literal is split before b because a hex
// escape swallows the hex digits that follow it, and b is one.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipboardRowText,
    ::testing::Values(RowTextCase{"OneShortLineAsItIs", "hello world", "hello world"},
                      RowTextCase{"FurtherLinesAreLeftOut", "first line\nsecond\nthird", "first line" + ellipsis},
                      RowTextCase{"CarriageReturnLineFeed", "first\r\nsecond", "first" + ellipsis},
                      RowTextCase{"LineSeparator", "first\u2028second", "first" + ellipsis},
                      RowTextCase{"TabsStayInTheLine", "a\tb", "a\tb"},
                      RowTextCase{"ExactlyTheBoundIsWhole", std::string(bound, 'x'), std::string(bound, 'x')},
                      RowTextCase{"OneCharacterPastTheBoundIsCut", std::string(bound + 1, 'x'),
                                  std::string(bound, 'x') + ellipsis},
                      RowTextCase{"TwoMegabytesOfLinesGiveOneBoundedLine",
                                  repeated(std::string(99, 'y') + "\n", 20'000), std::string(99, 'y') + ellipsis},
                      RowTextCase{"TwoMegabytesOnOneLineGiveTheBound", std::string(2'000'000, 'z'),
                                  std::string(bound, 'z') + ellipsis},
                      RowTextCase{"WideCharactersAreNeverSplit", repeated("\U0001F600", bound + 10),
                                  repeated("\U0001F600", bound) + ellipsis},
                      RowTextCase{"TwoByteCharacterAtTheBound", std::string(bound - 1, 'x') + "\u00e9\u00e9",
                                  std::string(bound - 1, 'x') + "\u00e9" + ellipsis},
                      RowTextCase{"AByteThatIsNotUtf8CountsAsOne",
                                  "a\xFF"
                                  "b\nc",
                                  "a\xFF"
                                  "b" +
                                      ellipsis}),
    [](const auto& info) { return info.param.name; });

TEST(ClipboardRow, TextTakesWhatThePaddingThePillAndTheSpacerLeave)
{
    // 400 − 2 × 8 padding − 60 pill − 4 spacer − 2 × 8 gaps.
    EXPECT_EQ(ClipboardRowStyle::maxTextWidth(400, 60), 304);
    // 90 − 16 − 60 − 4 − 16 is −6, which is raised to 0.
    EXPECT_EQ(ClipboardRowStyle::maxTextWidth(90, 60), 0) << "a row too narrow leaves no room, not less";
}

TEST(ClipboardRow, CopyPillShowsCopiedBrighterWhileTheFeedbackLasts)
{
    using Pill = ClipboardRowStyle::CopyPill;
    EXPECT_EQ(ClipboardRowStyle::copyPill(false), (Pill{"doc.on.doc", "Copy", 0.14}));
    EXPECT_EQ(ClipboardRowStyle::copyPill(true), (Pill{"checkmark", "Copied", 0.22}));
    // The default opacity equals that of the copy pill at rest, and the clear button's own
    // constant must give the same colour, so the pills match.
    EXPECT_EQ(PillButtonStyle::background(), (Color{1, 1, 1, 0.14}));
    EXPECT_EQ(PillButtonStyle::background(ClipboardIslandLayout::clearBackgroundOpacity), (Color{1, 1, 1, 0.14}));
}

TEST(ClipboardHeader, CountsTheEntriesAndOffersClearOnlyWithSomething)
{
    EXPECT_EQ(TabHeaderStyle::countText(0), "0");
    EXPECT_EQ(TabHeaderStyle::countText(15), "15");
    // One entry is the threshold; with none the count still reads 0 but there is nothing to clear.
    EXPECT_FALSE(ClipboardIslandLayout::showsClearButton(0));
    EXPECT_TRUE(ClipboardIslandLayout::showsClearButton(1));
}

// Presses on one entry at the given seconds; every appearance and disappearance reported, with
// the moment it happened and what isShowing said then.
struct FeedbackCase {
    std::string name;
    // Seconds since the scheduler started, in ascending order: the test steps by the difference to
    // the elapsed time, so a smaller value would ask for a negative step.
    std::vector<double> presses;
    // A press or reset that changes nothing has no pair here.
    std::vector<std::pair<double, bool>> changes;
    friend void PrintTo(const FeedbackCase& c, std::ostream* os) { *os << c.name; }
};

class CopyFeedbackTiming : public ::testing::TestWithParam<FeedbackCase> {};

TEST_P(CopyFeedbackTiming, FollowsEachPressOwnReset)
{
    ManualScheduler scheduler;
    const Uuid entry = Uuid::random();
    std::vector<std::pair<double, bool>> changes;
    // Declared before it is filled because the callback reads it by reference. It is still null
    // while the constructor runs, so reports may come only from later calls.
    std::unique_ptr<ClipboardCopyFeedback> feedback;
    feedback = std::make_unique<ClipboardCopyFeedback>(scheduler.mainQueue(), [&](const Uuid& changed) {
        EXPECT_EQ(changed, entry);
        changes.emplace_back(secondsFromDuration(scheduler.elapsed()), feedback->isShowing(changed));
    });
    for (double at : GetParam().presses) {
        // Turns a press time into a step. For {0, 1.0, 1.5} the steps are 0, 1.0 and 0.5, and the
        // reset due at 1.2 runs within the last step, before the press at 1.5.
        scheduler.advanceBySeconds(at - secondsFromDuration(scheduler.elapsed()));
        feedback->pressed(entry);
    }
    // Longer than the 1.2 seconds of a reset, so the last press's reset has run before the checks
    // below.
    scheduler.advanceBySeconds(10);
    // The loop indexes both lists with the same i, so a different count has to end the test here.
    ASSERT_EQ(changes.size(), GetParam().changes.size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_NEAR(changes[i].first, GetParam().changes[i].first, 1e-9) << i;
        EXPECT_EQ(changes[i].second, GetParam().changes[i].second) << i;
    }
    EXPECT_FALSE(feedback->isShowing(entry));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

// Presses at 0 and 0.5 bring resets at 1.2 and 1.7: the second press finds the entry showing and
// the second reset finds it gone, so neither is reported. Presses at 0, 1.0 and 1.5 bring resets
// at 1.2, 2.2 and 2.7: the one at 2.2 ends what the press at 1.5 began, and the one at 2.7 changes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, CopyFeedbackTiming,
    ::testing::Values(FeedbackCase{"OnePressShowsAtOnceForOnePointTwoSeconds", {0}, {{0, true}, {1.2, false}}},
                      FeedbackCase{"ASecondPressDoesNotLengthenIt", {0, 0.5}, {{0, true}, {1.2, false}}},
                      FeedbackCase{"APressAfterItWentShowsItAgainForItsOwnTime",
                                   {0, 1.5},
                                   {{0, true}, {1.2, false}, {1.5, true}, {2.7, false}}},
                      // Resets are never cancelled: a press's reset also ends a later press's moment.
                      FeedbackCase{"AnEarlierPressesResetEndsALaterPressesMoment",
                                   {0, 1.0, 1.5},
                                   {{0, true}, {1.2, false}, {1.5, true}, {2.2, false}}}),
    [](const auto& info) { return info.param.name; });

TEST(CopyFeedback, EachEntryHasItsOwnAndAForgottenEntryNeverReportsAgain)
{
    ManualScheduler scheduler;
    const Uuid first = Uuid::random();
    const Uuid second = Uuid::random();
    std::vector<Uuid> reported;
    ClipboardCopyFeedback feedback(scheduler.mainQueue(), [&](const Uuid& entry) { reported.push_back(entry); });

    feedback.pressed(first);
    scheduler.advanceBySeconds(0.6);
    feedback.pressed(second);
    EXPECT_TRUE(feedback.isShowing(first));
    EXPECT_TRUE(feedback.isShowing(second));

    // The first entry left the list: its reset is cancelled and nothing more is said of it.
    feedback.forget(first);
    EXPECT_FALSE(feedback.isShowing(first));
    // Reaches 1.3 seconds, past the first entry's reset at 1.2. The second, pressed at 0.6, lasts
    // until 1.8, which the next step reaches.
    scheduler.advanceBySeconds(0.7);
    EXPECT_TRUE(feedback.isShowing(second));
    scheduler.advanceBySeconds(0.5);
    EXPECT_FALSE(feedback.isShowing(second));
    // The first entry stands here once, for its press: forgetting it hides it without a report.
    EXPECT_THAT(reported, ElementsAreArray({first, second, second}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(CopyFeedback, GoingAwayCancelsItsPendingResets)
{
    ManualScheduler scheduler;
    int reports = 0;
    {
        // Ends its life at the closing brace with two resets still queued. They have to leave the
        // queue with it, or they would run on a destroyed object.
        ClipboardCopyFeedback feedback(scheduler.mainQueue(), [&](const Uuid&) { ++reports; });
        feedback.pressed(Uuid::random());
        feedback.pressed(Uuid::random());
    }
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    // Goes past 1.2 seconds, so a reset left behind would show up as a further report.
    scheduler.advanceBySeconds(2);
    EXPECT_EQ(reports, 2);
}

} // namespace
} // namespace brimvale
