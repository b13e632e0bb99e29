#include "media/NowPlayingParser.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

namespace brimvale::NowPlayingParser {

namespace {

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive search for "true". Only ASCII letters fold to t, r, u or e, so comparing
// ASCII letters without case is the whole rule in any locale.
bool containsTrue(std::string_view field)
{
    static constexpr std::string_view word = "true";
    if (field.size() < word.size()) return false;
    for (std::size_t i = 0; i + word.size() <= field.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size() && lowered(field[i + k]) == word[k])
            ++k;
        if (k == word.size()) return true;
    }
    return false;
}

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

double decimal(std::string_view field)
{
    if (field.empty() || isCSpace(field.front())) return 0;
    // strtod stops at a NUL, so a field with one inside leaves something over and is no number.
    const std::string text(field);
    char* end = nullptr;
    const double value = ::strtod_l(text.c_str(), &end, cLocale());
    if (end != text.c_str() + text.size()) return 0;
    return value;
}

std::optional<MediaTrack> parse(std::string_view output)
{
    if (output.empty()) return std::nullopt;
    // Only the first eight fields matter; the rest is never split up.
    std::vector<std::string_view> fields;
    fields.reserve(8);
    std::size_t begin = 0;
    while (fields.size() < 8) {
        const std::size_t end = output.find('\n', begin);
        if (end == std::string_view::npos) {
            fields.push_back(output.substr(begin));
            break;
        }
        fields.push_back(output.substr(begin, end - begin));
        begin = end + 1;
    }
    if (fields.size() < 5) return std::nullopt;

    MediaTrack track;
    track.title = fields[0];
    track.artist = fields[1];
    track.album = fields[2];
    track.source = fields[3];
    track.isPlaying = containsTrue(fields[4]);
    if (fields.size() >= 6 && !fields[5].empty()) track.artworkLocation = std::string(fields[5]);
    track.playbackPosition = fields.size() >= 7 ? decimal(fields[6]) : 0;
    track.duration = fields.size() >= 8 ? decimal(fields[7]) : 0;
    return track;
}

} // namespace brimvale::NowPlayingParser
