// The cost of one hover-monitor sample in which nothing changes, 60 of which run every second for
// the life of the program. The pointer read is a stored point, so the platform's own read is left
// out. Every allocation in the process is counted, and a sample that allocates fails the run.
#include "notch/NotchHoverMonitor.h"
#include "support/ManualScheduler.h"
#include "ScreenFixtures.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>


namespace brimvale {
namespace {

class StoredPointer final : public PointerLocation {
public:
    Point at;
    Point current() const override { return at; }
};

class StoredScreens final : public ScreenList {
public:
    std::vector<ScreenDescription> list;
    const std::vector<ScreenDescription>& screens() const override { return list; }
    const ScreenDescription* mainScreen() const override { return list.empty() ? nullptr : &list.front(); }
};

// Samples directly in the loop; the timer that drives them is not part of the cost.
void idleSample(benchmark::State& state, bool hovering)
{
    ManualScheduler scheduler;
    StoredPointer pointer;
    StoredScreens screens;
    // Two displays, the pointer on the second, so the screen walk does real work.
    screens.list = {notchedLaptop(1, 0), notchedLaptop(2, 1512)};
    NullMouseDownMonitor presses;
    long long callbacks = 0;
    auto monitor = NotchHoverMonitor::create(
        {pointer, screens, presses, presses, scheduler.mainQueue(), scheduler,
         std::make_unique<NullHoverSampleSource>()},
        [] { return Rect(1512 + 516, 802, 480, 180); }, [&](bool) { ++callbacks; },
        [&](const ScreenDescription*) { ++callbacks; });
    monitor->start();
    pointer.at = {1512 + 756, 970}; // at the notch
    monitor->tick();
    if (!hovering) {
        monitor->setCollapseDelayProvider([] { return 0.0; });
        pointer.at = {1512 + 100, 100};
        monitor->tick();
    } else {
        pointer.at = {1512 + 756, 850}; // inside the open island
        monitor->tick();
    }
    if (monitor->isHovering() != hovering) state.SkipWithError("set-up did not reach the intended state");

    // Making the monitor allocated, so a zero below means no allocation rather than no counting.
    if (bench::allocationCount() == 0) state.SkipWithError("the allocation counter is not in use");

    const long long callbacksBefore = callbacks;
    const auto allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        monitor->tick();
    }
    const auto allocated = bench::allocationCount() - allocationsBefore;
    state.counters["allocations"] = static_cast<double>(allocated);
    state.counters["callbacks"] = static_cast<double>(callbacks - callbacksBefore);
    if (allocated != 0) state.SkipWithError("an idle sample allocated");
    if (callbacks != callbacksBefore) state.SkipWithError("an idle sample called back");
}

void idleSampleAwayFromTheNotch(benchmark::State& state)
{
    idleSample(state, false);
}
BENCHMARK(idleSampleAwayFromTheNotch);

void idleSampleInsideTheOpenIsland(benchmark::State& state)
{
    idleSample(state, true);
}
BENCHMARK(idleSampleInsideTheOpenIsland);

} // namespace
} // namespace brimvale

BENCHMARK_MAIN();
