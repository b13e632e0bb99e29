/*
 * Checks which screen rectangle the island's window covers while the island opens, rests and
 * closes. Each row gives the input region, the island as drawn now, the place it is heading for,
 * the open flag and the window's current bounds. The window takes its full size before the island
 * has grown, and gets smaller only once the drawn island has reached its target, so the animation
 * is not cut off.
 */
#include "views/IslandWindowBounds.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace brimvale {
namespace {

// A 1920 × 1080 screen (y upwards) with its 760 × 320 panel at the top centre.
constexpr Rect panel{580, 760, 760, 320};
constexpr Rect trigger{843, 1060, 234, 20};
constexpr Rect closedIsland{855, 1048, 210, 32};
constexpr Rect nowPlayingStrip{800, 1048, 320, 32};
constexpr Rect openIsland{620, 800, 680, 280};
constexpr Rect halfClosed{700, 900, 520, 180};
// The open island with the 64-point margin the pointer is seen crossing on its way out, to the
// sides and below (which holds its shadow too), cut at the panel's top.
constexpr Rect openWithMargin{556, 736, 808, 344};

// Built without an open island, so the trigger area is all it is given.
const HoverInputRegion closedRegion = HoverInputRegion::of(trigger, std::nullopt);
const HoverInputRegion openRegion = HoverInputRegion::of(trigger, openIsland);

struct BoundsCase {
    std::string name;
    HoverInputRegion region;
    // Differs from target while the island is moving and equals it at rest.
    Rect drawn;
    Rect target;
    bool open;
    // The window's bounds before the call, which are kept while the island is still closing.
    Rect current;
    Rect expected;

    friend void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }
};

class IslandWindow : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(IslandWindow, CoversTheInputRegionAndTheIslandAsDrawn)
{
    const BoundsCase& c = GetParam();
    EXPECT_EQ(IslandWindowBounds::of(c.region, c.drawn, c.target, c.open, c.current, panel), c.expected);
}

// Closed at rest is the union of both areas: the trigger gives x from 843 to 1077, the island its
// lower edge at 1048. Open, 620 − 64 = 556 and 800 − 64 = 736 lie beyond the panel's 580 and 760,
// so the panel cuts the margin at the top only.
INSTANTIATE_TEST_SUITE_P(
    Table, IslandWindow,
    ::testing::Values(
        BoundsCase{"ClosedAtRestTakesTheTriggerAreaAndTheIsland", closedRegion, closedIsland, closedIsland, false,
                   Rect::null(), Rect(843, 1048, 234, 32)},
        BoundsCase{"ANowPlayingStripWiderThanTheTriggerAreaIsNotCutOff", closedRegion, nowPlayingStrip,
                   nowPlayingStrip, false, Rect(843, 1048, 234, 32), Rect(800, 1048, 320, 32)},
        BoundsCase{"OpenAtRestTakesTheIslandWithTheMarginItIsLeftThroughBelowTheTopEdge", openRegion, openIsland, openIsland, true,
                   openWithMargin, openWithMargin},
        BoundsCase{"OpeningIsAtOnceAsLargeAsWhereTheIslandEnds", openRegion, closedIsland, openIsland, true,
                   Rect(843, 1048, 234, 32), openWithMargin},
        BoundsCase{"ClosingNeverShrinksUnderTheShrinkingIsland", closedRegion, halfClosed, closedIsland, false,
                   openWithMargin, openWithMargin},
        BoundsCase{"ClosedAgainGoesBackToTheTriggerArea", closedRegion, closedIsland, closedIsland, false,
                   openWithMargin, Rect(843, 1048, 234, 32)},
        BoundsCase{"NothingToShowOrTakeNeedsNoWindow", HoverInputRegion{}, Rect::null(), Rect::null(), false,
                   Rect::null(), Rect::null()}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return info.param.name; });

} // namespace
} // namespace brimvale
