#pragma once

#include "model/Color.h"
#include "support/SharedText.h"
#include "support/Time.h"
#include "support/Uuid.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

// The island's tabs, in tab order.
enum class IslandMode { media, calendar, mirror, shelf, notes, clipboard };

inline constexpr std::array<IslandMode, 6> allIslandModes{IslandMode::media, IslandMode::calendar,
                                                          IslandMode::mirror, IslandMode::shelf,
                                                          IslandMode::notes, IslandMode::clipboard};
std::string_view rawValue(IslandMode mode);
// The raw value with its first letter capitalised ("Media", "Calendar", …): the tab's tooltip.
std::string label(IslandMode mode);
// Exact, case-sensitive match of a raw value.
std::optional<IslandMode> islandModeFromRawValue(std::string_view raw);

// The track the island shows as now playing.
struct MediaTrack {
    std::string title;
    std::string artist;
    std::string album;
    std::string source;
    bool isPlaying = false;
    std::optional<std::string> artworkLocation;
    double playbackPosition = 0;
    double duration = 0;
    Timestamp sampledAt;

    // The one shared "nothing playing" value, made on first use; every use is equal to every other.
    static const MediaTrack& empty();

    // Where playback has got to at `time`, estimated from the sample.
    double interpolatedPosition(Timestamp time) const;
    // True when the track comes from one of the two players the island knows.
    bool isActive() const;

    friend bool operator==(const MediaTrack&, const MediaTrack&) = default;
};

// The state of the sound output.
struct AudioSnapshot {
    std::string outputName;
    std::int64_t volume = 0;
    bool isMuted = false;
    std::string deviceID;

    static const AudioSnapshot& unknown();

    friend bool operator==(const AudioSnapshot&, const AudioSnapshot&) = default;
};

// A URL as the platform holds it: its text form, and the base it is relative to (usually none).
struct Url {
    std::string text;
    std::string base;

    static Url fromFilePath(std::string_view path);
    bool isFileUrl() const;
    // The path of a file URL on this machine (no host, or "localhost"), percent-decoded to the
    // file name's own bytes, UTF-8 or not: the inverse of fromFilePath. Absent for any other URL.
    std::optional<std::string> filePath() const;
    // The last path component, percent-decoded: the file or folder name with its extension.
    std::string lastPathComponent() const;

    friend bool operator==(const Url&, const Url&) = default;
};

// One file or folder on the temporary shelf.
struct ShelfItem {
    ShelfItem(Url url, Timestamp addedAt) : id(Uuid::random()), url(std::move(url)), addedAt(addedAt) {}

    Uuid id;
    Url url;
    Timestamp addedAt;

    std::string displayName() const { return url.lastPathComponent(); }

    friend bool operator==(const ShelfItem&, const ShelfItem&) = default;
};

// One remembered piece of clipboard text. Copies share the text: the history and every list
// that shows it hold it once.
struct ClipboardEntry {
    ClipboardEntry(SharedText text, Timestamp copiedAt) : id(Uuid::random()), text(std::move(text)), copiedAt(copiedAt)
    {
    }

    Uuid id;
    SharedText text;
    Timestamp copiedAt;

    friend bool operator==(const ClipboardEntry&, const ClipboardEntry&) = default;
};

// One quick note.
struct NoteItem {
    Uuid id;
    std::string title;
    // Shared by every copy of the note: the notes are copied whole on each keystroke (the service's
    // list, the view model's, the list's rows), and a body may be a megabyte.
    SharedText text;
    Timestamp createdAt;
    Timestamp updatedAt;

    // The name the note is listed under.
    std::string displayTitle() const;
    // The one-line preview under the title.
    std::string snippet() const;
    // True when title and text are both blank.
    bool isEmpty() const;

    friend bool operator==(const NoteItem&, const NoteItem&) = default;
};

// How long clipboard history entries stay; the raw value is the number of seconds.
enum class ClipboardRetention : std::int64_t {
    tenSeconds = 10,
    tenMinutes = 600,
    oneHour = 3600,
    sixHours = 21600,
    twentyFourHours = 86400,
};

inline constexpr std::array<ClipboardRetention, 5> allClipboardRetentions{
    ClipboardRetention::tenSeconds, ClipboardRetention::tenMinutes, ClipboardRetention::oneHour,
    ClipboardRetention::sixHours, ClipboardRetention::twentyFourHours};
constexpr std::int64_t rawValue(ClipboardRetention retention) { return static_cast<std::int64_t>(retention); }
constexpr double seconds(ClipboardRetention retention) { return static_cast<double>(rawValue(retention)); }
std::string_view label(ClipboardRetention retention);
// Exact match of one of the five raw values.
std::optional<ClipboardRetention> clipboardRetentionFromRawValue(std::int64_t raw);

// The preset accent colours.
enum class AccentTheme { teal, blue, purple, pink, orange, green, graphite };

inline constexpr std::array<AccentTheme, 7> allAccentThemes{AccentTheme::teal,   AccentTheme::blue,
                                                            AccentTheme::purple, AccentTheme::pink,
                                                            AccentTheme::orange, AccentTheme::green,
                                                            AccentTheme::graphite};
std::string_view rawValue(AccentTheme theme);
// The raw value with its first letter capitalised.
std::string label(AccentTheme theme);
Color color(AccentTheme theme);
// Exact, case-sensitive match of a raw value.
std::optional<AccentTheme> accentThemeFromRawValue(std::string_view raw);

} // namespace brimvale
