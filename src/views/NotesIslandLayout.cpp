#include "views/NotesIslandLayout.h"

#include "support/Text.h"

#include <algorithm>

namespace brimvale {

namespace {

constexpr std::string_view ellipsis = "\u2026";

// Control characters have no glyph and some would start a new line or paragraph in a text
// layout; in a one-line row each stands as a space. Line breaks are gone already.
std::string withoutControls(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) {
            out += ' ';
        } else if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            out += ' '; // U+0080 … U+009F
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string NoteRowStyle::titleText(const NoteItem& note)
{
    std::string_view source = trimmed(note.title);
    if (source.empty()) source = trimmed(note.text);
    if (source.empty()) return "New Note";
    // A title from the title field is one line; a stored one, or the body's first line, may not be.
    const std::string_view line = firstLine(source, displayedScalars);
    std::string shown = withoutControls(std::string(line));
    const bool cut = line.size() < source.size() && !firstLine(source.substr(line.size()), 1).empty();
    const bool titleGoesOn = !trimmed(note.title).empty() && line.size() < source.size();
    if (cut || titleGoesOn) shown += ellipsis;
    return shown;
}

std::string NoteRowStyle::previewText(const NoteItem& note)
{
    bool more = false;
    const std::size_t skipped = trimmed(note.title).empty() ? 1 : 0;
    std::string shown = withoutControls(joinedLinesPrefix(note.text, skipped, displayedScalars, more));
    if (more) shown += ellipsis;
    return shown;
}

std::size_t NoteEditorStyle::sliceEnd(std::u16string_view body, std::size_t from)
{
    if (from >= body.size() || body.size() - from <= sliceLength) return body.size();
    const std::size_t feed = body.find(u'\n', from + sliceLength - 1);
    return feed == std::u16string_view::npos ? body.size() : feed + 1;
}

double NoteRowStyle::maxTextWidth(double rowWidth, double trailingWidth)
{
    return std::max(0.0, rowWidth - 2 * padding - trailingWidth - spacerMinLength - 2 * spacing);
}

} // namespace brimvale
