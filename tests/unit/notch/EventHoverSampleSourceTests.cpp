// The event-driven sampling source against the 60 Hz timer: the same pointer stories give the same
// hover decisions, no later and less than one timer period earlier; and while nothing moves, the
// event-driven source keeps no timer at all.
#include "notch/EventHoverSampleSource.h"
#include "notch/NotchHoverMonitor.h"
#include "notch/TimerHoverSampleSource.h"
#include "support/ManualScheduler.h"
#include "ScreenFixtures.h"
#include "fakes/FakeMouseDownMonitor.h"
#include "fakes/FakePointerLocation.h"
#include "fakes/FakeScreenList.h"
#include "fakes/OffsetClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

using namespace onLaptop;
using ::testing::ElementsAreArray;

const Duration period = durationFromSeconds(TimerHoverSampleSource::defaultIntervalSeconds);
const double periodSeconds = secondsFromDuration(period);

constexpr Point inOpenIsland{756, 850};
constexpr Point belowOpenIsland{756, 780}; // beyond the 8-point margin, within the 28-point press margin

// One thing that happens to the pointer, at the instant of the timer's `atSample`th sample.
struct Step {
    int atSample;
    std::optional<Point> moveTo; // absent: a press
};

Step move(int atSample, Point to)
{
    return {atSample, to};
}
Step press(int atSample)
{
    return {atSample, std::nullopt};
}

struct PointerStory {
    const char* name;
    double collapseDelay;
    std::vector<Step> steps;
    std::vector<bool> hoverChanges;
    friend void PrintTo(const PointerStory& story, std::ostream* out) { *out << story.name; }
};

struct HoverChange {
    bool hovering;
    double atSeconds;
};

enum class Sampling { timer, events };

// Plays a story against a hover monitor sampled one way or the other. The steps are main-queue
// tasks posted before the monitor starts, so a step due at the same instant as a timer sample runs
// just before it, as if the pointer had moved right then. With events, every move and every change
// of the island's frame asks for a sample, as the platform's motion feed and the island do.
class StoryPlayer {
public:
    explicit StoryPlayer(Sampling sampling)
    {
        screens.list = {notchedLaptop(1)};
        std::unique_ptr<HoverSampleSource> source;
        if (sampling == Sampling::events) {
            auto events = std::make_unique<EventHoverSampleSource>(scheduler.mainQueue(), scheduler);
            requestSample = events->requester();
            source = std::move(events);
        } else {
            source = std::make_unique<TimerHoverSampleSource>(scheduler.mainQueue());
            requestSample = [] {};
        }
        monitor = NotchHoverMonitor::create(
            {pointer, screens, presses, noPresses, scheduler.mainQueue(), scheduler, std::move(source)},
            [this] { return island; },
            [this](bool hovering) {
                changes.push_back({hovering, scheduler.now() - begin});
                island = hovering ? openMediaIsland : closedIsland;
                requestSample();
            },
            nullptr);
    }

    // Returns the hover changes; leaves the scheduler after the last one has long passed.
    std::vector<HoverChange> play(const PointerStory& story)
    {
        monitor->setCollapseDelayProvider([delay = story.collapseDelay] { return delay; });
        std::vector<TaskHandle> steps;
        for (const Step& step : story.steps) {
            steps.push_back(scheduler.mainQueue().postAfter(period * step.atSample, [this, step] {
                if (step.moveTo) {
                    pointer.at = *step.moveTo;
                    requestSample();
                } else {
                    presses.press();
                }
            }));
        }
        monitor->start();
        // Well past every step and every countdown of the stories.
        scheduler.advanceBySeconds(15);
        return changes;
    }

    ManualScheduler scheduler;
    const Timestamp begin = scheduler.now();
    FakePointerLocation pointer;
    FakeScreenList screens;
    FakeMouseDownMonitor presses;
    NullMouseDownMonitor noPresses;
    Rect island = closedIsland;
    std::vector<HoverChange> changes;
    std::function<void()> requestSample;
    std::shared_ptr<NotchHoverMonitor> monitor;
};

std::vector<bool> states(const std::vector<HoverChange>& changes)
{
    std::vector<bool> result;
    for (const auto& change : changes)
        result.push_back(change.hovering);
    return result;
}

class SamplingEquivalence : public ::testing::TestWithParam<PointerStory> {};

TEST_P(SamplingEquivalence, SameDecisionsNoLaterAndWithinOnePeriodOfTheTimer)
{
    const PointerStory& story = GetParam();
    StoryPlayer timed(Sampling::timer);
    StoryPlayer evented(Sampling::events);
    const auto byTimer = timed.play(story);
    const auto byEvents = evented.play(story);

    ASSERT_THAT(states(byTimer), ElementsAreArray(story.hoverChanges)) << "the story does not say what it checks";
    ASSERT_THAT(states(byEvents), ElementsAreArray(story.hoverChanges));
    for (std::size_t i = 0; i < byTimer.size(); ++i) {
        const double lead = byTimer[i].atSeconds - byEvents[i].atSeconds;
        EXPECT_GE(lead, -1e-6) << "change " << i << " came later than with the timer";
        EXPECT_LT(lead, periodSeconds) << "change " << i;
    }
    EXPECT_EQ(evented.scheduler.pendingCount(), 0u) << "a resting pointer must leave no timer behind";
}

INSTANTIATE_TEST_SUITE_P(
    Stories, SamplingEquivalence,
    ::testing::Values(PointerStory{"EnterTheTriggerArea", 0.16, {move(10, {700, 900}), move(11, atNotch)}, {true}},
                      PointerStory{"MoveDownIntoTheOpenIsland",
                                   0.16,
                                   {move(10, atNotch), move(20, inOpenIsland), move(30, {756, 800})},
                                   {true}},
                      PointerStory{"LeaveAndReturnWithinTheDelayThenLeaveForGood",
                                   0.16,
                                   {move(10, atNotch), move(30, farAway), move(36, inOpenIsland), move(80, farAway)},
                                   {true, false}},
                      PointerStory{"KeepMovingOutsideWhileTheCountdownRuns",
                                   0.16,
                                   {move(10, atNotch), move(30, farAway), move(31, {200, 200}), move(33, {300, 300})},
                                   {true, false}},
                      PointerStory{"StandStillOutsideWhileTheCountdownRunsOut",
                                   1.0,
                                   {move(10, atNotch), move(30, belowOpenIsland)},
                                   {true, false}},
                      PointerStory{"CollapseDelayZero",
                                   0.0,
                                   {move(10, atNotch), move(30, farAway), move(40, atNotch), move(41, farAway)},
                                   {true, false, true, false}},
                      PointerStory{"ClickOutsideClosesAtOnce",
                                   10.0,
                                   {move(10, atNotch), move(20, farAway), press(25)},
                                   {true, false}},
                      PointerStory{"ClickBelowTheIslandKeepsItOpenUntilTheCountdown",
                                   2.0,
                                   {move(10, atNotch), move(20, belowOpenIsland), press(25)},
                                   {true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// The source on its own, counting the samples it asks for.
class EventHoverSampleSourceTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    int samples = 0;
    std::unique_ptr<EventHoverSampleSource> source =
        std::make_unique<EventHoverSampleSource>(scheduler.mainQueue(), scheduler);

    Subscription start()
    {
        return source->start([this] { ++samples; });
    }
};

TEST_F(EventHoverSampleSourceTest, SamplesOnceAtStartAndOncePerBurstOfRequests)
{
    source->requestSample();
    scheduler.runReady();
    EXPECT_EQ(samples, 0) << "not started";

    auto sampling = start();
    source->requestSample();
    scheduler.runReady();
    EXPECT_EQ(samples, 1) << "the start sample and a request before the next turn are one";

    const auto request = source->requester();
    for (int i = 0; i < 5; ++i)
        request();
    source->requestSample();
    EXPECT_EQ(samples, 1) << "a sample runs as its own main-queue task";
    scheduler.runReady();
    EXPECT_EQ(samples, 2);

    scheduler.advanceBySeconds(60);
    EXPECT_EQ(samples, 2);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(EventHoverSampleSourceTest, SamplesWhenTheCountdownFallsDueAndForgetsAWithdrawnOne)
{
    auto sampling = start();
    scheduler.runReady();
    ASSERT_EQ(samples, 1);

    source->collapseCountdownChanged(scheduler.now() + 0.16);
    source->collapseCountdownChanged(scheduler.now() + 0.5); // moved: only the later one counts
    scheduler.advanceBySeconds(0.499);
    EXPECT_EQ(samples, 1);
    scheduler.advanceBySeconds(0.001);
    EXPECT_EQ(samples, 2);

    source->collapseCountdownChanged(scheduler.now() + 0.3);
    source->collapseCountdownChanged(std::nullopt);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.advanceBySeconds(1);
    EXPECT_EQ(samples, 2);
}

// A clock set back after the countdown was armed (or virtual time rounding the other way) makes
// the timer fire before the countdown is due by that clock.
TEST_F(EventHoverSampleSourceTest, ATimerFiringBeforeTheCountdownIsDueWaitsForItRatherThanMissIt)
{
    OffsetClock clock(scheduler);
    source = std::make_unique<EventHoverSampleSource>(scheduler.mainQueue(), clock);
    auto sampling = start();
    scheduler.runReady();

    const Timestamp dueAt = clock.now() + 0.5;
    source->collapseCountdownChanged(dueAt);
    clock.offset = -0.01;
    scheduler.advanceBySeconds(0.5);
    EXPECT_EQ(samples, 1) << "sampled before the countdown was due by the clock";
    scheduler.advanceBySeconds(0.01);
    EXPECT_EQ(samples, 2);
    EXPECT_GE(clock.now(), dueAt);
}

TEST_F(EventHoverSampleSourceTest, StoppedSamplesNothingAndARestartArmsTheKeptCountdown)
{
    auto sampling = start();
    scheduler.runReady();
    source->requestSample();
    source->collapseCountdownChanged(scheduler.now() + 0.5);
    sampling.reset();
    scheduler.advanceBySeconds(1);
    EXPECT_EQ(samples, 1) << "neither the queued request nor the countdown may sample once stopped";
    EXPECT_EQ(scheduler.pendingCount(), 0u);

    // The hover monitor keeps its countdown across a stop and does not tell it again.
    source->collapseCountdownChanged(scheduler.now() + 0.5);
    sampling = start();
    scheduler.runReady();
    EXPECT_EQ(samples, 2);
    scheduler.advanceBySeconds(0.5);
    EXPECT_EQ(samples, 3);
}

TEST_F(EventHoverSampleSourceTest, ARequesterOutlivesItsSourceHarmlessly)
{
    auto sampling = start();
    const auto request = source->requester();
    source->collapseCountdownChanged(scheduler.now() + 0.5);
    source.reset(); // with a sample queued and the countdown armed
    request();
    scheduler.advanceBySeconds(1);
    EXPECT_EQ(samples, 0);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

} // namespace
} // namespace brimvale
