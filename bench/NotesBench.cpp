// What one keystroke in a note costs with 1,000 notes: the whole list encoded and the real
// defaults file rewritten (temporary file, fsync, rename).
#include "model/NoteJson.h"
#include "platform/linux/JsonFileDefaultsStore.h"
#include "services/NotesService.h"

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
        store.setValue(NotesService::storageKey, DefaultsData{encodeNotes(notes)});
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

// One edit of a note's text: three publications, the encoding and the durable write.
void saveWithThousandNotes(benchmark::State& state)
{
    Fixture fixture;
    JsonFileDefaultsStore store(fixture.file, fixture.log);
    NotesService service(store, SystemClock::shared(), fixture.log);
    const Uuid id = service.notes.get().at(500).id;
    std::string text = service.notes.get().at(500).text + ' ';
    for (auto _ : state) {
        // Alternates between two texts of one length, so every edit is a change of equal size.
        text.back() = text.back() == 'x' ? 'y' : 'x';
        service.update(id, std::nullopt, text);
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(fixture.file));
}
BENCHMARK(saveWithThousandNotes)->Unit(benchmark::kMillisecond);

// The same edit against the in-memory store: the service's own share of the cost.
void saveWithThousandNotesInMemory(benchmark::State& state)
{
    Fixture fixture;
    InMemoryDefaultsStore store;
    store.setValue(NotesService::storageKey,
                   *JsonFileDefaultsStore(fixture.file, fixture.log).value(NotesService::storageKey));
    NotesService service(store, SystemClock::shared(), fixture.log);
    const Uuid id = service.notes.get().at(500).id;
    std::string text = service.notes.get().at(500).text + ' ';
    for (auto _ : state) {
        // Alternates between two texts of one length, so every edit is a change of equal size.
        text.back() = text.back() == 'x' ? 'y' : 'x';
        service.update(id, std::nullopt, text);
    }
}
BENCHMARK(saveWithThousandNotesInMemory)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brimvale

BENCHMARK_MAIN();
