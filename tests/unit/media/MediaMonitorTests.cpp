/*
 * Drives a MediaMonitor through a hand-advanced scheduler against a fake player backend, so
 * polling, track choice, command routing and shutdown are checked without real time or real
 * players. A test sets the tracks on the fake, moves the scheduler on, then compares the fake's
 * call log with the tracks the monitor published. Work the monitor queues runs only when the test
 * advances or drains the scheduler, so a track must be set before the step that should read it.
 * Polls fall due 0.12 s after a start, command or notification, at once after a seek, and
 * otherwise on a 2.5 s timer.
 */
#include "media/MediaMonitor.h"
#include "media/NullPlayerBackend.h"
#include "support/ManualScheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimvale {
namespace {

using ::testing::ElementsAre;

// Players whose state the test sets; records what reaches them.
class FakePlayers final : public NullPlayerBackend {
public:
    // Logs the read before answering, so the log also shows the order in which a poll asks the two
    // players.
    std::optional<MediaTrack> readTrack(PlayerRole role) override
    {
        calls.push_back(role == PlayerRole::music ? "read music" : "read spotify");
        return role == PlayerRole::music ? music : spotify;
    }
    void sendCommand(PlayerRole role, PlayerCommand command) override
    {
        // Indexed by the enum's numeric value, so this order has to match the declaration order of
        // PlayerCommand; reordering either one would log the wrong command.
        static const char* names[] = {"playpause", "next", "previous"};
        calls.push_back(std::string(names[static_cast<int>(command)]) + " " + name(role));
    }
    void seek(PlayerRole role, double seconds) override
    {
        // std::to_string prints six decimals, so a seek to 42 is logged as "seek music 42.000000".
        calls.push_back("seek " + name(role) + " " + std::to_string(seconds));
    }
    // Keeps the monitor's handler so that a test can call changed() to play the part of a player
    // notification.
    void startObserving(std::function<void()> handler) override { changed = std::move(handler); }
    void stopObserving() override { changed = nullptr; }
    void discardArtwork() override { calls.push_back("discard artwork"); }

    static std::string name(PlayerRole role) { return role == PlayerRole::music ? "music" : "spotify"; }
    // Gives one entry per poll: a poll reads both players, so counting only the Music reads avoids
    // counting it twice.
    std::vector<std::string> polls() const
    {
        std::vector<std::string> reads;
        for (const auto& c : calls) {
            if (c == "read music") reads.push_back(c);
        }
        return reads;
    }

    // An empty optional stands for a player that has no track to report.
    std::optional<MediaTrack> music;
    std::optional<MediaTrack> spotify;
    std::function<void()> changed;
    std::vector<std::string> calls;
};

MediaTrack song(std::string title, std::string source, bool playing)
{
    // Position 10 and duration 100 are arbitrary but fixed; the time stamp stays at its default so
    // that a test can tell when the monitor has filled it in.
    return {std::move(title), "Artist", "Album", std::move(source), playing, std::nullopt, 10, 100, Timestamp{}};
}

class MediaMonitorTest : public ::testing::Test {
protected:
    MediaMonitorTest()
    {
        // Both queues and the timer come from the one scheduler, so a single advance carries a
        // poll from the media queue through to publication on the main queue.
        monitor = MediaMonitor::create(players, scheduler.mainQueue(), scheduler.makeQueue("media"), scheduler);
        subscription = monitor->track().subscribe([this](const MediaTrack& t) { published.push_back(t); });
        // Without this, each count of published tracks below would be one too high.
        published.clear(); // the current value, delivered at once
    }

    // Members are destroyed in reverse order: the subscription goes before the vector its callback
    // writes to, and the monitor before the players and scheduler it was given.
    ManualScheduler scheduler;
    std::shared_ptr<FakePlayers> players = std::make_shared<FakePlayers>();
    std::shared_ptr<MediaMonitor> monitor;
    std::vector<MediaTrack> published;
    Subscription subscription;
};

// The title alone identifies the winner; "Nothing Playing" marks the cases where the empty track
// is expected.
struct ChoiceCase {
    const char* name;
    std::optional<MediaTrack> music, spotify;
    std::string chosenTitle;
};

class MediaMonitorChoice : public MediaMonitorTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MediaMonitorChoice, PicksTheTrackByTheRulesAndRoutesCommandsToIt)
{
    players->music = GetParam().music;
    players->spotify = GetParam().spotify;
    monitor->start();
    // Lands exactly on the first poll, so the clock still shows the time of the read when the
    // stamp is compared with now() below.
    scheduler.advanceBySeconds(0.12);
    ASSERT_THAT(players->calls, ElementsAre("read music", "read spotify"));
    EXPECT_EQ(monitor->track().get().title, GetParam().chosenTitle);
    const MediaTrack& shown = monitor->track().get();
    if (GetParam().chosenTitle == "Nothing Playing") {
        EXPECT_EQ(shown, MediaTrack::empty());
    } else {
        EXPECT_EQ(shown.sampledAt, scheduler.now()) << "stamped when read";
    }

    // The command must follow the choice just made, and goes to Music when nothing was chosen.
    // runReady does not move the clock, so the follow-up poll is not yet due and the command is
    // still the last call logged.
    monitor->next();
    scheduler.runReady();
    const bool spotifyChosen = monitor->track().get().source == "Spotify";
    EXPECT_EQ(players->calls.back(), spotifyChosen ? "next spotify" : "next music");
}

// A playing track beats a paused one, and Music beats Spotify when both are in the same state. A
// title matters only for paused tracks: untitled paused Music yields to paused "s", yet untitled
// playing Music wins over playing "s" and the shown title is "". If both are paused without
// titles, the empty track stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaMonitorChoice,
    ::testing::Values(
        ChoiceCase{"BothPlayingChoosesMusic", song("m", "Apple Music", true), song("s", "Spotify", true), "m"},
        ChoiceCase{"MusicPausedSpotifyPlayingChoosesSpotify", song("m", "Apple Music", false),
                   song("s", "Spotify", true), "s"},
        ChoiceCase{"BothPausedChoosesMusic", song("m", "Apple Music", false), song("s", "Spotify", false), "m"},
        ChoiceCase{"MusicPausedWithoutTitleChoosesPausedSpotify", song("", "Apple Music", false),
                   song("s", "Spotify", false), "s"},
        ChoiceCase{"PlayingWithoutTitleStillWins", song("", "Apple Music", true), song("s", "Spotify", true), ""},
        ChoiceCase{"NeitherRunningKeepsTheEmptyTrack", std::nullopt, std::nullopt, "Nothing Playing"},
        ChoiceCase{"OnlyUntitledPausedTracksGiveTheEmptyTrack", song("", "Apple Music", false),
                   song("", "Spotify", false), "Nothing Playing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaMonitorTest, NothingPlayingFromTheStartPublishesNothingAndCommandsGoToMusic)
{
    monitor->start();
    // The polls fall at 0.12, 2.5 and 5.0 s, which makes the three expected below.
    scheduler.advanceBySeconds(6); // first poll plus two timer polls
    EXPECT_EQ(players->polls().size(), 3u);
    // The empty track equals the value already held, so none of the three polls publishes it
    // again.
    EXPECT_TRUE(published.empty());
    monitor->playPause();
    scheduler.runReady();
    EXPECT_EQ(players->calls.back(), "playpause music");
}

TEST_F(MediaMonitorTest, PollsEveryTwoAndAHalfSecondsAndRepublishesTheSameTrackWithANewSample)
{
    players->music = song("m", "Apple Music", false);
    monitor->start();
    scheduler.advanceBySeconds(0.12);
    ASSERT_EQ(published.size(), 1u);
    // Brings the clock to 2.499 s, just short of the timer; the next step of 0.001 s reaches it.
    scheduler.advanceBySeconds(2.5 - 0.12 - 0.001);
    EXPECT_EQ(published.size(), 1u) << "the timer's first deadline is 2.5 s after start";
    scheduler.advanceBySeconds(0.001);
    ASSERT_EQ(published.size(), 2u);
    // The first sample was taken at 0.12 s and the second at 2.5 s, hence 2.38. The new time stamp
    // makes the otherwise identical track count as a change.
    EXPECT_NEAR(published[1].sampledAt - published[0].sampledAt, 2.38, 1e-6);
    scheduler.advanceBySeconds(2.5);
    EXPECT_EQ(published.size(), 3u);
}

TEST_F(MediaMonitorTest, TrackThatStopsPublishesTheEmptyTrackOnce)
{
    players->spotify = song("s", "Spotify", true);
    monitor->start();
    scheduler.advanceBySeconds(0.12);
    players->spotify.reset();
    // Covers the timer polls at 2.5, 5, 7.5 and 10 s. The first replaces "s" with the empty track;
    // the other three find the same empty value and publish nothing.
    scheduler.advanceBySeconds(2.5 * 4);
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[0].title, "s");
    EXPECT_EQ(published[1], MediaTrack::empty());
}

TEST_F(MediaMonitorTest, NotificationsWithinTheWindowCoalesceIntoOnePoll)
{
    monitor->start();
    scheduler.advanceBySeconds(1);
    // Taken at 1 s, after the first poll. All that follows ends at 1.74 s, before the 2.5 s timer,
    // so only notifications can add polls.
    const auto before = players->polls().size();
    players->changed();
    scheduler.advanceBySeconds(0.05);
    players->changed();
    players->changed();
    // The window opened at 1.0 s and the clock is now at 1.119 s. The notifications at 1.05 s did
    // not extend it, so the poll comes at 1.12 s.
    scheduler.advanceBySeconds(0.069);
    EXPECT_EQ(players->polls().size(), before) << "not yet 0.12 s after the first";
    scheduler.advanceBySeconds(0.001);
    EXPECT_EQ(players->polls().size(), before + 1);
    scheduler.advanceBySeconds(0.5);
    EXPECT_EQ(players->polls().size(), before + 1);
    players->changed(); // a new window opens after the poll
    scheduler.advanceBySeconds(0.12);
    EXPECT_EQ(players->polls().size(), before + 2);
}

TEST_F(MediaMonitorTest, CommandGoesToTheLastChosenPlayerUntilThePollAfterItSwitches)
{
    players->spotify = song("s", "Spotify", true);
    monitor->start();
    scheduler.advanceBySeconds(0.12);
    // The monitor has not read this yet, so both next() calls still go to Spotify. Their shared
    // poll at 0.24 s finds both playing and chooses Music, which is where previous() then goes.
    players->music = song("m", "Apple Music", true); // Music starts meanwhile
    monitor->next();
    monitor->next();
    scheduler.advanceBySeconds(0.12);
    monitor->previous();
    scheduler.runReady();
    EXPECT_THAT(players->calls, ElementsAre("read music", "read spotify", "next spotify", "next spotify", "read music",
                                            "read spotify", "previous music"))
        << "two commands in a row share one follow-up poll";
    // Runs the poll that previous() asked for; it must come after the log has been compared, as it
    // adds two more reads.
    scheduler.advanceBySeconds(0.12);
    EXPECT_EQ(monitor->track().get().title, "m");
}

TEST_F(MediaMonitorTest, SeekClampsThenPollsAtOnce)
{
    players->music = song("m", "Apple Music", true);
    // The monitor was never started, so seeking needs neither the timer nor an earlier poll. Both
    // -5 and not-a-number become 0, and each seek is followed by its own poll with no 0.12 s wait.
    monitor->seek(-5);
    monitor->seek(std::nan(""));
    monitor->seek(42);
    scheduler.runReady();
    EXPECT_THAT(players->calls,
                ElementsAre("seek music 0.000000", "read music", "read spotify", "seek music 0.000000", "read music",
                            "read spotify", "seek music 42.000000", "read music", "read spotify"));
}

TEST_F(MediaMonitorTest, StopEndsPollingAndObservingAndDiscardsArtworkButLetsAScheduledPollRun)
{
    monitor->start();
    scheduler.advanceBySeconds(1);
    // Asks for a poll at 1.12 s, after the stop below. That poll still runs, which is why two
    // reads follow "discard artwork", but the timer adds none in the ten seconds after it.
    players->changed();
    auto handler = players->changed;
    monitor->stop();
    EXPECT_FALSE(players->changed) << "observing stopped";
    scheduler.advanceBySeconds(10);
    EXPECT_THAT(players->calls,
                ElementsAre("read music", "read spotify", "discard artwork", "read music", "read spotify"));
}

TEST_F(MediaMonitorTest, ReleasedMonitorLeavesQueuedWorkUndone)
{
    players->music = song("m", "Apple Music", true);
    monitor->start();
    monitor->playPause();
    // A copy, so that it can still be called after the monitor is gone, whether or not the release
    // clears the fake's own handler.
    auto handler = players->changed;
    subscription.reset();
    monitor.reset();
    // A late notification must do nothing once the monitor is released. The queued command and
    // first poll had not run either, so the log stays empty.
    handler();
    scheduler.advanceBySeconds(10);
    EXPECT_TRUE(players->calls.empty());
}

} // namespace
} // namespace brimvale
