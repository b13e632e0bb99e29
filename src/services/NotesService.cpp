#include "services/NotesService.h"

#include "model/NoteJson.h"

namespace brimvale {

NotesService::NotesService(DefaultsStore& defaults, const Clock& clock, SystemLog& log)
    : notes({}, &willChange)
    , defaults_(defaults)
    , clock_(clock)
    , log_(log)
{
    load();
}

void NotesService::load()
{
    if (!defaults_.hasValue(storageKey)) return;
    if (const auto stored = defaults_.value(storageKey)) {
        if (const auto* data = stored->as<DefaultsData>()) {
            if (auto decoded = decodeNotes(data->bytes, clock_)) {
                notes.set(std::move(*decoded));
                return;
            }
        }
    }
    // Also a value the store cannot represent (a hand-edited entry): left in place untouched, and
    // kept aside only when a save is about to replace it.
    holdsUnreadableValue_ = true;
}

NoteItem NotesService::addNote(const std::string& text)
{
    const Timestamp now = clock_.now();
    NoteItem note{Uuid::random(), "", text, now, now};
    auto list = notes.get();
    list.insert(list.begin(), note);
    notes.set(std::move(list));
    save();
    return note;
}

void NotesService::update(const Uuid& id, const std::optional<std::string>& title,
                          const std::optional<std::string>& text)
{
    const auto& current = notes.get();
    std::size_t index = 0;
    while (index < current.size() && current[index].id != id)
        ++index;
    if (index == current.size()) return;

    // Each part that changes is published on its own, then the time of the edit.
    bool changed = false;
    if (title && *title != notes.get()[index].title) {
        auto list = notes.get();
        list[index].title = *title;
        notes.set(std::move(list));
        changed = true;
    }
    if (text && *text != notes.get()[index].text) {
        auto list = notes.get();
        list[index].text = *text;
        notes.set(std::move(list));
        changed = true;
    }
    if (!changed) return;
    auto list = notes.get();
    list[index].updatedAt = clock_.now();
    notes.set(std::move(list));
    save();
}

void NotesService::remove(const Uuid& id)
{
    std::vector<NoteItem> kept;
    kept.reserve(notes.get().size());
    for (const NoteItem& note : notes.get()) {
        if (note.id != id) kept.push_back(note);
    }
    notes.set(std::move(kept));
    save();
}

void NotesService::discardEmptyNotes()
{
    std::vector<NoteItem> kept;
    kept.reserve(notes.get().size());
    for (const NoteItem& note : notes.get()) {
        if (!note.isEmpty()) kept.push_back(note);
    }
    if (kept.size() == notes.get().size()) return;
    notes.set(std::move(kept));
    save();
}

void NotesService::save()
{
    if (holdsUnreadableValue_) keepUnreadableValueAside();
    // Encoding cannot fail: bytes that are not UTF-8 are written as replacement characters.
    defaults_.setValue(storageKey, DefaultsData{encodeNotes(notes.get())});
}

void NotesService::keepUnreadableValueAside()
{
    const std::string stem = std::string(storageKey) + ".unreadable-" + compactUtcStamp(clock_.now());
    std::string key = stem;
    // A value kept by an earlier run under the same name stays as it is, whatever its form.
    for (int attempt = 1; defaults_.hasValue(key); ++attempt)
        key = stem + "-" + std::to_string(attempt);
    defaults_.copyValue(storageKey, key);
    holdsUnreadableValue_ = false;
    log_.write("Stored notes could not be read; kept them under \"" + key + "\" and started a new list");
    keptUnreadableKey_ = key;
}

} // namespace brimvale
