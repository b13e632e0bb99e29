/*
 * Checks how the text printed by a player script becomes a MediaTrack. The parser splits the text
 * at line feeds into title, artist, album, source, playing, artwork, position and duration, needs
 * at least the first five, and fills in defaults for the rest. Numbers go through decimal(), which
 * is tested on its own because it turns a field it can't read as a whole into 0 rather than
 * rejecting the track.
 */
#include "media/NowPlayingParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace brimvale {
namespace {

struct ParseCase {
    const char* name;
    std::string output;
    std::optional<MediaTrack> expected; // sampledAt stays at its default
};

// Builds the expected value in field order with a default time stamp, as the parser leaves the
// time of reading to its caller.
MediaTrack track(std::string title, std::string artist, std::string album, std::string source, bool playing,
                 std::optional<std::string> artwork, double position, double duration)
{
    return {std::move(title),   std::move(artist), std::move(album), std::move(source), playing,
            std::move(artwork), position,          duration,         Timestamp{}};
}

class NowPlayingParse : public ::testing::TestWithParam<ParseCase> {};

// Compares whole optionals, so a case fails both on a wrong field and on a track where none is
// expected.
TEST_P(NowPlayingParse, FollowsTheFieldRules)
{
    EXPECT_EQ(NowPlayingParser::parse(GetParam().output), GetParam().expected);
}

// Nothing is trimmed: " TRUE " still means playing because "true" is searched for in any case,
// while "Spotify " keeps its space. A line feed in the title moves all later fields along, so
// "Spotify" is read as the playing flag and gives false, and "true" becomes the artwork. The last
// case passes its length of 28 because a plain literal would end at the first NUL; its position
// "1" plus NUL is not wholly a number and reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NowPlayingParse,
    ::testing::Values(ParseCase{"EmptyOutputIsNoTrack", "", std::nullopt},
                      ParseCase{"FourFieldsIsNoTrack", "a\nb\nc\nSpotify", std::nullopt},
                      ParseCase{"EightFields", "Song\nArtist\nAlbum\nSpotify\ntrue\nhttps://i/x.jpg\n12.5\n201.3",
                                track("Song", "Artist", "Album", "Spotify", true, "https://i/x.jpg", 12.5, 201.3)},
                      ParseCase{"FiveFieldsHaveNoArtworkPositionOrDuration", "Song\nArtist\nAlbum\nSpotify\nfalse",
                                track("Song", "Artist", "Album", "Spotify", false, std::nullopt, 0, 0)},
                      ParseCase{"SevenFieldsHaveNoDuration", "S\nA\nB\nApple Music\ntrue\n\n7",
                                track("S", "A", "B", "Apple Music", true, std::nullopt, 7, 0)},
                      ParseCase{"EmptyFieldsCountAndNothingIsTrimmed", "\n \n\nSpotify \n TRUE \n\n\n",
                                track("", " ", "", "Spotify ", true, std::nullopt, 0, 0)},
                      ParseCase{"PlayingIsTrueAnywhereInAnyCase", "S\nA\nB\nSpotify\nuntrueish\nx\n1\n2",
                                track("S", "A", "B", "Spotify", true, "x", 1, 2)},
                      ParseCase{"FalseIsNotPlaying", "S\nA\nB\nSpotify\nfalse\nx\n1\n2",
                                track("S", "A", "B", "Spotify", false, "x", 1, 2)},
                      ParseCase{"CommaDecimalReadsAsZero", "S\nA\nB\nSpotify\ntrue\nx\n12,5\n2",
                                track("S", "A", "B", "Spotify", true, "x", 0, 2)},
                      ParseCase{"LineFeedInTitleShiftsEveryField", "Two\nLines\nArtist\nAlbum\nSpotify\ntrue\n3\n4",
                                track("Two", "Lines", "Artist", "Album", false, "true", 3, 4)},
                      ParseCase{"FieldsAfterTheEighthAreIgnored", "S\nA\nB\nSpotify\ntrue\nx\n1\n2\n3\nrest",
                                track("S", "A", "B", "Spotify", true, "x", 1, 2)},
                      ParseCase{"NulAndInvalidBytesAreKeptVerbatim",
                                std::string("S\0t\nA\xFF\nB\nSpotify\ntrue\nx\n1\0\n2", 28),
                                track(std::string("S\0t", 3), "A\xFF", "B", "Spotify", true, "x", 0, 2)}),
    [](const auto& info) { return std::string(info.param.name); });

struct DecimalCase {
    const char* name;
    const char* field;
    double expected;
};

class NowPlayingDecimal : public ::testing::TestWithParam<DecimalCase> {};

// The expected values are compared exactly; a field that fails to parse shows up as 0, the same as
// a real zero.
TEST_P(NowPlayingDecimal, ReadsWholeFieldsInTheCLocale)
{
    EXPECT_EQ(NowPlayingParser::decimal(GetParam().field), GetParam().expected);
}

// The whole field has to be a number: "5s" gives 0, not 5, and " 5" gives 0 although strtod would
// skip the space. Signs, exponents, hexadecimal and infinity are accepted, so callers can receive
// a value that is not finite.
INSTANTIATE_TEST_SUITE_P(Cases, NowPlayingDecimal,
                         ::testing::Values(DecimalCase{"Plain", "83.25", 83.25}, DecimalCase{"Signed", "+2", 2},
                                           DecimalCase{"Exponent", "1.5e2", 150}, DecimalCase{"Hex", "0x10", 16},
                                           DecimalCase{"Infinity", "inf", INFINITY}, DecimalCase{"Empty", "", 0},
                                           DecimalCase{"LeadingSpace", " 5", 0}, DecimalCase{"LeadingTab", "\t5", 0},
                                           DecimalCase{"TrailingSpace", "5 ", 0}, DecimalCase{"TrailingText", "5s", 0},
                                           DecimalCase{"Comma", "12,5", 0}, DecimalCase{"Word", "missing value", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Kept out of the table because not-a-number never equals itself, so EXPECT_EQ would fail even on
// the right result.
TEST(NowPlayingDecimalNotANumber, NanIsANumber)
{
    EXPECT_TRUE(std::isnan(NowPlayingParser::decimal("nan")));
}

} // namespace
} // namespace brimvale
