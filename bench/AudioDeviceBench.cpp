// Cost of one audio sample against a running sound server (run it beside the test peers:
// scripts/with-test-peers.sh build/bench/bench_audio_device), taken on the main queue as the
// monitor's timer takes it, and the cost of the first read, which connects.
#include "media/AudioDeviceMonitor.h"
#include "platform/linux/pulse/PulseAudioHardware.h"
#include "support/ManualScheduler.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace brimvale {
namespace {

bool haveServer(benchmark::State& state)
{
    if (std::getenv("PULSE_SERVER")) return true;
    state.SkipWithError("needs PULSE_SERVER: run through scripts/with-test-peers.sh");
    return false;
}

void oneSample(benchmark::State& state)
{
    if (!haveServer(state)) return;
    ManualScheduler scheduler;
    NullLog log;
    auto hardware = std::make_shared<PulseAudioHardware>(log);
    auto monitor = std::make_shared<AudioDeviceMonitor>(hardware, scheduler.mainQueue(), log);
    monitor->start();
    if (monitor->snapshot.get().deviceID.empty()) {
        state.SkipWithError("the server has no default sink");
        return;
    }
    const auto requestsBefore = hardware->requestsSent();
    for (auto _ : state) {
        // One timer tick: the tick hops onto the main queue and samples there.
        scheduler.advanceBy(AudioDeviceMonitor::pollInterval);
    }
    benchmark::DoNotOptimize(monitor->snapshot.get().volume);
    state.counters["round_trips_per_sample"] =
        static_cast<double>(hardware->requestsSent() - requestsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(oneSample)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void firstReadConnects(benchmark::State& state)
{
    if (!haveServer(state)) return;
    NullLog log;
    for (auto _ : state) {
        PulseAudioHardware hardware(log);
        benchmark::DoNotOptimize(hardware.defaultOutputDevice());
        state.counters["round_trips"] = static_cast<double>(hardware.requestsSent());
    }
}
BENCHMARK(firstReadConnects)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace brimvale

BENCHMARK_MAIN();
