/*
 * Checks where the overlay panel lands: centred across the chosen screen and flush with its top
 * edge, with y growing upwards. The parameterised cases call the static placement function
 * directly, while the fixture drives a whole service over a fake pointer, fake screens and a
 * manual queue. Work that the service defers runs only when a test calls runReady, so each test
 * decides what changes in between.
 */
#include "app/ScreenPositioningService.h"
#include "support/ManualScheduler.h"
#include "fakes/FakePointerLocation.h"
#include "fakes/FakeScreenList.h"
#include "ScreenFixtures.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

struct PlacementCase {
    const char* name;
    Rect screen;
    Rect expected;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// For the laptop, x is (1512 - 760) / 2 = 376 and y is 982 - 320 = 662. HalfPointLeft gives -1762
// + 500.5 = -1261.5 and 1000.5 - 320 = 680.5, which round to -1262 and 681.
TEST_P(Placement, PanelSitsAtTheTopCentreInWholePoints)
{
    ScreenDescription screen;
    screen.frame = GetParam().screen;
    EXPECT_EQ(ScreenPositioningService::topCentreFrame(screen, {760, 320}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Placement,
    ::testing::Values(PlacementCase{"LaptopAtTheOrigin", Rect(0, 0, 1512, 982), Rect(376, 662, 760, 320)},
                      PlacementCase{"DisplayLeftOfTheMainOne", Rect(-1728, 0, 1728, 1117), Rect(-1244, 797, 760, 320)},
                      // 0.5 is rounded away from zero on either side of the origin.
                      PlacementCase{"HalfPointRight", Rect(1, 0, 1761, 1000), Rect(502, 680, 760, 320)},
                      PlacementCase{"HalfPointLeft", Rect(-1762, 0, 1761, 1000.5), Rect(-1262, 681, 760, 320)}),
    [](const auto& info) { return std::string(info.param.name); });

class PositioningTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    FakePointerLocation pointer;
    FakeScreenList screens;
    std::shared_ptr<OverlayPanel> panel = std::make_shared<NullOverlayPanel>();
    std::shared_ptr<ScreenPositioningService> service =
        ScreenPositioningService::create(panel, pointer, screens, scheduler.mainQueue());
};

TEST_F(PositioningTest, FollowsThePointerToItsScreenElseTheMainElseTheFirst)
{
    ScreenDescription external;
    external.id = 2;
    external.frame = Rect(1512, 0, 2560, 1440);
    screens.list = {notchedLaptop(1), external};

    pointer.at = {2000, 700};
    service->reposition({760, 320});
    // 1512 + (2560 - 760) / 2 = 2412, and 1440 - 320 = 1120.
    EXPECT_EQ(panel->frame(), Rect(2412, 1120, 760, 320));

    pointer.at = {-500, -500}; // on no screen: the main one
    screens.mainIndex = 1;
    service->reposition({760, 320});
    EXPECT_EQ(panel->frame(), Rect(2412, 1120, 760, 320));
    screens.mainIndex.reset(); // no main screen: the first listed
    service->reposition({760, 320});
    EXPECT_EQ(panel->frame(), Rect(376, 662, 760, 320));
}

TEST_F(PositioningTest, DisplayChangeRecentresOnALaterTurnKeepingTheSize)
{
    screens.list = {notchedLaptop(1)};
    pointer.at = {700, 900};
    panel->setFrame(Rect(0, 0, 720, 310));
    service->displaysChanged();
    EXPECT_EQ(panel->frame(), Rect(0, 0, 720, 310)) << "the platform finishes its own handling first";
    // Changed between the notice and the queued turn, so x = (1920 - 720) / 2 = 600 shows that the
    // screen is read when the task runs, not when it was queued.
    screens.list[0].frame = Rect(0, 0, 1920, 1080); // a new resolution of the same screen
    scheduler.runReady();
    EXPECT_EQ(panel->frame(), Rect(600, 770, 720, 310));
}

TEST_F(PositioningTest, NothingHappensWithoutAScreenOrOnceThePanelIsGone)
{
    service->reposition({760, 320});
    EXPECT_EQ(panel->frame(), OverlayPanel::initialFrame);

    screens.list = {notchedLaptop(1)};
    service->displaysChanged();
    // Released while the recentring is still queued, so the deferred task meets the missing panel
    // first and the direct call below meets it second.
    panel.reset();
    scheduler.runReady();
    service->reposition({760, 320}); // must not touch a released panel (the sanitizers watch)
}

} // namespace
} // namespace brimvale
