// What one keystroke in a note costs the main thread with 1,000 notes: the whole list encoded and
// handed to the real defaults file, whose write queue rewrites it (temporary file, fsync, rename).
#include "ThousandNotesFile.h"

#include "services/NotesService.h"

#include <benchmark/benchmark.h>

namespace brimvale {
namespace {

// One edit of a note's text: the publications, the encoding and the store's write.
void editOneNote(benchmark::State& state, DefaultsStore& store, SystemLog& log)
{
    NotesService service(store, SystemClock::shared(), log);
    const Uuid id = service.notes.get().at(500).id;
    std::string text = service.notes.get().at(500).text + ' ';
    for (auto _ : state) {
        // Alternates between two texts of one length, so every edit is a change of equal size.
        text.back() = text.back() == 'x' ? 'y' : 'x';
        service.update(id, std::nullopt, text);
    }
}

void saveWithThousandNotes(benchmark::State& state)
{
    bench::ThousandNotesFile fixture;
    JsonFileDefaultsStore store(fixture.file, fixture.log, fixture.writes);
    editOneNote(state, store, fixture.log);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(fixture.file));
}
BENCHMARK(saveWithThousandNotes)->Unit(benchmark::kMillisecond);

// The same edit against the in-memory store: the service's own share of the cost.
void saveWithThousandNotesInMemory(benchmark::State& state)
{
    bench::ThousandNotesFile fixture;
    InMemoryDefaultsStore store;
    store.setValue(NotesService::storageKey,
                   *JsonFileDefaultsStore(fixture.file, fixture.log, fixture.writes).value(NotesService::storageKey));
    editOneNote(state, store, fixture.log);
}
BENCHMARK(saveWithThousandNotesInMemory)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brimvale

BENCHMARK_MAIN();
