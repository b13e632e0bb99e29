#pragma once

#include "model/DefaultsStore.h"
#include "model/ModelTypes.h"
#include "support/Published.h"
#include "support/SystemLog.h"
#include "support/Time.h"
#include "support/Uuid.h"

#include <optional>
#include <string>
#include <vector>

namespace brimvale {

// Keeps the user's quick notes and writes the whole list to the defaults store after every change.
//
// The notes live under "quickNotes" as a data value holding a JSON array of notes. A stored value
// that cannot be read is never lost: before the first save replaces it, it is copied to a key of
// its own ("quickNotes.unreadable-<UTC time>", never overwritten) and one line is logged.
// Main thread only. The defaults store, the clock and the log must outlive the service.
class NotesService {
public:
    static constexpr const char* storageKey = "quickNotes";

    // Loads the stored notes at once, so `notes` holds them before anyone subscribes.
    NotesService(DefaultsStore& defaults, const Clock& clock, SystemLog& log);
    NotesService(const NotesService&) = delete;
    NotesService& operator=(const NotesService&) = delete;

    WillChangeSignal willChange;
    // All notes, newest created first.
    Published<std::vector<NoteItem>> notes;

    // Makes a note with an empty title and `text`, puts it first, saves and returns it.
    NoteItem addNote(const std::string& text);
    // Changes the title and/or text of the first note with `id`; saves only when something changed.
    void update(const Uuid& id, const std::optional<std::string>& title, const std::optional<std::string>& text);
    // Removes every note with `id` and saves, also when none matched.
    void remove(const Uuid& id);
    // Removes the notes whose title and text are both blank; saves only when one was removed.
    void discardEmptyNotes();

    // The key the unreadable stored value was kept under by this run, if any.
    const std::optional<std::string>& keptUnreadableKey() const { return keptUnreadableKey_; }

private:
    void load();
    void save();
    void keepUnreadableValueAside();

    DefaultsStore& defaults_;
    const Clock& clock_;
    SystemLog& log_;
    // Set while the stored value could not be read and has not yet been kept under a key of its own.
    bool holdsUnreadableValue_ = false;
    std::optional<std::string> keptUnreadableKey_;
};

} // namespace brimvale
