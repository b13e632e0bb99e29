// Start-up read cost of the settings on the real defaults file, with 1,000 notes stored beside
// them, and what one assignment costs the main thread (the write itself runs on its own queue).
#include "ThousandNotesFile.h"

#include "model/SettingsStore.h"

#include <benchmark/benchmark.h>

namespace brimvale {
namespace {

// The notes file with all twenty settings present as well.
struct Fixture : bench::ThousandNotesFile {
    Fixture()
    {
        JsonFileDefaultsStore store(file, log, writes);
        SettingsStore(store).resetToDefaults();
    }
};

void startUpRead(benchmark::State& state)
{
    Fixture fixture;
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(fixture.file));
    for (auto _ : state) {
        JsonFileDefaultsStore store(fixture.file, fixture.log, fixture.writes);
        SettingsStore settings(store);
        benchmark::DoNotOptimize(settings.hudDuration.get());
    }
}
BENCHMARK(startUpRead)->Unit(benchmark::kMillisecond);

void oneAssignment(benchmark::State& state)
{
    Fixture fixture;
    JsonFileDefaultsStore store(fixture.file, fixture.log, fixture.writes);
    SettingsStore settings(store);
    double value = 1.0;
    for (auto _ : state) {
        settings.hudDuration.set(value);
        value += 0.25;
    }
}
BENCHMARK(oneAssignment)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brimvale

BENCHMARK_MAIN();
