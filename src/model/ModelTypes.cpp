/*
 * Implements the model types' behaviour: raw values and labels for the enumerations, playback
 * estimates, file URL conversion, and note titles and previews. Raw values are looked up by
 * enumerator position, and the reverse lookups scan the lists of all enumerators through the same
 * rawValue functions, so both directions agree. The URL functions work on escaped text and decode
 * as their last step. A note's title and preview share one rule for untitled notes and must change
 * together.
 */
#include "model/ModelTypes.h"

#include "support/Text.h"

#include <algorithm>

namespace brimvale {

namespace {

// Indexed by the enumerator's value, so the order must match IslandMode; a swapped entry would
// give a mode another one's name.
constexpr std::array<std::string_view, 6> islandModeRawValues{"media", "calendar", "mirror",
                                                              "shelf", "notes",    "clipboard"};
constexpr std::array<std::string_view, 7> accentThemeRawValues{"teal",   "blue",  "purple",  "pink",
                                                               "orange", "green", "graphite"};

// Raw values are lower-case ASCII words.
std::string capitalized(std::string_view raw)
{
    std::string text(raw);
    if (!text.empty()) text.front() = static_cast<char>(text.front() - 'a' + 'A');
    return text;
}

// Decodes in a single pass and does not read its own output again: "%2541" gives "%41", not "A". A
// % without two hex digits after it is kept as it stands.
std::string percentDecoded(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexDigitValue(text[i + 1]);
            const int low = hexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                result += static_cast<char>(high << 4 | low);
                i += 2;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

bool isUnreservedInPath(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

std::string_view rawValue(IslandMode mode)
{
    return islandModeRawValues[static_cast<std::size_t>(mode)];
}

std::string label(IslandMode mode)
{
    return capitalized(rawValue(mode));
}

std::optional<IslandMode> islandModeFromRawValue(std::string_view raw)
{
    for (IslandMode mode : allIslandModes) {
        if (rawValue(mode) == raw) return mode;
    }
    return std::nullopt;
}

const MediaTrack& MediaTrack::empty()
{
    // sampledAt is taken once, on the first call; a fresh time per call would make two empty
    // tracks compare unequal.
    static const MediaTrack track{"Nothing Playing", "Open Spotify or another music player", "", "Media", false,
                                  std::nullopt,      0,
                                  0,                 SystemClock::shared().now()};
    return track;
}

double MediaTrack::interpolatedPosition(Timestamp time) const
{
    if (!isPlaying) return playbackPosition;
    // A time before the sample counts as no time elapsed, so the estimate does not fall behind the
    // sampled position.
    const double elapsed = std::max(time - sampledAt, 0.0);
    const double position = playbackPosition + elapsed;
    // Without a positive duration the estimate is uncapped. Position 30, 5 seconds elapsed and
    // duration 33 give 33.
    return duration > 0 ? std::min(position, duration) : position;
}

bool MediaTrack::isActive() const
{
    return source == "Apple Music" || source == "Spotify";
}

const AudioSnapshot& AudioSnapshot::unknown()
{
    static const AudioSnapshot snapshot{"System Output", 0, false, ""};
    return snapshot;
}

Url Url::fromFilePath(std::string_view path)
{
    std::string text = "file://";
    static constexpr char digits[] = "0123456789ABCDEF";
    // unsigned char keeps bytes from 0x80 up positive, so c >> 4 stays a valid index into digits.
    // "a b" becomes "a%20b"; %, ? and # are escaped too, which lets filePath recover the exact
    // name.
    for (unsigned char c : path) {
        if (isUnreservedInPath(c)) {
            text += static_cast<char>(c);
        } else {
            text += '%';
            text += digits[c >> 4];
            text += digits[c & 0x0F];
        }
    }
    return Url{text, ""};
}

bool Url::isFileUrl() const
{
    return text.size() >= 7 && std::equal(text.begin(), text.begin() + 7, "file://", [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
           });
}

std::optional<std::string> Url::filePath() const
{
    if (!isFileUrl()) return std::nullopt;
    std::string_view rest = std::string_view(text).substr(7);
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    rest.remove_prefix(slash);
    // The cut at ? or # comes before decoding, so an escaped %3F or %23 stays part of the name.
    return percentDecoded(rest.substr(0, rest.find_first_of("?#")));
}

std::string Url::lastPathComponent() const
{
    std::string_view path = text;
    if (const auto scheme = path.find("://"); scheme != std::string_view::npos) {
        path.remove_prefix(scheme + 3);
        const auto slash = path.find('/');
        // A URL with a host but no path gives an empty component, not the host.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
    }
    path = path.substr(0, path.find_first_of("?#"));
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (path == "/") return "/";
    // Splitting before decoding keeps an escaped %2F from counting as a separator.
    if (const auto slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    return percentDecoded(path);
}

std::string NoteItem::displayTitle() const
{
    if (const auto title = trimmed(this->title); !title.empty()) return std::string(title);
    const auto lines = nonEmptyLines(trimmed(text));
    return lines.empty() ? "New Note" : std::string(lines.front());
}

std::string NoteItem::snippet() const
{
    auto lines = nonEmptyLines(text);
    std::size_t first = 0;
    // Without a title, displayTitle already shows the first line, so the preview starts at the
    // second.
    if (trimmed(title).empty() && !lines.empty()) first = 1;
    std::string joined;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (i > first) joined += ' ';
        joined += lines[i];
    }
    return std::string(trimmed(joined));
}

bool NoteItem::isEmpty() const
{
    return trimmed(title).empty() && trimmed(text).empty();
}

std::string_view label(ClipboardRetention retention)
{
    switch (retention) {
    case ClipboardRetention::tenSeconds: return "10 seconds";
    case ClipboardRetention::tenMinutes: return "10 minutes";
    case ClipboardRetention::oneHour: return "1 hour";
    case ClipboardRetention::sixHours: return "6 hours";
    case ClipboardRetention::twentyFourHours: return "24 hours";
    }
    return "";
}

std::optional<ClipboardRetention> clipboardRetentionFromRawValue(std::int64_t raw)
{
    // Compares with the known values instead of casting, so 601 gives nothing rather than an
    // unnamed retention.
    for (ClipboardRetention retention : allClipboardRetentions) {
        if (rawValue(retention) == raw) return retention;
    }
    return std::nullopt;
}

std::string_view rawValue(AccentTheme theme)
{
    return accentThemeRawValues[static_cast<std::size_t>(theme)];
}

std::string label(AccentTheme theme)
{
    return capitalized(rawValue(theme));
}

Color color(AccentTheme theme)
{
    switch (theme) {
    case AccentTheme::teal: return standardColors::teal;
    case AccentTheme::blue: return standardColors::blue;
    case AccentTheme::purple: return standardColors::purple;
    case AccentTheme::pink: return standardColors::pink;
    case AccentTheme::orange: return standardColors::orange;
    case AccentTheme::green: return standardColors::green;
    case AccentTheme::graphite: return standardColors::graphite;
    }
    return standardColors::teal;
}

std::optional<AccentTheme> accentThemeFromRawValue(std::string_view raw)
{
    // A theme left out of allAccentThemes could not be read back from its raw value.
    for (AccentTheme theme : allAccentThemes) {
        if (rawValue(theme) == raw) return theme;
    }
    return std::nullopt;
}

} // namespace brimvale
