/*
 * Drives a NotchHoverMonitor in virtual time and checks when it opens and closes the island and
 * which screen it reports. The fixture supplies a fake pointer, screen list and press monitors,
 * and records the hover and screen callbacks in vectors that are compared as whole sequences, so a
 * repeated or missing call shows up. A test moves the pointer, then lets samples run or fires a
 * press and drains the queue. The hover callback also swaps the island rectangle that the monitor
 * reads back, so a larger area holds the pointer after opening. Two local sample sources let a
 * test trigger samples by hand or count countdown changes.
 */
#include "notch/NotchHoverMonitor.h"
#include "notch/TimerHoverSampleSource.h"
#include "support/ManualScheduler.h"
#include "ScreenFixtures.h"
#include "fakes/FakeMouseDownMonitor.h"
#include "fakes/FakePointerLocation.h"
#include "fakes/FakeScreenList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

namespace brimvale {
namespace {

using namespace onLaptop;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One 60 Hz interval, about 16.7 ms. The delay tests depend on it: 0.16 s lies between 9 intervals
// (0.15 s) and 10 (0.1667 s).
constexpr double sample = 1.0 / 60;

// Samples only when the test says so, and remembers what it was told about the countdown.
class ManualSource final : public HoverSampleSource {
public:
    // Points at sample_ while a subscription is live and is null otherwise, so a test can tell
    // from it whether the monitor is subscribed.
    std::function<void()>* active = nullptr;
    // One entry per notification, in order: a time when a countdown begins, nullopt when it is
    // withdrawn or has run out.
    std::vector<std::optional<Timestamp>> countdowns;

    Subscription start(std::function<void()> sampleNow) override
    {
        sample_ = std::move(sampleNow);
        active = &sample_;
        // Ending the subscription clears active but leaves sample_ in place. The lambda holds a
        // bare this, so the source has to outlive the subscription it hands out.
        return Subscription([this] { active = nullptr; });
    }
    void collapseCountdownChanged(std::optional<Timestamp> dueAt) override { countdowns.push_back(dueAt); }
    void sampleNow()
    {
        // Does nothing without a live subscription, which lets a test call it before start().
        if (active) (*active)();
    }

private:
    std::function<void()> sample_;
};

// The 60 Hz timer, with a record of the countdown changes it is told about.
class RecordingTimerSource final : public HoverSampleSource {
public:
    RecordingTimerSource(Executor& queue, int& countdownCalls)
        : timer_(queue)
        , countdownCalls_(countdownCalls)
    {
    }
    Subscription start(std::function<void()> sampleNow) override { return timer_.start(std::move(sampleNow)); }
    // Counted here and not passed on, so timer_ hears nothing of countdowns.
    void collapseCountdownChanged(std::optional<Timestamp>) override { ++countdownCalls_; }

private:
    TimerHoverSampleSource timer_;
    // Refers to the test's own counter, because the source itself is handed to the monitor through
    // a unique_ptr.
    int& countdownCalls_;
};

// The trigger area of the laptop's 192 × 32 notch is x 648..864, y 938..982 with padding 12.
ScreenDescription laptop()
{
    return notchedLaptop(1);
}

// The frame runs x 1512..4072, so its middle is 1512 + 2560 / 2 = 2792. No inset or strips are
// set, which leaves the menu bar to give the notch height: 1440 - 1416 = 24, raised to 30.
ScreenDescription monitorRightOfLaptop()
{
    // 2560 × 1440 without a notch and a 24-point menu bar: a 210 × 30 notch centred at x 2792.
    ScreenDescription screen;
    screen.id = 2;
    screen.frame = Rect(1512, 0, 2560, 1440);
    screen.visibleFrame = Rect(1512, 0, 2560, 1416);
    return screen;
}

// Tests change pointer, screens and island between samples, and the monitor has to pick up the new
// values on its next one.
class NotchHoverMonitorTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    FakePointerLocation pointer;
    FakeScreenList screens;
    FakeMouseDownMonitor globalPresses;
    FakeMouseDownMonitor localPresses;
    Rect island = closedIsland;
    std::vector<bool> hoverChanges;
    std::vector<std::uint64_t> screenChanges;
    // Declared last so that the fixture lets go of it first: the monitor works on the scheduler
    // and fakes above, and its callbacks capture this fixture.
    std::shared_ptr<NotchHoverMonitor> monitor;

    NotchHoverMonitorTest()
    {
        screens.list = {laptop()};
        screens.mainIndex = 0;
    }

    // A null source leaves the monitor on its default, which the tests expect to sample at 60 Hz.
    // Sampling waits for start(), so a test can arrange its state in between.
    void make(std::unique_ptr<HoverSampleSource> source = nullptr)
    {
        monitor = NotchHoverMonitor::create(
            {pointer, screens, globalPresses, localPresses, scheduler.mainQueue(), scheduler, std::move(source)},
            [this] { return island; },
            [this](bool hovering) {
                hoverChanges.push_back(hovering);
                // Stands in for the view model: the island opens on the media tab and closes again.
                island = hovering ? openMediaIsland : closedIsland;
            },
            [this](const ScreenDescription* screen) { screenChanges.push_back(screen ? screen->id : 0); });
    }

    void makeAndStart()
    {
        make();
        monitor->start();
    }

    // Moves virtual time on by exactly `count` timer intervals, so exactly `count` samples run.
    void samples(int count) { scheduler.advanceBy(durationFromSeconds(sample) * count); }

    // Leaves the monitor hovering with the island open. It needs a started monitor and an empty
    // hover record, so it fits once per test. A failed ASSERT returns from this helper, not from
    // the calling test.
    void openByPointer()
    {
        pointer.at = atNotch;
        samples(1);
        ASSERT_THAT(hoverChanges, ElementsAre(true));
    }
};

struct TriggerPointCase {
    const char* name;
    Point location;
    bool opens;
    // googletest finds this through argument-dependent lookup and prints the case name instead of
    // the raw bytes of the struct.
    friend void PrintTo(const TriggerPointCase& c, std::ostream* out) { *out << c.name; }
};

class TriggerArea : public NotchHoverMonitorTest, public ::testing::WithParamInterface<TriggerPointCase> {};

TEST_P(TriggerArea, OpensOnTheFirstSampleInsideOnly)
{
    makeAndStart();
    pointer.at = GetParam().location;
    // One sample has to decide, because entering has no delay, unlike leaving.
    samples(1);
    EXPECT_EQ(hoverChanges, GetParam().opens ? std::vector<bool>{true} : std::vector<bool>{});
}

// Low edges belong to the area and high edges do not: 648 opens and 647.9 does not, 863.9 opens
// and 864 does not. The lower edge 938 is the bottom of the notch, 950, less the padding of 12.
// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(DefaultPadding, TriggerArea,
                         ::testing::Values(TriggerPointCase{"OnTheNotch", atNotch, true},
                                           TriggerPointCase{"TwelveLeftOfTheNotch", {648, 970}, true},
                                           TriggerPointCase{"MoreThanTwelveLeft", {647.9, 970}, false},
                                           TriggerPointCase{"JustInsideTwelveRight", {863.9, 970}, true},
                                           TriggerPointCase{"TwelveRightIsTheOpenEdge", {864, 970}, false},
                                           TriggerPointCase{"TwelveBelowTheNotch", {756, 938}, true},
                                           TriggerPointCase{"ThirteenBelowTheNotch", {756, 937}, false},
                                           TriggerPointCase{"PixelCentreOfTheTopRow", {756, 981.5}, true},
                                           TriggerPointCase{"FarAway", farAway, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotchHoverMonitorTest, ClosesOnTheFirstSampleAtOrAfterTheDelayOnce)
{
    makeAndStart();
    openByPointer();
    pointer.at = farAway;
    // The countdown starts at the sample that first sees the pointer outside, so the due time is
    // the default 0.16 s from now.
    samples(1);
    ASSERT_TRUE(monitor->pendingCollapseAt());
    EXPECT_NEAR(*monitor->pendingCollapseAt() - scheduler.now(), 0.16, 1e-6);

    samples(9); // 0.15 s after the countdown began
    EXPECT_THAT(hoverChanges, ElementsAre(true));
    samples(1); // 0.1667 s: the first sample at or after 0.16 s
    EXPECT_THAT(hoverChanges, ElementsAre(true, false));
    EXPECT_FALSE(monitor->pendingCollapseAt());
    // Another second outside must not report a second closing.
    samples(60);
    EXPECT_THAT(hoverChanges, ElementsAre(true, false));
}

// The pointer spends about half a second inside before it leaves again. Had the first countdown
// survived the return, it would be overdue by then and the island would close on the first sample
// outside.
TEST_F(NotchHoverMonitorTest, ReturningWithinTheDelayKeepsItOpenAndTheNextExitCountsAfresh)
{
    makeAndStart();
    openByPointer();
    pointer.at = farAway;
    samples(6);              // 0.1 s into the countdown
    pointer.at = {756, 850}; // into the open island
    samples(1);
    EXPECT_FALSE(monitor->pendingCollapseAt());
    samples(30);
    pointer.at = farAway;
    samples(10); // the countdown begins, then 0.15 s pass
    EXPECT_THAT(hoverChanges, ElementsAre(true)) << "the first countdown must not carry over";
    samples(1);
    EXPECT_THAT(hoverChanges, ElementsAre(true, false));
}

// With its margin the open island holds the pointer over x 508..1004 and y 794..990, low edges
// included and high edges not. The points sit on or 0.1 beyond those limits.
TEST_F(NotchHoverMonitorTest, OpenIslandHoldsThePointerWithinAnEightPointMargin)
{
    makeAndStart();
    openByPointer();
    for (const Point inside : {Point{756, 850}, Point{508, 850}, Point{756, 794}, Point{1003.9, 850}}) {
        pointer.at = inside;
        samples(1);
        EXPECT_FALSE(monitor->pendingCollapseAt()) << inside.x << ", " << inside.y;
    }
    for (const Point outside : {Point{507.9, 850}, Point{756, 793.9}, Point{1004, 850}}) {
        // Going back inside withdraws the countdown of the previous point. The check below
        // therefore sees one started by this point, and none lasts long enough to close the
        // island.
        pointer.at = {756, 850};
        samples(1);
        pointer.at = outside;
        samples(1);
        EXPECT_TRUE(monitor->pendingCollapseAt()) << outside.x << ", " << outside.y;
    }
    EXPECT_THAT(hoverChanges, ElementsAre(true));
}

class CollapseDelay : public NotchHoverMonitorTest, public ::testing::WithParamInterface<double> {};

// NaN, the infinities and negative numbers count as a delay of zero and leave no countdown
// pending. Taken literally, positive infinity would hold the island open for good, and a NaN due
// time would compare false with any clock value.
TEST_P(CollapseDelay, ZeroOrUnusableClosesOnTheFirstSampleOutside)
{
    makeAndStart();
    const double delay = GetParam();
    monitor->setCollapseDelayProvider([delay] { return delay; });
    openByPointer();
    pointer.at = farAway;
    samples(1);
    EXPECT_THAT(hoverChanges, ElementsAre(true, false));
    EXPECT_FALSE(monitor->pendingCollapseAt());
}

INSTANTIATE_TEST_SUITE_P(Values, CollapseDelay,
                         ::testing::Values(0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity()));

TEST_F(NotchHoverMonitorTest, ProvidersAreReadAfreshOnEverySample)
{
    makeAndStart();
    // Captured by reference, so the test changes what the provider returns without installing a
    // new one. With padding 0 the trigger area begins at x 660 and misses 650; with 12 it begins
    // at 648 and takes it in.
    double padding = 0;
    monitor->setTriggerPaddingProvider([&] { return padding; });
    pointer.at = {650, 970}; // 10 points left of the notch
    samples(3);
    EXPECT_THAT(hoverChanges, IsEmpty());
    padding = 12;
    samples(1);
    EXPECT_THAT(hoverChanges, ElementsAre(true));

    double delay = 5;
    monitor->setCollapseDelayProvider([&] { return delay; });
    pointer.at = farAway;
    samples(1); // the countdown takes the delay when it begins
    // A delay of 0 does not shorten the countdown already running: its due time was fixed 5 s
    // ahead, and the samples below cover only about 1 s.
    delay = 0;
    samples(60);
    EXPECT_THAT(hoverChanges, ElementsAre(true));
    monitor->setCollapseDelayProvider(nullptr); // back to the default, not an empty call
    samples(1);
    EXPECT_THAT(hoverChanges, ElementsAre(true));
}

// A press is judged against a wider area than hovering. The island covers x 516..996 from y 802
// up; 36 more at the sides and 28 below give x 480..1032 from y 774.
TEST_F(NotchHoverMonitorTest, PressOutsideTheIslandMarginClosesAtOnceAndNearItDoesNot)
{
    makeAndStart();
    monitor->setCollapseDelayProvider([] { return 10.0; }); // keep the countdown out of the way
    openByPointer();

    // 36 points beside and 28 points below the open island still count as the island.
    for (const Point near : {Point{480, 850}, Point{756, 774}, Point{1031.9, 850}}) {
        // No virtual time passes in this loop, so no sample runs. 480 lies outside the hover
        // margin, yet no countdown starts and the press alone is tested.
        pointer.at = near;
        globalPresses.press();
        localPresses.press();
        scheduler.runReady();
    }
    EXPECT_THAT(hoverChanges, ElementsAre(true));

    // Just outside the press margin, and outside the hover margin too, so the sample starts the 10
    // s countdown that the press must leave as it is.
    pointer.at = {479.9, 850};
    samples(1);
    const auto countdown = monitor->pendingCollapseAt();
    ASSERT_TRUE(countdown);
    globalPresses.press();
    EXPECT_THAT(hoverChanges, ElementsAre(true)) << "the decision runs as a main-queue task";
    scheduler.runReady();
    EXPECT_THAT(hoverChanges, ElementsAre(true, false));
    EXPECT_EQ(monitor->pendingCollapseAt(), countdown) << "a press leaves the countdown alone";

    pointer.at = farAway;
    localPresses.press();
    scheduler.runReady();
    // 11 s of samples go past the due time of the countdown that the press left standing. It must
    // not report another closing.
    samples(60 * 11);
    EXPECT_THAT(hoverChanges, ElementsAre(true, false)) << "nothing more once not hovering";
}

TEST_F(NotchHoverMonitorTest, LocalPressClosesLikeAGlobalOne)
{
    makeAndStart();
    monitor->setCollapseDelayProvider([] { return 10.0; });
    openByPointer();
    pointer.at = farAway;
    // No sample runs after the pointer moves, so the closing can come only from this press.
    localPresses.press();
    scheduler.runReady();
    EXPECT_THAT(hoverChanges, ElementsAre(true, false));
}

TEST_F(NotchHoverMonitorTest, ReportsTheScreenOnceOnTheFirstSampleAndOncePerChange)
{
    screens.list = {laptop(), monitorRightOfLaptop()};
    makeAndStart();
    samples(30);
    EXPECT_THAT(screenChanges, ElementsAre(1));

    pointer.at = {2000, 500};
    samples(30);
    EXPECT_THAT(screenChanges, ElementsAre(1, 2));

    // The trigger area there is 210 + 24 wide around 2792 and 30 + 12 high: x 2675..2909, y
    // 1398..1440.
    pointer.at = {2792, 1439.5}; // that display's notch area
    samples(1);
    EXPECT_THAT(hoverChanges, ElementsAre(true));

    pointer.at = {1000, 981.5}; // top row of the laptop
    samples(30);
    EXPECT_THAT(screenChanges, ElementsAre(1, 2, 1));

    screens.mainIndex = 1;
    pointer.at = {1000, -50}; // below every screen: the main one
    samples(30);
    screens.mainIndex.reset(); // no main screen: the first listed
    samples(30);
    EXPECT_THAT(screenChanges, ElementsAre(1, 2, 1, 2, 1));
}

// The pointer rests where the laptop's notch would be, so an opening here would have to come from
// a screen that is not in the list.
TEST_F(NotchHoverMonitorTest, NoScreensMeansNoDecisions)
{
    screens.list.clear();
    screens.mainIndex.reset();
    makeAndStart();
    pointer.at = atNotch;
    samples(60);
    EXPECT_THAT(screenChanges, IsEmpty());
    EXPECT_THAT(hoverChanges, IsEmpty());
}

TEST_F(NotchHoverMonitorTest, IdleSamplesCallNothing)
{
    int countdownCalls = 0;
    make(std::make_unique<RecordingTimerSource>(scheduler.mainQueue(), countdownCalls));
    monitor->start();
    samples(1);
    openByPointer();
    pointer.at = {756, 850};
    samples(1);
    // Taken after the opening and the first screen report, so the comparisons below start from a
    // settled state.
    const auto changes = hoverChanges;
    const auto screensSeen = screenChanges;
    const int countdownsBefore = countdownCalls;

    samples(120); // hovering inside the island
    pointer.at = farAway;
    // 100 s is far more than the 2 s sampled below, so the countdown cannot fall due and its start
    // is the one change to be counted.
    monitor->setCollapseDelayProvider([] { return 100.0; });
    samples(1);
    const int afterCountdownBegan = countdownCalls;
    samples(120); // counting down

    EXPECT_EQ(hoverChanges, changes);
    EXPECT_EQ(screenChanges, screensSeen);
    EXPECT_EQ(afterCountdownBegan, countdownsBefore + 1);
    EXPECT_EQ(countdownCalls, afterCountdownBegan);
}

TEST_F(NotchHoverMonitorTest, StartAndStop)
{
    make();
    pointer.at = atNotch;
    samples(60);
    EXPECT_THAT(hoverChanges, IsEmpty()) << "nothing samples before start";
    EXPECT_EQ(globalPresses.installed() + localPresses.installed(), 0u);

    monitor->start();
    monitor->start(); // a restart replaces the timer and the press monitors
    EXPECT_TRUE(monitor->isStarted());
    EXPECT_EQ(globalPresses.installed(), 1u);
    EXPECT_EQ(localPresses.installed(), 1u);
    // Reset after the double start: a first timer left running would give 240 reads instead of
    // 120.
    pointer.reads = 0;
    samples(60);
    EXPECT_EQ(pointer.reads, 2 * 60) << "one timer, two pointer reads per sample";
    EXPECT_THAT(hoverChanges, ElementsAre(true));

    monitor->stop();
    EXPECT_FALSE(monitor->isStarted());
    EXPECT_EQ(globalPresses.installed() + localPresses.installed(), 0u);
    // A timer task left in the queue would keep waking a stopped monitor.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    pointer.at = farAway;
    samples(60);
    EXPECT_THAT(hoverChanges, ElementsAre(true));
    EXPECT_TRUE(monitor->isHovering()) << "stop keeps the state";
    EXPECT_EQ(monitor->lastScreen()->id, 1u);

    monitor->start();
    // The monitor still counts as hovering from before the stop. The first sample starts a
    // countdown and the eleventh, 10 intervals or 0.1667 s later, closes the island. Had stop
    // cleared the state, this closing would not be reported.
    samples(11);
    EXPECT_THAT(hoverChanges, ElementsAre(true, false));
}

TEST_F(NotchHoverMonitorTest, ReleasedMonitorLeavesNothingBehind)
{
    makeAndStart();
    openByPointer();
    pointer.at = farAway;
    globalPresses.press(); // its task is queued
    // Releases the monitor while the press task is still queued. The pointer is far from the
    // island, so that task would report a closing if it still reached the monitor.
    monitor.reset();
    EXPECT_EQ(globalPresses.installed() + localPresses.installed(), 0u);
    scheduler.runReady();
    samples(60);
    EXPECT_THAT(hoverChanges, ElementsAre(true));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(NotchHoverMonitorTest, AnotherSourceDrivesTheSameSamplesAndLearnsWhenTheCountdownFallsDue)
{
    auto owned = std::make_unique<ManualSource>();
    // Taken before the move, since the monitor owns the source afterwards. The reference is good
    // for as long as the monitor keeps the source.
    ManualSource& source = *owned;
    make(std::move(owned));
    source.sampleNow();
    EXPECT_THAT(screenChanges, IsEmpty()) << "not started";

    monitor->start();
    pointer.at = atNotch;
    source.sampleNow();
    EXPECT_THAT(hoverChanges, ElementsAre(true));

    pointer.at = farAway;
    source.sampleNow();
    ASSERT_EQ(source.countdowns.size(), 1u);
    ASSERT_TRUE(source.countdowns[0]);
    // Virtual time stands still between manual samples, so the difference is the full delay.
    EXPECT_NEAR(*source.countdowns[0] - scheduler.now(), 0.16, 1e-6);

    pointer.at = {756, 850}; // back into the island: the countdown is withdrawn
    source.sampleNow();
    pointer.at = farAway;
    source.sampleNow();
    // Three notifications by now: the first start, its withdrawal and the second start.
    ASSERT_EQ(source.countdowns.size(), 3u);
    EXPECT_FALSE(source.countdowns[1]);

    // The pointer rests; the source samples once when the countdown falls due.
    scheduler.advanceBySeconds(*source.countdowns[2] - scheduler.now());
    // Time now stands at the due time, and a countdown closes at or after it, so one sample is
    // enough.
    source.sampleNow();
    EXPECT_THAT(hoverChanges, ElementsAre(true, false));
    ASSERT_EQ(source.countdowns.size(), 4u);
    // Closing also ends the countdown, and the source is told with an empty value that there is no
    // due time left to wait for.
    EXPECT_FALSE(source.countdowns[3]);

    // The source is still read after this call: stop drops the subscription but keeps the source
    // for a later start.
    monitor->stop();
    EXPECT_EQ(source.active, nullptr);
}

} // namespace
} // namespace brimvale
