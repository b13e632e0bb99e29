#include "model/NoteJson.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>

namespace brimvale {

namespace {

using nlohmann::json;

// The notes are written directly rather than through a JSON document: the whole list is rewritten
// on every keystroke, and building a document of a thousand notes first costs more than the write.

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not one;
// `valid` gets how many of its leading bytes were acceptable before it failed.
std::size_t utf8SequenceLength(std::string_view text, std::size_t& valid)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // no overlong forms
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;  // no overlong forms
        if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
    } else {
        valid = 0;
        return 0;
    }
    valid = 1;
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size()) return 0;
        const unsigned char b = byte(i);
        if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return 0;
        ++valid;
    }
    return length;
}

// The bytes a JSON string cannot hold as they are: controls, the quote, the backslash, and every
// byte of a multi-byte sequence, which is checked for valid UTF-8. One look-up a byte keeps the
// scan of a long note's text short.
constexpr std::array<bool, 256> needsCare = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
    return table;
}();

// Appends `text` as a JSON string. Invalid UTF-8 becomes U+FFFD, one for each maximal ill-formed
// part, as the JSON library's replacing writer does, so the stored form is the same as before.
void appendString(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Copy a run of bytes that need no care at once.
        std::size_t run = i;
        while (run < text.size() && !needsCare[static_cast<unsigned char>(text[run])])
            ++run;
        out.append(text.data() + i, run - i);
        i = run;
        if (i == text.size()) break;

        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::size_t valid = 0;
            if (const std::size_t length = utf8SequenceLength(text.substr(i), valid)) {
                out.append(text.data() + i, length);
                i += length;
            } else {
                out += replacementCharacter;
                i += valid == 0 ? 1 : valid;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
        ++i;
    }
    out += '"';
}

// Appends a timestamp in the shortest form that reads back exactly; JSON has no infinities, so a
// value that is not finite is written as null, which reads back as "now".
void appendNumber(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendNote(std::string& out, const NoteItem& note)
{
    out += "{\"id\":\"";
    out += note.id.text();
    out += "\",\"title\":";
    appendString(out, note.title);
    out += ",\"text\":";
    appendString(out, note.text);
    out += ",\"createdAt\":";
    appendNumber(out, note.createdAt.secondsSinceReferenceDate);
    out += ",\"updatedAt\":";
    appendNumber(out, note.updatedAt.secondsSinceReferenceDate);
    out += '}';
}

std::size_t encodedSizeHint(const NoteItem& note)
{
    return 120 + note.title.size() + note.text.size();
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

    std::string text;
    for (auto [key, target] : {std::pair{"title", &note.title}, std::pair{"text", &text}}) {
        if (const json* value = field(object, key)) {
            if (!value->is_string()) return std::nullopt;
            *target = value->get<std::string>();
        }
    }
    note.text = std::move(text);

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
    std::string out;
    out.reserve(encodedSizeHint(note));
    appendNote(out, note);
    return out;
}

std::optional<NoteItem> decodeNote(std::string_view text, const Clock& clock)
{
    const auto value = parse(text);
    return value ? fromJson(*value, clock) : std::nullopt;
}

std::string encodeNotes(const std::vector<NoteItem>& notes)
{
    std::size_t size = 2;
    for (const NoteItem& note : notes) size += encodedSizeHint(note) + 1;
    std::string out;
    out.reserve(size);
    out += '[';
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (i > 0) out += ',';
        appendNote(out, notes[i]);
    }
    out += ']';
    return out;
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
