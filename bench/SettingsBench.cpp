// Start-up read and write-through cost of the settings on the real defaults file, with 1,000
// notes stored beside them.
#include "model/NoteJson.h"
#include "model/SettingsStore.h"
#include "platform/linux/JsonFileDefaultsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace brimvale {
namespace {

struct Fixture {
    std::filesystem::path dir;
    std::filesystem::path file;
    NullLog log;

    Fixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimvale-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        file = dir / "defaults.json";
        JsonFileDefaultsStore store(file, log);
        std::vector<NoteItem> notes;
        for (int i = 0; i < 1000; ++i) {
            notes.push_back({Uuid::random(), "Note " + std::to_string(i),
                             "Things to remember, line one\nand a second line with a little more text in it, "
                             "so that a note is about as long as a real one " + std::to_string(i),
                             Timestamp{800000000.0 + i}, Timestamp{800000100.5 + i}});
        }
        store.setValue("quickNotes", DefaultsData{encodeNotes(notes)});
        SettingsStore(store).resetToDefaults(); // all twenty keys present
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

void startUpRead(benchmark::State& state)
{
    Fixture fixture;
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(fixture.file));
    for (auto _ : state) {
        JsonFileDefaultsStore store(fixture.file, fixture.log);
        SettingsStore settings(store);
        benchmark::DoNotOptimize(settings.hudDuration.get());
    }
}
BENCHMARK(startUpRead)->Unit(benchmark::kMillisecond);

void oneAssignment(benchmark::State& state)
{
    Fixture fixture;
    JsonFileDefaultsStore store(fixture.file, fixture.log);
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
