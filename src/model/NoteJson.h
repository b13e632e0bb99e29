#pragma once

#include "model/ModelTypes.h"
#include "support/Time.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimvale {

// The JSON form of notes: one object per note with "id", "title", "text", "createdAt" and
// "updatedAt" (seconds since 2001-01-01 UTC). Reading tolerates missing keys and nulls (a fresh
// id, empty texts, `clock.now()` for each missing date) and ignores unknown keys; a key of the
// wrong type, an id that is not a canonical identifier, or text that is not JSON fails the whole
// document. Writing is compact and never fails: bytes that are not UTF-8 are written as U+FFFD.

std::string encodeNote(const NoteItem& note);
std::optional<NoteItem> decodeNote(std::string_view json, const Clock& clock);

// A list of notes is a JSON array of note objects in list order.
std::string encodeNotes(const std::vector<NoteItem>& notes);
std::optional<std::vector<NoteItem>> decodeNotes(std::string_view json, const Clock& clock);

} // namespace brimvale
