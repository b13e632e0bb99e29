#include "model/NoteJson.h"

#include <nlohmann/json.hpp>

namespace brimvale {

namespace {

using nlohmann::json;

json toJson(const NoteItem& note)
{
    return json{{"id", note.id.text()},
                {"title", note.title},
                {"text", note.text},
                {"createdAt", note.createdAt.secondsSinceReferenceDate},
                {"updatedAt", note.updatedAt.secondsSinceReferenceDate}};
}

std::string dump(const json& value)
{
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The value under `key`, or null when the key is absent or holds JSON null.
const json* field(const json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::optional<NoteItem> fromJson(const json& object, const Clock& clock)
{
    if (!object.is_object()) return std::nullopt;
    NoteItem note;

    if (const json* id = field(object, "id")) {
        if (!id->is_string()) return std::nullopt;
        const auto parsed = Uuid::parse(id->get_ref<const std::string&>());
        if (!parsed) return std::nullopt;
        note.id = *parsed;
    } else {
        note.id = Uuid::random();
    }

    for (auto [key, target] : {std::pair{"title", &note.title}, std::pair{"text", &note.text}}) {
        if (const json* value = field(object, key)) {
            if (!value->is_string()) return std::nullopt;
            *target = value->get<std::string>();
        }
    }

    for (auto [key, target] : {std::pair{"createdAt", &note.createdAt}, std::pair{"updatedAt", &note.updatedAt}}) {
        if (const json* value = field(object, key)) {
            if (!value->is_number()) return std::nullopt;
            *target = Timestamp{value->get<double>()};
        } else {
            *target = clock.now();
        }
    }
    return note;
}

std::optional<json> parse(std::string_view text)
{
    json value = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

} // namespace

std::string encodeNote(const NoteItem& note)
{
    return dump(toJson(note));
}

std::optional<NoteItem> decodeNote(std::string_view text, const Clock& clock)
{
    const auto value = parse(text);
    return value ? fromJson(*value, clock) : std::nullopt;
}

std::string encodeNotes(const std::vector<NoteItem>& notes)
{
    json array = json::array();
    for (const NoteItem& note : notes) array.push_back(toJson(note));
    return dump(array);
}

std::optional<std::vector<NoteItem>> decodeNotes(std::string_view text, const Clock& clock)
{
    const auto value = parse(text);
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<NoteItem> notes;
    notes.reserve(value->size());
    for (const json& element : *value) {
        auto note = fromJson(element, clock);
        if (!note) return std::nullopt;
        notes.push_back(std::move(*note));
    }
    return notes;
}

} // namespace brimvale
