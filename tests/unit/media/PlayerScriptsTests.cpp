/*
 * Pins down the exact AppleScript text sent to the players: the two read scripts, the play
 * commands, seeking and the cover export. The texts are compared by length and by telling
 * fragments, or in full where they are short, so that a stray space or line break shows up.
 * Seeking depends on positionText, which has its own table because the number must be written
 * without an exponent.
 */
#include "media/PlayerScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace brimvale {
namespace {

TEST(PlayerScripts, ReadScriptsHaveTheirExactLengthsAndShape)
{
    const std::string& music = PlayerScripts::musicRead();
    const std::string& spotify = PlayerScripts::spotifyRead();
    // Any edit to a read script, even to its white space, changes these counts and must be made
    // here as well.
    EXPECT_EQ(music.size(), 447u);
    EXPECT_EQ(spotify.size(), 387u);
    for (const std::string* script : {&music, &spotify}) {
        EXPECT_EQ(script->back(), '"') << "no line feed after the last line";
        EXPECT_EQ(script->find('\r'), std::string::npos);
        EXPECT_EQ(script->find('\t'), std::string::npos);
    }
    // Music's duration is passed on as it is, while Spotify's is divided by 1000 in the script, so
    // the parser gets both in the same unit.
    EXPECT_NE(music.find("\" & tid & \"\n\" & player position & \"\n\" & duration of current track\n"),
              std::string::npos);
    EXPECT_NE(spotify.find("\n\" & ((duration of current track) / 1000)\n  end tell\nend if\nreturn \"\""),
              std::string::npos);
}

TEST(PlayerScripts, CommandScriptIsThreeLinesAroundTheTargetAndCommand)
{
    EXPECT_EQ(PlayerScripts::command("Spotify", "playpause"),
              "if application \"Spotify\" is running then\n  tell application \"Spotify\" to playpause\nend if");
    EXPECT_EQ(PlayerScripts::command("Music", "next track"),
              "if application \"Music\" is running then\n  tell application \"Music\" to next track\nend if");
}

TEST(PlayerScripts, SeekScriptCarriesThePositionText)
{
    EXPECT_EQ(PlayerScripts::seek("Music", 83.25), "if application \"Music\" is running then\n"
                                                   "  tell application \"Music\" to set player position to 83.25\n"
                                                   "end if");
}

struct PositionCase {
    const char* name;
    double seconds;
    const char* text;
};

class PositionText : public ::testing::TestWithParam<PositionCase> {};

// The text must read back as the same double in the fewest digits and must contain a point, so 42
// becomes "42.0".
TEST_P(PositionText, IsTheShortestRoundTripWithAPoint)
{
    EXPECT_EQ(PlayerScripts::positionText(GetParam().seconds), GetParam().text);
}

// Values that would usually print with an exponent are written out: 1e-7 gives "0.0000001".
// Infinity has no such form and becomes "0.0", and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionText,
    ::testing::Values(PositionCase{"WholeSecondsGainPointZero", 42, "42.0"}, PositionCase{"Zero", 0, "0.0"},
                      PositionCase{"NegativeZeroLosesItsSign", -0.0, "0.0"}, PositionCase{"Fraction", 83.25, "83.25"},
                      PositionCase{"ShortestOfOneTenth", 0.1, "0.1"},
                      PositionCase{"NoExponentForLargeValues", 1e21, "1000000000000000000000.0"},
                      PositionCase{"NoExponentForTinyValues", 1e-7, "0.0000001"},
                      PositionCase{"InfinityBecomesZero", std::numeric_limits<double>::infinity(), "0.0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerScripts, ArtworkExportIsHeadPathTail)
{
    const std::string path = "/tmp/brimvale-art-123.jpg";
    const std::string script = PlayerScripts::artworkExport(path);
    // The path is 25 characters long, so the script has 246 + 25 + 173 = 444. It sits between two
    // quotes, at indexes 245 and 271, and is inserted unchanged.
    EXPECT_EQ(script.size(), 246 + path.size() + 173);
    EXPECT_EQ(script.substr(0, 246).back(), '"');
    EXPECT_EQ(script.substr(246, path.size()), path);
    EXPECT_EQ(script[246 + path.size()], '"');
    EXPECT_NE(script.find("\n        set artworkFile to open for access POSIX file \"/tmp/brimvale-art-123.jpg\" with "
                          "write permission\n"),
              std::string::npos);
    EXPECT_TRUE(script.ends_with("    end try\n  end tell\nend if"));
}

} // namespace
} // namespace brimvale
