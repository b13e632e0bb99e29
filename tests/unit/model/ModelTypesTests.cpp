/*
 * Pins the rules that the model's plain value types follow, by building small values and comparing
 * the results. Enum values are taken to their raw form and back, tracks are asked for their
 * position at chosen instants, and URLs are checked in both directions between path and text. Note
 * texts run through one parameterised test fed by a table, so a new case there needs only a new
 * row.
 */
#include "model/ModelTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(IslandMode, RawValuesMatchExactlyAndKeepTabOrder)
{
    EXPECT_EQ(islandModeFromRawValue("media"), IslandMode::media);
    EXPECT_EQ(islandModeFromRawValue("Media"), std::nullopt);
    EXPECT_EQ(islandModeFromRawValue(""), std::nullopt);
    const char* expected[] = {"media", "calendar", "mirror", "shelf", "notes", "clipboard"};
    // Position i is checked both ways, so moving a mode within allIslandModes fails even though
    // each name still converts. The loop runs to that array's size, so a new mode needs its name
    // added to expected, or the index runs past the end.
    for (std::size_t i = 0; i < allIslandModes.size(); ++i) {
        EXPECT_EQ(rawValue(allIslandModes[i]), expected[i]);
        EXPECT_EQ(islandModeFromRawValue(expected[i]), allIslandModes[i]);
    }
}

MediaTrack playingTrack(double position, double duration, Timestamp sampledAt)
{
    return MediaTrack{"Song", "Artist", "Album", "Spotify", true, std::nullopt, position, duration, sampledAt};
}

TEST(MediaTrack, InterpolatesFromTheSampleAndStopsAtTheEnd)
{
    const Timestamp sampled{1000};
    // Five seconds after the sample the position would be 105, which is cut to the duration of
    // 103. With a duration of 0, as in the next check, there is no cut and 105 stands.
    EXPECT_DOUBLE_EQ(playingTrack(100, 103, sampled).interpolatedPosition(sampled + 5), 103);
    EXPECT_DOUBLE_EQ(playingTrack(100, 0, sampled).interpolatedPosition(sampled + 5), 105);
    EXPECT_DOUBLE_EQ(playingTrack(100, 200, sampled).interpolatedPosition(sampled - 30), 100)
        << "a time before the sample counts as no time passed";
    auto paused = playingTrack(100, 200, sampled);
    paused.isPlaying = false;
    EXPECT_DOUBLE_EQ(paused.interpolatedPosition(sampled + 3600), 100);
}

TEST(MediaTrack, OnlyTheTwoPlayersAreActive)
{
    const Timestamp t{0};
    EXPECT_TRUE(playingTrack(0, 0, t).isActive());
    auto music = playingTrack(0, 0, t);
    music.source = "Apple Music";
    EXPECT_TRUE(music.isActive());
    // The source is compared with its case, so this spelling does not count although "Spotify"
    // does.
    music.source = "spotify";
    EXPECT_FALSE(music.isActive());
    EXPECT_FALSE(MediaTrack::empty().isActive());
}

TEST(MediaTrack, EmptyIsMadeOnceAndAlwaysEqual)
{
    const MediaTrack first = MediaTrack::empty();
    EXPECT_EQ(first.title, "Nothing Playing");
    EXPECT_EQ(first.artist, "Open Spotify or another music player");
    EXPECT_EQ(first.source, "Media");
    EXPECT_EQ(first.artworkLocation, std::nullopt);
    EXPECT_EQ(MediaTrack::empty(), first);
    // Comparing addresses shows that a reference to one shared object comes back, not a fresh
    // equal copy.
    EXPECT_EQ(&MediaTrack::empty(), &MediaTrack::empty());
}

TEST(MediaTrack, EqualityCoversEveryField)
{
    const MediaTrack base = playingTrack(1, 2, Timestamp{3});
    auto other = base;
    EXPECT_EQ(base, other);
    other.artworkLocation = "/tmp/a.jpg";
    EXPECT_NE(base, other);
    other = base;
    // One microsecond is enough to make two tracks differ: equality has no tolerance for times.
    other.sampledAt = Timestamp{3.000001};
    EXPECT_NE(base, other);
}

TEST(AudioSnapshot, UnknownIsSystemOutputAtZero)
{
    const AudioSnapshot unknown = AudioSnapshot::unknown();
    EXPECT_EQ(unknown, (AudioSnapshot{"System Output", 0, false, ""}));
    EXPECT_NE(unknown, (AudioSnapshot{"System Output", 0, false, "sink"}));
}

TEST(ShelfAndClipboard, EveryNewItemHasItsOwnIdentity)
{
    // The two shelf items share URL and time, and the two clipboard entries share text and time,
    // so only the identity can tell them apart; equality does not mean equal content.
    const Url url = Url::fromFilePath("/home/me/Report 2026.pdf");
    const ShelfItem a(url, Timestamp{1});
    const ShelfItem b(url, Timestamp{1});
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.displayName(), "Report 2026.pdf");
    const ClipboardEntry x("text", Timestamp{1});
    const ClipboardEntry y("text", Timestamp{1});
    EXPECT_NE(x, y);
    EXPECT_EQ(x, x);
}

TEST(Url, TrailingSlashMakesADifferentUrlButTheSameName)
{
    const Url folder{"file:///home/me/Music", ""};
    const Url withSlash{"file:///home/me/Music/", ""};
    EXPECT_NE(folder, withSlash);
    EXPECT_EQ(folder.lastPathComponent(), "Music");
    EXPECT_EQ(withSlash.lastPathComponent(), "Music");
    EXPECT_EQ((Url{"file:///", ""}).lastPathComponent(), "/");
    // The query is no part of the name, and %20 comes back as a space.
    EXPECT_EQ((Url{"https://example.com/art/cover%20big.png?s=1", ""}).lastPathComponent(), "cover big.png");
    EXPECT_TRUE(folder.isFileUrl());
    EXPECT_FALSE((Url{"https://example.com/a", ""}).isFileUrl());
    EXPECT_EQ(Url::fromFilePath("/tmp/a b\n%.txt").text, "file:///tmp/a%20b%0A%25.txt");
    EXPECT_EQ(Url::fromFilePath("/tmp/a b\n%.txt").lastPathComponent(), "a b\n%.txt");
}

TEST(Url, FilePathGivesBackTheBytesOfTheNameWhateverTheyAre)
{
    // These names would break a careless conversion: the \xE9 byte is not valid UTF-8 here, a
    // literal %20 must not turn into a space, and ? and # must not start a query or fragment.
    for (const std::string path : {"/tmp/a b\n%.txt", "/tmp/caf\xE9.txt", "/tmp/c%20d.png", "/tmp/q?x#y", "/"}) {
        EXPECT_EQ(Url::fromFilePath(path).filePath(), path) << path;
    }
    EXPECT_EQ((Url{"file://localhost/etc/hosts", ""}).filePath(), "/etc/hosts");
    EXPECT_EQ((Url{"file:///tmp/a.txt?version=2#top", ""}).filePath(), "/tmp/a.txt");
    // Only this machine's files have a path here.
    EXPECT_EQ((Url{"file://server/share/a.txt", ""}).filePath(), std::nullopt);
    EXPECT_EQ((Url{"https://example.com/a.txt", ""}).filePath(), std::nullopt);
    EXPECT_EQ((Url{"file:", ""}).filePath(), std::nullopt);
}

struct NoteTextCase {
    const char* name;
    std::string title;
    std::string text;
    std::string displayTitle;
    std::string snippet;
    bool isEmpty;
    // GoogleTest finds this through argument-dependent lookup and prints the case's name instead
    // of its raw bytes.
    friend void PrintTo(const NoteTextCase& c, std::ostream* out) { *out << c.name; }
};

class NoteTexts : public ::testing::TestWithParam<NoteTextCase> {};

TEST_P(NoteTexts, DeriveTitleSnippetAndEmptiness)
{
    const auto& c = GetParam();
    const NoteItem note{Uuid::random(), c.title, c.text, Timestamp{0}, Timestamp{0}};
    EXPECT_EQ(note.displayTitle(), c.displayTitle);
    EXPECT_EQ(note.snippet(), c.snippet);
    EXPECT_EQ(note.isEmpty(), c.isEmpty);
}

// Lines of no length are dropped, but a line holding one space is kept: a, space and b joined by
// single spaces give three spaces between the letters. With a blank title the first line serves as
// title and leaves the snippet, so milk and eggs remain; with the title List the snippet keeps
// Shopping too. A title is trimmed, while a borrowed first line keeps its trailing spaces.
INSTANTIATE_TEST_SUITE_P(
    Notes, NoteTexts,
    ::testing::Values(
        NoteTextCase{"blank_title_takes_first_line", "  ", "\n\nShopping\nmilk\neggs", "Shopping", "milk eggs", false},
        NoteTextCase{"title_keeps_every_line_in_snippet", "List", "\n\nShopping\nmilk\neggs", "List",
                     "Shopping milk eggs", false},
        NoteTextCase{"spaces_only_is_empty", "", "   ", "New Note", "", true},
        NoteTextCase{"single_space_title_is_empty", " ", "", "New Note", "", true},
        NoteTextCase{"title_is_trimmed", "\t Groceries \n", "", "Groceries", "", false},
        NoteTextCase{"first_line_keeps_inner_trailing_spaces", "", "Call Bob  \nabout it", "Call Bob  ", "about it",
                     false},
        NoteTextCase{"space_only_piece_stays_in_snippet", "T", "a\n \nb", "T", "a   b", false},
        NoteTextCase{"unicode_line_breaks", "", "One\u2028Two\u2029Three\r\nFour", "One", "Two Three Four", false},
        NoteTextCase{"right_to_left_and_emoji", "", "\u05E9\u05DC\u05D5\u05DD \U0001F600\nnext",
                     "\u05E9\u05DC\u05D5\u05DD \U0001F600", "next", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipboardRetention, RawValuesAreSecondsAndOnlyThoseMatch)
{
    EXPECT_EQ(clipboardRetentionFromRawValue(3600), ClipboardRetention::oneHour);
    // There is no rounding to the nearest choice: 7200 lies between one and six hours and still
    // gives nothing.
    for (std::int64_t raw : {0, -10, 60, 7200}) EXPECT_EQ(clipboardRetentionFromRawValue(raw), std::nullopt) << raw;
    const std::pair<ClipboardRetention, const char*> labels[] = {
        {ClipboardRetention::tenSeconds, "10 seconds"}, {ClipboardRetention::tenMinutes, "10 minutes"},
        {ClipboardRetention::oneHour, "1 hour"},        {ClipboardRetention::sixHours, "6 hours"},
        {ClipboardRetention::twentyFourHours, "24 hours"}};
    for (auto [retention, text] : labels) {
        EXPECT_EQ(label(retention), text);
        EXPECT_EQ(seconds(retention), static_cast<double>(rawValue(retention)));
    }
}

TEST(AccentTheme, RawValuesLabelsAndColours)
{
    EXPECT_EQ(accentThemeFromRawValue("teal"), AccentTheme::teal);
    EXPECT_EQ(accentThemeFromRawValue("Teal"), std::nullopt);
    EXPECT_EQ(label(AccentTheme::graphite), "Graphite");
    EXPECT_EQ(color(AccentTheme::graphite), (Color{0.7, 0.7, 0.7, 1.0}));
    // A set ignores the order of the themes, so only the collection of labels is pinned.
    std::set<std::string> labels;
    for (AccentTheme theme : allAccentThemes) {
        labels.insert(label(theme));
        EXPECT_EQ(color(theme).alpha, 1.0);
    }
    EXPECT_EQ(labels, (std::set<std::string>{"Teal", "Blue", "Purple", "Pink", "Orange", "Green", "Graphite"}));
}

} // namespace
} // namespace brimvale
