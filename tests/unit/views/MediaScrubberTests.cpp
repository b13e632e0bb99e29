/*
 * Checks the media tab's scrubber: time labels, bar geometry, what a screen reader is told, key
 * steps and drags. A MediaScrubber holds a position and a duration in seconds, a drag flag and a
 * fraction of the bar; during a drag the fraction replaces the player's position in what is shown.
 * dragChanged may be called repeatedly, then dragEnded returns the second to seek to and clears
 * the flag. Positions off the track and values that are not finite must still give something that
 * can be drawn.
 */
#include "views/MediaScrubber.h"

#include "views/MediaIslandLayout.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace brimvale {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct TimeCase {
    std::string name;
    double seconds;
    std::string text;

    // Failures name the row rather than dumping its bytes.
    friend void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }
};

class TimeString : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeString, Formats)
{
    EXPECT_EQ(timeString(GetParam().seconds), GetParam().text);
}

// Rounding comes before the split into minutes and seconds, so 59.5 becomes 60 and reads 1:00
// instead of 0:60. 3725 is 62 × 60 + 5, and the minutes run on past 59.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeString,
    ::testing::Values(
        TimeCase{"Zero", 0, "0:00"}, TimeCase{"JustBelowAHalfRoundsDown", 59.4, "0:59"},
        TimeCase{"HalfRoundsAwayFromZero", 59.5, "1:00"}, TimeCase{"FirstHalfSecondShowsOne", 0.5, "0:01"},
        TimeCase{"SecondsArePaddedToTwoDigits", 65, "1:05"}, TimeCase{"MinutesAreNotFoldedIntoHours", 3725, "62:05"},
        TimeCase{"VeryLongTimesKeepCounting", 6000000, "100000:00"}, TimeCase{"NegativeShowsZero", -0.4, "0:00"},
        TimeCase{"NegativeMinutesShowZero", -125, "0:00"}, TimeCase{"InfinityShowsZero", inf, "0:00"},
        TimeCase{"NegativeInfinityShowsZero", -inf, "0:00"}, TimeCase{"NotANumberShowsZero", nan, "0:00"}),
    [](const auto& info) { return info.param.name; });

// The table above runs as Table/TimeString, so this plain test can use the same suite name without
// mixing two fixtures in one suite.
TEST(TimeString, LargestTimesStayWellFormed)
{
    // Far beyond what a 64-bit integer holds, so converting it without a limit could give a
    // negative or garbled number.
    const std::string text = timeString(1e300);
    EXPECT_EQ(text.find('-'), std::string::npos);
    // From the colon to the end there must be three characters, the colon and two digits.
    EXPECT_EQ(text.size() - text.find(':'), 3u) << text;
}

// What the bar draws, on a bar 100 points wide.
struct BarCase {
    std::string name;
    // Position and duration, then for a drag the flag and the fraction; rows without a drag leave
    // the last two at their defaults.
    MediaScrubber scrubber;
    double fill;
    double knobDiameter;
    std::string elapsed;

    // Failures name the row rather than dumping its bytes.
    friend void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }
};

class ScrubberBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(ScrubberBar, FillKnobAndElapsedLabel)
{
    const BarCase& c = GetParam();
    EXPECT_DOUBLE_EQ(c.scrubber.fillWidth(100), c.fill);
    EXPECT_EQ(c.scrubber.knobDiameter(), c.knobDiameter);
    // Half the diameter is taken off so that the knob's centre sits on the end of the fill: 25 −
    // 5.5 = 19.5. A drag to the start gives 0 − 7 = −7, which is left as it is.
    EXPECT_DOUBLE_EQ(c.scrubber.knobOffset(100), c.fill - c.knobDiameter / 2);
    EXPECT_EQ(c.scrubber.elapsedText(), c.elapsed);
}

// The fill is limited to the bar but the label is not limited to the duration: 260 of 200 seconds
// fills 100 points and still reads 4:20. A duration of 0 gives no fill instead of a division by
// zero. In a drag, 0.3 of 200 is 60 seconds, so the label reads 1:00 although the player is at 50.
INSTANTIATE_TEST_SUITE_P(
    Table, ScrubberBar,
    ::testing::Values(BarCase{"PlayingPositionFillsItsShare", {50, 200}, 25, 11, "0:50"},
                      BarCase{"PositionBeyondTheEndFillsTheBar", {260, 200}, 100, 11, "4:20"},
                      BarCase{"NegativePositionFillsNothing", {-5, 200}, 0, 11, "0:00"},
                      BarCase{"UnreadablePositionFillsNothing", {nan, 200}, 0, 11, "0:00"},
                      BarCase{"NoDurationFillsNothing", {30, 0}, 0, 11, "0:30"},
                      BarCase{"DragShowsThePointerNotThePlayer", {50, 200, true, 0.3}, 30, 14, "1:00"},
                      BarCase{"DragAtTheStartPutsTheKnobHalfOutside", {50, 200, true, 0}, 0, 14, "0:00"}),
    [](const auto& info) { return info.param.name; });

// A screen reader sees a slider from 0 to the duration, at the elapsed time the label shows.
TEST(ScrubberForScreenReaders, ValueIsTheShownTimeWithinTheTrack)
{
    const struct {
        MediaScrubber scrubber;
        double value;
        const char* text;
    } cases[] = {
        {{50, 200}, 50, "0:50 of 3:20"},
        {{260, 200}, 200, "4:20 of 3:20"}, // the label says where the player is; the value stays on the bar
        {{-5, 200}, 0, "0:00 of 3:20"},
        {{nan, 200}, 0, "0:00 of 3:20"},
        {{30, 0}, 0, "0:30 of 0:00"},
        {{50, 200, true, 0.3}, 60, "1:00 of 3:20"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.scrubber.accessibleValue(), c.value) << c.text;
        EXPECT_EQ(c.scrubber.accessibleValueText(), c.text);
    }
}

TEST(ScrubberKeys, StepFiveSecondsFromWhatIsShownAndStayOnTheTrack)
{
    // The step is added to the shown position after that is limited to the track, and the sum is
    // limited again: 260 counts as 200 and steps back to 195, 198 + 5 stops at 200, and 3 − 5 at
    // 0. An unreadable position counts as 0. Without a duration the track is a single point, so
    // the target is 0.
    const struct {
        MediaScrubber scrubber;
        int step;
        double target;
    } cases[] = {
        {{50, 200}, +1, 55},
        {{50, 200}, -1, 45},
        {{3, 200}, -1, 0},
        {{198, 200}, +1, 200},
        {{260, 200}, -1, 195},           // from the end of the bar, where the knob is drawn
        {{50, 200, true, 0.5}, +1, 105}, // from the knob under the pointer
        {{nan, 200}, +1, 5},
        {{30, 0}, +1, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.scrubber.keySeekTarget(c.step), c.target)
            << c.scrubber.position << " of " << c.scrubber.duration << ", step " << c.step;
}

TEST(ScrubberBar, BarWithoutWidthDrawsNoFill)
{
    const MediaScrubber scrubber{50, 200};
    EXPECT_EQ(scrubber.fillWidth(0), 0);
    EXPECT_EQ(scrubber.fillWidth(-10), 0);
    // The bar is 12 points narrower than the width given; 8 − 12 would be negative and becomes 0.
    EXPECT_EQ(MediaScrubber::barWidth(212), 200);
    EXPECT_EQ(MediaScrubber::barWidth(8), 0);
}

TEST(ScrubberDrag, ClickInTheMiddleOfA200SecondTrackSeeksTo100)
{
    MediaScrubber scrubber{30, 200};
    // The pointer's x and the bar's width: 50 of 100 is half of 200 seconds, so the label reads
    // 1:40.
    scrubber.dragChanged(50, 100);
    EXPECT_TRUE(scrubber.isDragging);
    EXPECT_EQ(scrubber.elapsedText(), "1:40");
    // The seek target is only returned, not stored as the position. That stays at 30, so the fill
    // goes back to 30 / 200 of the bar, 15 points.
    EXPECT_EQ(scrubber.dragEnded(50, 100), 100);
    EXPECT_FALSE(scrubber.isDragging);
    // Until the next poll the bar shows the player's position again.
    EXPECT_EQ(scrubber.fillWidth(100), 15);
}

TEST(ScrubberDrag, LeavingTheBarClampsToItsEnds)
{
    MediaScrubber scrubber{30, 200};
    scrubber.dragChanged(-40, 100);
    EXPECT_EQ(scrubber.fillWidth(100), 0);
    scrubber.dragChanged(480, 100);
    EXPECT_EQ(scrubber.fillWidth(100), 100);
    EXPECT_EQ(scrubber.dragEnded(480, 100), 200);
    scrubber.dragChanged(10, 100);
    // The release point decides, not the last move: the drag was at 10, but letting go at −1 seeks
    // to 0.
    EXPECT_EQ(scrubber.dragEnded(-1, 100), 0);
}

TEST(ScrubberDrag, FractionOfABarWithoutWidthIsZero)
{
    // These three would otherwise give an infinite, negative or unreadable fraction, which would
    // spread to the fill and the seek target.
    EXPECT_EQ(MediaScrubber::fractionAt(20, 0), 0);
    EXPECT_EQ(MediaScrubber::fractionAt(20, -5), 0);
    EXPECT_EQ(MediaScrubber::fractionAt(nan, 100), 0);
    EXPECT_EQ(MediaScrubber::fractionAt(25, 100), 0.25);
}

TEST(MediaTab, ScrubberOnlyForATrackWithALength)
{
    EXPECT_TRUE(MediaScrubber::isShown(200));
    EXPECT_TRUE(MediaScrubber::isShown(0.1));
    EXPECT_FALSE(MediaScrubber::isShown(0));
    EXPECT_FALSE(MediaScrubber::isShown(-3));
    // Infinity is above zero, so a test for a positive duration alone would let it through.
    EXPECT_FALSE(MediaScrubber::isShown(inf));
    EXPECT_FALSE(MediaScrubber::isShown(nan));
}

TEST(MediaTab, PlayPauseShowsWhatAPressWouldDo)
{
    // The argument says whether something is playing, so true gives the pause symbol.
    EXPECT_EQ(MediaIslandLayout::playPauseIconName(true), "pause.fill");
    EXPECT_EQ(MediaIslandLayout::playPauseIconName(false), "play.fill");
}

} // namespace
} // namespace brimvale
