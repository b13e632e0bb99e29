#include "notch/HoverInputRegion.h"
#include "notch/NotchHoverMonitor.h"
#include "notch/NotchMetrics.h"
#include "notch/RegionPointerLocation.h"
#include "ScreenFixtures.h"

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

const Rect trigger = NotchMetrics::triggerRect(notchedLaptop());

TEST(HoverInputRegion, IsTheTriggerAreaWhileClosedAndAddsTheIslandWithItsMarginWhileOpen)
{
    EXPECT_EQ(HoverInputRegion::of(trigger, std::nullopt).rects, std::vector<Rect>{Rect(648, 938, 216, 44)});
    EXPECT_EQ(HoverInputRegion::of(trigger, onLaptop::openMediaIsland).rects,
              (std::vector<Rect>{Rect(648, 938, 216, 44), Rect(508, 794, 496, 196)}));
}

// The hover monitor fed from the panel's own events must decide as it would with a global pointer:
// inside the region the panel sees the true point; outside it, the point that stands for "elsewhere"
// must be in neither the trigger area nor the open island's margin, nor where a press still counts
// as one on the island, and on the same screen.
TEST(HoverInputRegion, EveryPointOutsideItGetsTheMonitorsAnswerForThePointStandingInForIt)
{
    const Rect island = onLaptop::openMediaIsland;
    const Rect islandWithMargin = island.insetBy(-NotchHoverMonitor::islandMargin, -NotchHoverMonitor::islandMargin);
    const Rect pressedOnIsland =
        island.insetBy(-NotchHoverMonitor::clickMarginHorizontal, -NotchHoverMonitor::clickMarginVertical);
    const ScreenDescription screen = notchedLaptop();
    for (const std::optional<Rect> open : {std::optional<Rect>(), std::optional<Rect>(island)}) {
        const HoverInputRegion region = HoverInputRegion::of(trigger, open);
        const Rect held = open ? islandWithMargin : Rect::null();
        for (double x = 480; x <= 1040; x += 4) {
            for (double y = 760; y < 982; y += 2) {
                const Point p{x, y};
                const bool seen = region.contains(p);
                EXPECT_EQ(seen, trigger.contains(p) || held.contains(p)) << x << ", " << y;
                if (seen) continue;
                const Point standIn = region.outsideBelow(p);
                EXPECT_FALSE(trigger.contains(standIn) || held.contains(standIn)) << x << ", " << y;
                EXPECT_FALSE(open && pressedOnIsland.contains(standIn)) << x << ", " << y;
                EXPECT_TRUE(screen.frame.containsPointer(standIn)) << x << ", " << y;
            }
        }
    }
}

TEST(HoverInputRegion, TheStandInForElsewhereIsBelowTheLowestEdgeByMoreThanTheClickMargin)
{
    const HoverInputRegion closed = HoverInputRegion::of(trigger, std::nullopt);
    EXPECT_EQ(closed.outsideBelow({700, 970}), (Point{700, 909}));
    const HoverInputRegion open = HoverInputRegion::of(trigger, onLaptop::openMediaIsland);
    EXPECT_EQ(open.outsideBelow({520, 800}), (Point{520, 765}));
    // A region with nothing in it (no screen, so no trigger area) leaves the point as it was.
    EXPECT_EQ(HoverInputRegion::of(Rect::null(), std::nullopt).outsideBelow({1, 2}), (Point{1, 2}));
}

TEST(RegionPointerLocation, SaysWhereThePanelLastSawThePointerUntilItLeavesAndThenElsewhere)
{
    RegionPointerLocation pointer;
    pointer.setRegion(HoverInputRegion::of(trigger, std::nullopt));
    EXPECT_FALSE(trigger.contains(pointer.current())) << "no event yet: elsewhere";
    pointer.moved({700, 970});
    EXPECT_EQ(pointer.current(), (Point{700, 970}));
    pointer.setRegion(HoverInputRegion::of(trigger, onLaptop::openMediaIsland));
    pointer.moved({600, 820});
    EXPECT_EQ(pointer.current(), (Point{600, 820}));
    pointer.left();
    EXPECT_EQ(pointer.current(), (Point{600, 765}));
}

} // namespace
} // namespace brimvale
