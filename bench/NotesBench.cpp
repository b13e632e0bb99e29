// What one keystroke in a note costs the main thread with 1,000 notes: the whole list encoded and
// handed to the real defaults file, whose write queue rewrites it (temporary file, fsync, rename).
#include "ThousandNotesFile.h"

#include "platform/qt/QtNotesListModel.h"
#include "services/NotesService.h"
#include "views/UserCalendar.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace brimvale {
namespace {

// One edit of a note's text: the publications, the encoding and the store's write.
void editOneNote(benchmark::State& state, DefaultsStore& store, SystemLog& log)
{
    NotesService service(store, SystemClock::shared(), log);
    const Uuid id = service.notes.get().at(500).id;
    std::string text = service.notes.get().at(500).text.str() + ' ';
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

// One keystroke at the end of a note of a megabyte, among twenty small ones, as the main thread
// pays for it apart from the text field's own layout: the field's text handed over as UTF-8, the
// service's publications and its save into the defaults (the file's write is the disk queue's),
// and the notes list brought up to date, as the island's face does on every publication.
void keystrokeInAMegabyteNote(benchmark::State& state)
{
    std::string folder = (std::filesystem::temp_directory_path() / "brimvale-bench-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(folder.data());
    NullLog log;
    ThreadSerialQueue writes("bench.defaults");
    {
        JsonFileDefaultsStore store(dir / "defaults.json", log, writes);
        NotesService service(store, SystemClock::shared(), log);
        for (int i = 0; i < 20; ++i)
            service.addNote("A small note " + std::to_string(i));
        const Uuid id = service.addNote("").id;
        QString text;
        while (text.size() < (1 << 20))
            text += QStringLiteral("Words of a long note, typed over a long time, line after line.\n");
        service.update(id, std::nullopt, text.toStdString());
        QtNotesListModel list([] { return CalendarDescription{"en_US", "UTC", std::nullopt}; });
        list.update(service.notes.get());
        const auto subscription =
            service.notes.subscribe([&](const std::vector<NoteItem>& notes) { list.update(notes); });
        for (auto _ : state) {
            // Alternates between two texts of one length, so every keystroke is a change of equal size.
            text.back() = text.back() == u'x' ? u'y' : u'x';
            service.update(id, std::nullopt, text.toStdString());
        }
    }
    writes.stop(std::chrono::seconds(30));
    std::filesystem::remove_all(dir);
}
BENCHMARK(keystrokeInAMegabyteNote)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brimvale

BENCHMARK_MAIN();
