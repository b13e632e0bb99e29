#include "media/ScriptPlayerBackend.h"

#include "media/MediaMonitor.h"
#include "media/PlayerScripts.h"
#include "support/ManualScheduler.h"

#include "RecordingLog.h"
#include "StandIn.h"
#include "TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::readFile;
using testing::RecordingLog;
using testing::TempDir;
using testing::writeFile;
using testing::writeStandIn;

// A stand-in for the script tool: records every script it is given, answers the read scripts
// with the canned text in "music" or "spotify", and writes a cover file for the export script
// while "has-artwork" exists.
class StandInTool {
public:
    // Writes the tool as a shell script that counts its runs in "count" and saves its standard
    // input as call1, call2 and so on. It then tells the script kinds apart by searching that
    // text, so these phrases must match what PlayerScripts produces. For an export it cuts the
    // target path out of the POSIX file line and writes "JPEG" there; commands and seeks are only
    // recorded.
    StandInTool()
    {
        const std::string d = dir.path().string();
        executable = writeStandIn(
            dir, "tool",
            "d='" + d +
                "'\n"
                "n=$(cat \"$d/count\" 2>/dev/null || echo 0); n=$((n+1)); echo $n > \"$d/count\"\n"
                "cat > \"$d/call$n\"\n"
                "if grep -q 'open for access POSIX file' \"$d/call$n\"; then\n"
                "  [ -e \"$d/has-artwork\" ] || exit 0\n"
                "  p=$(sed -n 's/.*POSIX file \"\\(.*\\)\" with write permission$/\\1/p' \"$d/call$n\")\n"
                "  printf 'JPEG' > \"$p\"\n"
                "elif grep -q 'return name of current track' \"$d/call$n\"; then\n"
                "  if grep -q 'tell application \"Music\"' \"$d/call$n\"; then cat \"$d/music\" 2>/dev/null;\n"
                "  else cat \"$d/spotify\" 2>/dev/null; fi\n"
                "fi\n");
        // Must exist beforehand: the tool's redirection creates the cover file but not its folder,
        // and artFiles() lists the folder.
        std::filesystem::create_directory(dir / "art");
        prefix = (dir / "art" / "brimvale-art-").string();
    }

    // Until this is called the file is missing, so the tool prints nothing and the player counts
    // as having no track.
    void music(const std::string& output) { writeFile(dir / "music", output); }
    void spotify(const std::string& output) { writeFile(dir / "spotify", output); }
    // The tool looks only at whether the file exists, so its content can stay empty.
    void hasArtwork(bool has)
    {
        if (has)
            writeFile(dir / "has-artwork", "");
        else
            std::filesystem::remove(dir / "has-artwork");
    }

    // Runs are numbered from 1 without gaps, so the first missing file marks the end, and the
    // result is in the order the tool was started.
    std::vector<std::string> scripts() const
    {
        std::vector<std::string> all;
        for (int n = 1; std::filesystem::exists(dir / ("call" + std::to_string(n))); ++n) {
            all.push_back(readFile(dir / ("call" + std::to_string(n))));
        }
        return all;
    }
    std::vector<std::string> artFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "art")) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order; sorting lets the tests compare with
        // ElementsAre.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Repeats the backend's naming rule, prefix + key + ".jpg". The key has to be in its sanitised
    // form already, for example "Night_Drive_Low_Tide".
    std::string artPath(const std::string& key) const { return prefix + key + ".jpg"; }

    TempDir dir;
    std::string executable;
    std::string prefix;
};

struct KeyCase {
    const char* name;
    std::string databaseID, title, artist;
    std::string sanitizedKey;
};

class MusicArtworkKey : public ::testing::TestWithParam<KeyCase> {};

// Runs key() and sanitized() together, as the result becomes part of a file name and of the quoted
// path inside the export script.
TEST_P(MusicArtworkKey, IsSanitisedToLettersMarksDigitsAndUnderscores)
{
    const auto& c = GetParam();
    EXPECT_EQ(MusicArtworkStore::sanitized(MusicArtworkStore::key(c.databaseID, c.title, c.artist)), c.sanitizedKey);
}

// A database ID is used alone; without one, title and artist are joined by a separator that ends
// up as an underscore. Each character other than a letter, mark, digit or underscore becomes one
// underscore, counted by Unicode scalar: the four-byte emoji gives one, and the separator before
// the empty artist gives the second in "__". Bytes that are not valid UTF-8 are replaced one by
// one, so "ab" with two of them gives "ab__".
INSTANTIATE_TEST_SUITE_P(
    Cases, MusicArtworkKey,
    ::testing::Values(KeyCase{"DatabaseIDWinsOverTitle", "4711", "Any Title", "Any Artist", "4711"},
                      KeyCase{"TitleAndArtistWithoutID", "", "Night Drive", "Low Tide", "Night_Drive_Low_Tide"},
                      KeyCase{"SlashesAndSpaces", "", "A/B", "C D", "A_B_C_D"},
                      KeyCase{"QuotesBackslashesAndDotsNeverSurvive", "", "\"; do shell script \"x", "..\\..",
                              "___do_shell_script__x______"},
                      KeyCase{"NonLatinLettersMarksAndDigitsStay", "", "Ночь é\xCC\x81", "\xD9\xA3",
                              "Ночь_é\xCC\x81_\xD9\xA3"},
                      KeyCase{"EachInvalidByteBecomesOneUnderscore", "ab\xFF\xFE", "", "", "ab__"},
                      KeyCase{"EmojiIsOneScalar", "", "\xF0\x9F\x8E\xB5", "", "__"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptPlayerBackend, SendsTheReadScriptsAndParsesTheirResults)
{
    StandInTool tool;
    RecordingLog log;
    ScriptPlayerBackend backend(log, tool.executable, tool.prefix);
    // Ends with a line feed as a real tool's output would; the duration still has to come out as
    // exactly 201.3.
    tool.spotify("Song\nArtist\nAlbum\nSpotify\ntrue\nhttps://i.scdn.co/image/ab\n12.5\n201.3\n");
    const auto spotify = backend.readTrack(PlayerRole::spotify);
    const auto music = backend.readTrack(PlayerRole::music);

    ASSERT_TRUE(spotify);
    // Spotify's artwork field is passed through as it is, with no export script, as the recorded
    // scripts below confirm.
    EXPECT_EQ(spotify->artworkLocation, "https://i.scdn.co/image/ab");
    EXPECT_EQ(spotify->duration, 201.3);
    EXPECT_FALSE(music) << "Music printed nothing";
    EXPECT_THAT(tool.scripts(), ElementsAre(PlayerScripts::spotifyRead(), PlayerScripts::musicRead()));
    EXPECT_TRUE(log.lines.empty());
}

TEST(ScriptPlayerBackend, MusicCoverIsExportedOnceThenReused)
{
    StandInTool tool;
    RecordingLog log;
    ScriptPlayerBackend backend(log, tool.executable, tool.prefix);
    tool.hasArtwork(true);
    // The sixth field, where Music reports its database ID, is empty here, so the cover is named
    // after title and artist.
    tool.music("Night Drive\nLow Tide\nAlbum\nApple Music\ntrue\n\n1\n2");

    const auto first = backend.readTrack(PlayerRole::music);
    const auto second = backend.readTrack(PlayerRole::music);

    const std::string path = tool.artPath("Night_Drive_Low_Tide");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->artworkLocation, path);
    EXPECT_EQ(second->artworkLocation, path);
    // Three scripts for two reads: the second read finds the file already there and skips the
    // export.
    EXPECT_THAT(tool.scripts(), ElementsAre(PlayerScripts::musicRead(), PlayerScripts::artworkExport(path),
                                            PlayerScripts::musicRead()));
    EXPECT_EQ(readFile(path), "JPEG");
}

TEST(ScriptPlayerBackend, TrackWithoutCoverHasNoArtworkAndIsRetriedEveryRead)
{
    StandInTool tool;
    RecordingLog log;
    ScriptPlayerBackend backend(log, tool.executable, tool.prefix);
    // With "has-artwork" absent the export script runs but leaves no file, so the track must come
    // back without a location, not with a path to nothing.
    tool.music("Song\nArtist\nAlbum\nApple Music\nfalse\n99\n1\n2");
    EXPECT_EQ(backend.readTrack(PlayerRole::music)->artworkLocation, std::nullopt);
    EXPECT_EQ(backend.readTrack(PlayerRole::music)->artworkLocation, std::nullopt);
    const auto scripts = tool.scripts();
    // Read, export, read, export: a failed export is not remembered, so a cover that turns up
    // later can still be picked up.
    ASSERT_EQ(scripts.size(), 4u);
    EXPECT_EQ(scripts[1], PlayerScripts::artworkExport(tool.artPath("99")));
    EXPECT_EQ(scripts[3], scripts[1]);
}

// Music plays tracks that all have covers, through a backend that exports them.
class ScriptPlayerBackendCovers : public ::testing::Test {
protected:
    ScriptPlayerBackendCovers() { tool.hasArtwork(true); }

    // Music plays the track with database ID `id`; the cover path the backend gives.
    std::optional<std::string> play(int id)
    {
        // The ID goes in the sixth field, so each number gives a cover of its own although title
        // and artist stay the same.
        tool.music("T\nA\nB\nApple Music\ntrue\n" + std::to_string(id) + "\n0\n1");
        return backend.readTrack(PlayerRole::music)->artworkLocation;
    }

    // The tool and log must be declared before the backend, whose initialiser uses both.
    StandInTool tool;
    RecordingLog log;
    ScriptPlayerBackend backend{log, tool.executable, tool.prefix};
};

TEST_F(ScriptPlayerBackendCovers, KeepsThoseOfTheLastFiveTracksAndReuseDeletesNothing)
{
    // Seven exports with room for five: the files of tracks 1 and 2 are deleted as 6 and 7 arrive.
    for (int id = 1; id <= 7; ++id)
        play(id);
    EXPECT_THAT(tool.artFiles(), ElementsAre("brimvale-art-3.jpg", "brimvale-art-4.jpg", "brimvale-art-5.jpg",
                                             "brimvale-art-6.jpg", "brimvale-art-7.jpg"));

    // Back to track 4: its file is reused and becomes the most recent, so 3 is the next to go.
    EXPECT_EQ(play(4), tool.artPath("4"));
    EXPECT_EQ(tool.artFiles().size(), 5u);
    play(8);
    // The list runs from oldest to most recent. Reusing 4 turned 3,4,5,6,7 into 3,5,6,7,4, so
    // adding 8 pushed out 3 and not 4.
    EXPECT_THAT(backend.artwork().artworkPaths(), ElementsAre(tool.artPath("5"), tool.artPath("6"), tool.artPath("7"),
                                                              tool.artPath("4"), tool.artPath("8")));
    EXPECT_THAT(tool.artFiles(), ElementsAre("brimvale-art-4.jpg", "brimvale-art-5.jpg", "brimvale-art-6.jpg",
                                             "brimvale-art-7.jpg", "brimvale-art-8.jpg"));

    // Deletes every file still listed, which here is all five in the folder.
    backend.discardArtwork();
    EXPECT_THAT(tool.artFiles(), IsEmpty());
}

TEST_F(ScriptPlayerBackendCovers, OneExportedAgainAfterItsFileVanishedIsListedOnceAndKept)
{
    for (int id = 1; id <= 5; ++id)
        play(id);
    // The store still lists track 1 as its oldest entry at this point, although the file is gone.
    std::filesystem::remove(tool.artPath("1")); // a cleaner of the temporary folder took it

    EXPECT_EQ(play(1), tool.artPath("1"));
    // The old entry has to move to the end, not be joined by a second one. A leftover at the front
    // would be the next to be dropped, and dropping it would delete the file just exported.
    EXPECT_THAT(backend.artwork().artworkPaths(), ElementsAre(tool.artPath("2"), tool.artPath("3"), tool.artPath("4"),
                                                              tool.artPath("5"), tool.artPath("1")));
    EXPECT_TRUE(std::filesystem::exists(tool.artPath("1")));
    // A sixth track drops 2, now the oldest, while the re-exported cover of 1 stays.
    play(6);
    EXPECT_THAT(tool.artFiles(), ElementsAre("brimvale-art-1.jpg", "brimvale-art-3.jpg", "brimvale-art-4.jpg",
                                             "brimvale-art-5.jpg", "brimvale-art-6.jpg"));
}

TEST(ScriptPlayerBackend, FilesFromEarlierRunsAreReusedButNeverListedForDeletion)
{
    StandInTool tool;
    RecordingLog log;
    // Put in place before the backend exists, as if an earlier run had left it. "has-artwork" is
    // not set, so the tool would not write a cover itself.
    writeFile(tool.artPath("42"), "old");
    {
        ScriptPlayerBackend backend(log, tool.executable, tool.prefix);
        tool.music("T\nA\nB\nApple Music\ntrue\n42\n0\n1");
        EXPECT_EQ(backend.readTrack(PlayerRole::music)->artworkLocation, tool.artPath("42"));
        backend.discardArtwork(); // the reused file is listed now, so it goes
    }
    EXPECT_THAT(tool.artFiles(), IsEmpty());
}

TEST(ScriptPlayerBackend, PlayerThatNeverAnswersGivesNoTrack)
{
    TempDir dir;
    RecordingLog log;
    // exec makes the sleeping process the child itself. The 200 ms limit is real time and applies
    // to each script, so the two reads below take about 0.4 s together.
    ScriptPlayerBackend backend(log, writeStandIn(dir, "tool", "exec sleep 100000\n"), (dir / "art-").string(),
                                std::chrono::milliseconds(200));
    // A time-out looks to the caller just like a player with nothing to report.
    EXPECT_EQ(backend.readTrack(PlayerRole::music), std::nullopt);
    EXPECT_EQ(backend.readTrack(PlayerRole::spotify), std::nullopt);
}

// The whole road through the monitor, with the real runner and byte-exact scripts.
TEST(ScriptPlayerBackend, MonitorRoutesCommandsToThePlayerOfTheLastPoll)
{
    StandInTool tool;
    RecordingLog log;
    ManualScheduler scheduler;
    auto backend = std::make_shared<ScriptPlayerBackend>(log, tool.executable, tool.prefix);
    auto monitor = MediaMonitor::create(backend, scheduler.mainQueue(), scheduler.makeQueue("media"), scheduler);

    // The monitor has not been started, so commands work without it. This also asks for a poll at
    // 0.12 s, which the start below shares, so only one pair of read scripts comes before the
    // seek.
    monitor->playPause(); // before any poll: Music
    scheduler.runReady();
    // Has to be set before the clock moves on, since the poll reads the file when it runs.
    tool.spotify("S\nA\nB\nSpotify\ntrue\n\n1\n2");
    monitor->start();
    // The clock is virtual, but the scripts are not: the tool runs to its end inside this call, so
    // the result can be checked straight away.
    scheduler.advanceBySeconds(0.2); // the poll 0.12 s after start chooses Spotify
    EXPECT_EQ(monitor->track().get().source, "Spotify");
    // Goes to Spotify, the player the poll chose, and the negative position arrives in the script
    // as 0.0.
    monitor->seek(-3);
    scheduler.runReady();

    const auto scripts = tool.scripts();
    // Guards the indexing below. At least five, as the poll after the seek goes on to read Spotify
    // too.
    ASSERT_GE(scripts.size(), 5u);
    EXPECT_EQ(scripts[0], PlayerScripts::command("Music", "playpause"));
    EXPECT_EQ(scripts[1], PlayerScripts::musicRead());
    EXPECT_EQ(scripts[2], PlayerScripts::spotifyRead());
    EXPECT_EQ(scripts[3], "if application \"Spotify\" is running then\n"
                          "  tell application \"Spotify\" to set player position to 0.0\n"
                          "end if");
    EXPECT_EQ(scripts[4], PlayerScripts::musicRead()) << "a seek polls at once";
    monitor->stop();
}

} // namespace
} // namespace brimvale
