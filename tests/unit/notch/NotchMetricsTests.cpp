/*
 * Checks the size of the closed notch for a screen, the trigger rectangle around it, and the Rect
 * operations for containment, insets, unions and overlaps. display() builds a screen from an
 * inset, two strip widths and a menu-bar height, and the parameterised cases compare the results
 * with worked-out sizes and rectangles. Here y grows upwards, so the top edge of a screen is maxY.
 * Several cases feed in zero, NaN or extreme numbers, for which the size must still stay within
 * its limits.
 */
#include "notch/NotchMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

namespace brimvale {
namespace {

// Marks a measurement that cannot be used. NaN compares false with any number, so a plain range
// check can let it through; the cases below pin the fallback values instead.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A 1512 × 982 display at the origin. With `left`/`right` set it has a camera housing whose
// menu-bar strips are that wide; `menuBar` is the height the visible frame leaves at the top.
ScreenDescription display(double inset, std::optional<double> left, std::optional<double> right, double menuBar = 37,
                          Rect frame = Rect(0, 0, 1512, 982))
{
    ScreenDescription screen;
    screen.frame = frame;
    // The gap at the top is the menu bar: 982 - 37 = 945 by default. A negative menuBar puts the
    // visible frame's top above the screen's, and NaN makes its height NaN.
    screen.visibleFrame = Rect(frame.minX(), frame.minY(), frame.width(), frame.height() - menuBar);
    screen.safeAreaTopInset = inset;
    // The strips fill the top corners at a fixed height of 37, whatever menuBar is, so a case can
    // vary the bar without moving them.
    if (left) screen.auxiliaryTopLeftArea = Rect(frame.minX(), frame.maxY() - 37, *left, 37);
    if (right) screen.auxiliaryTopRightArea = Rect(frame.maxX() - *right, frame.maxY() - 37, *right, 37);
    return screen;
}

// Strips that leave a measured notch of `width` on the 1512-point display.
ScreenDescription notchOfWidth(double width)
{
    // Reverses the measurement, which is the gap between the strips plus 4. Strips of 662 leave
    // 1512 - 1324 = 188, which measures as 192.
    const double strip = (1512 + 4 - width) / 2;
    return display(32, strip, strip);
}

struct NotchCase {
    const char* name;
    std::optional<ScreenDescription> screen;
    Size expected;
    friend void PrintTo(const NotchCase& c, std::ostream* out) { *out << c.name; }
};

class ClosedNotchSize : public ::testing::TestWithParam<NotchCase> {};

TEST_P(ClosedNotchSize, FollowsTheHousingOrTheMenuBar)
{
    const auto& c = GetParam();
    // A null pointer means there is no screen and selects the fixed 210 by 34 size.
    EXPECT_EQ(NotchMetrics::closedNotchSize(c.screen ? &*c.screen : nullptr), c.expected);
}

// Width and height are settled separately. A measured width is held to 170..260, so 150 becomes
// 170, but 120 counts as implausible and gives 210, as does a missing or unreadable strip. A
// usable inset gives a height within 28..42; with an inset of 0 or NaN the menu bar gives one
// within 30..36. Halves round away from zero, so 32.5 becomes 33.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedNotchSize,
    ::testing::Values(
        NotchCase{"NoScreenGivesTheFallback", std::nullopt, {210, 34}},
        NotchCase{"NotchedDisplayMeasuresBetweenTheStrips", display(32, 662, 662), {192, 32}},
        NotchCase{"FractionalInsetRoundsToNearest", display(32.6, 662, 662), {192, 33}},
        NotchCase{"InsetHalfRoundsAwayFromZero", display(32.5, 662, 662), {192, 33}},
        NotchCase{"DeepInsetIsCappedAt42", display(50, 662, 662), {192, 42}},
        NotchCase{"ShallowInsetIsRaisedTo28", display(20, 662, 662), {192, 28}},
        NotchCase{"InsetTakesPrecedenceOverMenuBar", display(30, 662, 662, 24), {192, 30}},
        NotchCase{"WideMeasurementIsCappedAt260", notchOfWidth(300), {260, 32}},
        NotchCase{"NarrowMeasurementIsRaisedTo170", notchOfWidth(150), {170, 32}},
        NotchCase{"ImplausibleMeasurementFallsBackTo210", notchOfWidth(110), {210, 32}},
        NotchCase{"MeasurementOfExactly120IsImplausible", notchOfWidth(120), {210, 32}},
        NotchCase{"MeasuredHalfWidthRoundsAwayFromZero", notchOfWidth(192.5), {193, 32}},
        NotchCase{"OneStripAloneIsIgnored", display(32, 662, std::nullopt), {210, 32}},
        NotchCase{"UnmeasurableStripIsIgnored", display(32, nan, 662), {210, 32}},
        NotchCase{"PlainDisplayFollowsItsMenuBar", display(0, std::nullopt, std::nullopt, 33), {210, 33}},
        NotchCase{"MenuBarHalfRoundsAwayFromZero", display(0, std::nullopt, std::nullopt, 33.5), {210, 34}},
        NotchCase{"TallMenuBarIsCappedAt36", display(0, std::nullopt, std::nullopt, 40), {210, 36}},
        NotchCase{"StandardMenuBarIsRaisedTo30", display(0, std::nullopt, std::nullopt, 24), {210, 30}},
        NotchCase{"HiddenMenuBarGives30", display(0, std::nullopt, std::nullopt, 0), {210, 30}},
        NotchCase{"VisibleFrameAboveTheTopGives30", display(0, std::nullopt, std::nullopt, -5), {210, 30}},
        NotchCase{"UnreadableMenuBarGives30", display(0, std::nullopt, std::nullopt, nan), {210, 30}},
        NotchCase{"UnreadableInsetFallsBackToMenuBar", display(nan, std::nullopt, std::nullopt, 33), {210, 33}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TriggerCase {
    const char* name;
    ScreenDescription screen;
    double padding;
    Rect expected;
    friend void PrintTo(const TriggerCase& c, std::ostream* out) { *out << c.name; }
};

class TriggerRect : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerRect, WidensTheNotchAndHangsFromTheTopEdge)
{
    const auto& c = GetParam();
    EXPECT_EQ(NotchMetrics::triggerRect(c.screen, c.padding), c.expected);
}

// Padding counts twice in the width and once in the height, as nothing is added above the top
// edge: 192 + 24 = 216 by 32 + 12 = 44. On the display left of the origin the middle is -864 and
// the width 210 + 24 = 234, so x is -864 - 117 = -981. Its 24-point bar is raised to 30, so y is
// 1117 - 42 = 1075.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerRect,
    ::testing::Values(
        TriggerCase{"DefaultPaddingAroundA192By32Notch", display(32, 662, 662), 12, Rect(648, 938, 216, 44)},
        TriggerCase{"ZeroPaddingIsTheNotchItself", display(32, 662, 662), 0, Rect(660, 950, 192, 32)},
        TriggerCase{"OddPaddingIsNotRounded", display(32, 662, 662), 12.5, Rect(647.5, 937.5, 217, 44.5)},
        TriggerCase{"DisplayLeftOfThePrimary", display(0, std::nullopt, std::nullopt, 24, Rect(-1728, 0, 1728, 1117)),
                    12, Rect(-981, 1075, 234, 42)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotchMetrics, DefaultPaddingIs12AndPanelIs760By320)
{
    const auto screen = display(32, 662, 662);
    EXPECT_EQ(NotchMetrics::triggerRect(screen), NotchMetrics::triggerRect(screen, 12));
    EXPECT_EQ(NotchMetrics::maxPanelSize, (Size{760, 320}));
}

// Both tests take in the left edge and leave out the right one; they differ in y. contains covers
// 20 <= y < 60 and containsPointer 20 < y <= 60, so a pointer on the edge shared by two stacked
// screens belongs to just one of them.
TEST(Geometry, PointTestIncludesMinimumEdgesOnlyAndPointerTestIncludesTheTopEdge)
{
    const Rect r(10, 20, 30, 40); // x 10..40, y 20..60
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_FALSE(r.contains({40, 30}));
    EXPECT_FALSE(r.contains({20, 60}));
    EXPECT_FALSE(r.containsPointer({20, 20})) << "the bottom edge belongs to the screen below";
    EXPECT_TRUE(r.containsPointer({20, 60})) << "a pointer on the top row is on this screen";
    EXPECT_TRUE(r.containsPointer({10, 59.5}));
    EXPECT_FALSE(r.containsPointer({40, 30}));
    // Covers the same x 10..40 and y 20..60 as r, written from the opposite corner.
    EXPECT_TRUE(Rect(40, 60, -30, -40).contains({10, 20})) << "negative sizes read as standardised";
}

TEST(Geometry, InsetGrowsWithNegativeAmountsAndLeavesNullWhenNothingIsLeft)
{
    const Rect island(100, 200, 480, 180);
    // The origin moves out by the amounts and the size grows by twice as much: 480 + 72 = 552 and
    // 180 + 56 = 236.
    EXPECT_EQ(island.insetBy(-36, -28), Rect(64, 172, 552, 236));
    // 240 from both sides uses up the width of 480 exactly. A width of 0 is still a rectangle with
    // a position; 241 would leave -2, which gives null.
    EXPECT_EQ(island.insetBy(240, 0), Rect(340, 200, 0, 180));
    const Rect gone = island.insetBy(241, 0);
    EXPECT_TRUE(gone.isNull());
    EXPECT_FALSE(gone.contains({340, 250}));
    EXPECT_FALSE(gone.intersects(island));
    // A NaN size also ends as null, so it is not carried into later geometry.
    EXPECT_TRUE(Rect(0, 0, nan, 10).insetBy(1, 1).isNull());
}

TEST(Geometry, UnionAndIntersection)
{
    const Rect a(0, 0, 10, 10);
    const Rect b(5, 5, 10, 10);
    EXPECT_EQ(a.unionWith(b), Rect(0, 0, 15, 15));
    EXPECT_EQ(a.unionWith(Rect::null()), a);
    // b starts at 5, 5, so a null treated as an empty rectangle at the origin would show here by
    // stretching the result to 0, 0.
    EXPECT_EQ(Rect::null().unionWith(b), b);
    EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
    EXPECT_TRUE(a.intersects(b));
    EXPECT_FALSE(a.intersects(Rect(10, 0, 5, 5))) << "touching edges do not overlap";
    EXPECT_EQ(a.midX(), 5);
    EXPECT_EQ(b.maxY(), 15);
}

} // namespace
} // namespace brimvale
