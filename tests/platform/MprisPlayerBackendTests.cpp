/*
 * Drives the MPRIS backend, its signal relay and the media monitor against real mpv processes and
 * one scripted player, with the session bus in between. The monitor tests follow a track from
 * player through backend and queue to the published value, then send commands back the same way.
 * The direct backend tests count bus calls and measure time to pin down when a player is asked
 * again. Signals and queued results arrive through the Qt main loop, so a test has to spin it with
 * runUntil before it can see them. Reads of the in-process player must leave the main thread,
 * because that same loop answers them.
 */
#include "platform/linux/mpris/MprisPlayerBackend.h"
#include "platform/linux/mpris/MprisSignalRelay.h"

#include "media/MediaMonitor.h"
#include "platform/qt/QtMainQueue.h"
#include "support/ThreadSerialQueue.h"

#include "MpvPlayer.h"
#include "TempDir.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QEventLoop>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using testing::MpvPlayer;
using testing::TempDir;

// Spins the event loop until `done` holds, failing after a generous bound.
template <class Done> bool runUntil(Done done, std::chrono::milliseconds bound = 20s)
{
    // The predicate runs on the calling thread, from a timer inside this nested loop, so signals
    // and queued tasks are delivered between two checks. A predicate that blocks holds up the loop
    // too, and the bound can then be overrun by that long.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(10);
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    // A condition that already holds skips the loop, and then no events are processed at all.
    // Either way `done` is evaluated once more for the result, so it must be repeatable: one that
    // makes bus calls makes them again here.
    if (!done()) loop.exec();
    return done();
}

// Counts the reads that reach the real backend, so a test can wait for polls to happen.
class CountingBackend final : public PlayerBackend {
public:
    explicit CountingBackend(std::shared_ptr<PlayerBackend> inner)
        : inner_(std::move(inner))
    {
    }
    std::optional<MediaTrack> readTrack(PlayerRole role) override
    {
        auto track = inner_->readTrack(role);
        // Counted after the inner read returns, so a test that sees the number rise knows that
        // read has finished.
        ++reads;
        return track;
    }
    void sendCommand(PlayerRole role, PlayerCommand command) override { inner_->sendCommand(role, command); }
    void seek(PlayerRole role, double seconds) override { inner_->seek(role, seconds); }
    void startObserving(std::function<void()> changed) override { inner_->startObserving(std::move(changed)); }
    void stopObserving() override { inner_->stopObserving(); }
    void discardArtwork() override { inner_->discardArtwork(); }
    // Atomic because the test thread polls it while reads may be counted on the media queue.
    std::atomic<int> reads{0};

private:
    std::shared_ptr<PlayerBackend> inner_;
};

// Wires a monitor to the session bus for tests that start their own players. A test creates its
// players first and then calls startMonitor(); `shown()` and `backend` are unusable before that
// call.
class MprisMonitor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under scripts/with-test-peers.sh";
    }
    void TearDown() override
    {
        // The monitor is null when SetUp failed, since googletest runs TearDown even then.
        // Stopping comes first because stop() still queues work, which the queue must accept and
        // finish below.
        if (monitor) monitor->stop();
        // The queue ends first, finishing the artwork clean-up that stop() queued, so that no
        // task of it outlives the monitor or the players.
        EXPECT_TRUE(mediaQueue.stop(std::chrono::seconds(10)));
        // The subscription's callback writes to `published` through `this`, so it is cut before
        // the monitor that feeds it is released.
        subscription.reset();
        monitor.reset();
    }

    void startMonitor()
    {
        backend =
            std::make_shared<CountingBackend>(std::make_shared<MprisPlayerBackend>(QDBusConnection::sessionBus()));
        monitor = MediaMonitor::create(backend, mainQueue, mediaQueue, SystemClock::shared());
        subscription = monitor->track().subscribe([this](const MediaTrack& track) { published.push_back(track); });
        // Drops whatever subscribing itself delivered, so that `published` holds just what the
        // monitor publishes from start() on. The test that counts empty tracks depends on this.
        published.clear();
        monitor->start();
    }
    const MediaTrack& shown() const { return monitor->track().get(); }

    TempDir dir;
    QtMainQueue mainQueue;
    ThreadSerialQueue mediaQueue{"brimvale.test.media"};
    std::shared_ptr<CountingBackend> backend;
    std::shared_ptr<MediaMonitor> monitor;
    Subscription subscription;
    std::vector<MediaTrack> published;
};

TEST_F(MprisMonitor, PublishesThePlayingTrackWithItsDurationAndPlayPauseAndSeekReachThePlayer)
{
    MpvPlayer mpv(dir.path(), QStringLiteral("Night Drive"), QStringLiteral("Low Tide"));
    startMonitor();
    ASSERT_TRUE(runUntil([&] { return shown().title == "Night Drive" && shown().isPlaying; }));
    EXPECT_EQ(shown().artist, "Low Tide");
    EXPECT_EQ(shown().album, "Test Tones");
    // mpv stands in the music role here, and the source name goes with the role, not with the
    // program that plays.
    EXPECT_EQ(shown().source, "Apple Music");
    // The tone is 20 seconds long by MpvPlayer's default, so a change to that default must be
    // matched here.
    EXPECT_NEAR(shown().duration, 20.0, 0.01);

    monitor->playPause();
    // The player's state is read through playerctl, a separate process, so this checks what mpv
    // did and not what the backend believes.
    EXPECT_TRUE(runUntil([&] { return mpv.playerctl({QStringLiteral("status")}) == QLatin1String("Paused"); }));
    EXPECT_TRUE(runUntil([&] { return !shown().isPlaying; })) << "the change signal brings the paused state";

    monitor->seek(12.5);
    EXPECT_TRUE(runUntil([&] {
        // Empty or unreadable output converts to 0, which lies outside the range and simply leads
        // to another try.
        const double position = mpv.playerctl({QStringLiteral("position")}).toDouble();
        // Paused, so it stays where the seek put it; mpv lands within a few audio frames of it.
        return position > 11.8 && position < 13.2;
    }));
    // The same range is then required of the monitor's own value, which shows that the new
    // position came back through the backend.
    EXPECT_TRUE(runUntil([&] { return shown().playbackPosition > 11.8 && shown().playbackPosition < 13.2; }));
}

TEST_F(MprisMonitor, SecondPlayerThatStartsPlayingIsChosenAndReceivesTheCommands)
{
    MpvPlayer first(dir.path(), QStringLiteral("First Light"), QStringLiteral("A"));
    MpvPlayer second(dir.path(), QStringLiteral("Second Wind"), QStringLiteral("B"), /*paused=*/true);
    startMonitor();
    ASSERT_TRUE(runUntil([&] { return shown().title == "First Light"; })) << "the playing one beats the paused one";

    second.playerctl({QStringLiteral("play")});
    ASSERT_TRUE(runUntil([&] { return shown().title == "Second Wind" && shown().isPlaying; }))
        << "of two playing players, the one that started last";

    // Both players are playing at this point, so the command has to go to the one shown, not to
    // the first one found.
    monitor->playPause();
    EXPECT_TRUE(runUntil([&] { return second.playerctl({QStringLiteral("status")}) == QLatin1String("Paused"); }));
    // Needs no waiting: the second player has already reacted, so a command sent to the wrong one
    // or to both would show by now.
    EXPECT_EQ(first.playerctl({QStringLiteral("status")}), QLatin1String("Playing"));
    EXPECT_TRUE(runUntil([&] { return shown().title == "First Light"; })) << "the playing one again";
}

TEST_F(MprisMonitor, QuittingEveryPlayerPublishesTheEmptyTrackOnceAndThenNothing)
{
    // Held by pointer so that the player can be ended in the middle of the test; its destructor
    // waits for the process to exit.
    auto mpv = std::make_unique<MpvPlayer>(dir.path(), QStringLiteral("Last Song"), QStringLiteral("C"));
    startMonitor();
    ASSERT_TRUE(runUntil([&] { return shown().title == "Last Song"; }));
    mpv.reset();
    ASSERT_TRUE(runUntil([&] { return shown() == MediaTrack::empty(); }));
    // The count is taken once the empty track is shown, so the reads awaited next all come after
    // the player's departure. A poll reads both roles, which makes four further reads two polls:
    // from 10, say, the wait lasts until 14.
    const int readsThen = backend->reads;
    ASSERT_TRUE(runUntil([&] { return backend->reads >= readsThen + 4; })) << "two more polls";
    ASSERT_TRUE(runUntil([&] { return published.back() == MediaTrack::empty(); }));
    // Later polls find the same emptiness and must not publish it again; a second entry here would
    // mean unchanged values reach subscribers.
    EXPECT_EQ(std::count(published.begin(), published.end(), MediaTrack::empty()), 1);
}

// A process's state letter from /proc ('T' once stopped by a signal); '?' when it is gone.
char processState(long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name stands in parentheses and may itself contain spaces or a closing one, so
    // the last `)` is the marker. In `123 (mpv) T 1` it is at index 8 and the state at index 10. A
    // vanished process leaves the line empty, which gives '?'.
    const auto end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() ? line[end + 2] : '?';
}

TEST(MprisPlayerBackend, PlayerThatStopsAnsweringCostsOneBoundedCallAndGivesNoTrack)
{
    TempDir dir;
    MpvPlayer mpv(dir.path(), QStringLiteral("Frozen"), QStringLiteral("D"));
    // The short time-out bounds every call to the frozen player, so the read and the command below
    // return soon instead of holding up the test.
    MprisPlayerBackend backend(QDBusConnection::sessionBus(), 300ms);
    // mpv is on the bus a moment before its track is loaded.
    ASSERT_TRUE(runUntil([&] { return backend.readTrack(PlayerRole::music).has_value(); }));
    ::kill(static_cast<pid_t>(mpv.pid()), SIGSTOP);
    // The stop lands when the kernel next schedules mpv; until then it may still answer.
    ASSERT_TRUE(runUntil([&] { return processState(mpv.pid()) == 'T'; }));
    const auto frozen = backend.readTrack(PlayerRole::music);
    backend.sendCommand(PlayerRole::music, PlayerCommand::playPause);
    ::kill(static_cast<pid_t>(mpv.pid()), SIGCONT);
    // Checked after SIGCONT on purpose: a stopped process does not act on a request to terminate,
    // and MpvPlayer's destructor could spend its full ten seconds waiting before it kills.
    EXPECT_FALSE(frozen.has_value());
}

// Players that never answer are waited for together, within one time-out, not one after another;
// a command then still reaches the player that answers.
TEST(MprisPlayerBackend, PlayersThatNeverAnswerCostOneTimeOutTogetherAndCommandsReachTheLiveOne)
{
    TempDir dir;
    MpvPlayer live(dir.path(), QStringLiteral("Still Here"), QStringLiteral("E"));
    std::vector<std::unique_ptr<MpvPlayer>> hung;
    // The four start paused, which leaves the live player as the one playing and so the one a read
    // must choose.
    for (int i = 0; i < 4; ++i)
        hung.push_back(std::make_unique<MpvPlayer>(dir.path(), QStringLiteral("Frozen %1").arg(i), QStringLiteral("F"),
                                                   /*paused=*/true));
    constexpr auto timeout = 500ms;
    MprisPlayerBackend backend(QDBusConnection::sessionBus(), timeout);
    ASSERT_TRUE(runUntil([&] {
        const auto track = backend.readTrack(PlayerRole::music);
        return track && track->title == "Still Here";
    }));
    // All are stopped first and confirmed afterwards, so that the timed read meets four silent
    // players at once.
    for (const auto& player : hung)
        ::kill(static_cast<pid_t>(player->pid()), SIGSTOP);
    for (const auto& player : hung)
        ASSERT_TRUE(runUntil([&] { return processState(player->pid()) == 'T'; }));

    const auto started = std::chrono::steady_clock::now();
    const auto track = backend.readTrack(PlayerRole::music);
    // Waiting for the four together should take about 500 ms, one by one about 2000 ms. The limit
    // of 1500 ms leaves room for a slow machine and still tells the two apart.
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(track && track->title == "Still Here");
    // One after another, the four would cost four time-outs.
    EXPECT_LT(took, 3 * timeout);
    backend.sendCommand(PlayerRole::music, PlayerCommand::playPause);
    EXPECT_TRUE(runUntil([&] { return live.playerctl({QStringLiteral("status")}) == QLatin1String("Paused"); }));
    for (const auto& player : hung)
        ::kill(static_cast<pid_t>(player->pid()), SIGCONT);
}

TEST(MprisPlayerBackend, APollWithoutSpotifyOnTheBusAsksForItNoFurther)
{
    MprisPlayerBackend backend(QDBusConnection::sessionBus());
    // Holds just while no MPRIS player is on the bus, so players of earlier tests must be gone by
    // now.
    EXPECT_FALSE(backend.readTrack(PlayerRole::music));
    const auto afterListing = backend.callCount();
    EXPECT_FALSE(backend.readTrack(PlayerRole::spotify));
    EXPECT_EQ(backend.callCount(), afterListing) << "the listing just made already said Spotify is absent";
    // A Spotify read with no listing just before asks the bus itself.
    EXPECT_FALSE(backend.readTrack(PlayerRole::spotify));
    // One listing answers one following Spotify read. The second such read has to make exactly one
    // call of its own, or a Spotify that has started since would stay unnoticed.
    EXPECT_EQ(backend.callCount(), afterListing + 1);
}

// While the backend observes the bus, a poll lists the players once and then follows the bus's
// announcements of players that come and go: with no player about, a poll costs the bus nothing.
TEST(MprisPlayerBackend, WhileObservingPollsListThePlayersOnceAndFollowTheirComingAndGoing)
{
    MprisPlayerBackend backend(QDBusConnection::sessionBus());
    backend.startObserving([] {});
    EXPECT_FALSE(backend.readTrack(PlayerRole::music));
    const auto afterListing = backend.callCount();
    // No event loop runs between these two reads, so no announcement can arrive and the second
    // must be answered from the first one's list.
    EXPECT_FALSE(backend.readTrack(PlayerRole::music));
    EXPECT_EQ(backend.callCount(), afterListing) << "no player about, and the bus was asked all the same";

    TempDir dir;
    auto mpv = std::make_unique<MpvPlayer>(dir.path(), QStringLiteral("Arrived"), QStringLiteral("G"));
    // The announcements reach the main thread, where the relay listens, between the reads.
    EXPECT_TRUE(runUntil([&] {
        const auto track = backend.readTrack(PlayerRole::music);
        return track && track->title == "Arrived";
    })) << "a player that came was not found";
    // quit() returns when the process has ended, but the bus's announcement is still waiting for
    // the main loop, which the next runUntil turns.
    mpv->quit();
    // Once its departure is announced, it is neither shown nor asked for.
    EXPECT_TRUE(runUntil([&] {
        // Both conditions are tested on one and the same read: no track, and no call spent finding
        // that out. A backend that still asked the departed player would give no track either, but
        // its call count would rise.
        const auto before = backend.callCount();
        return !backend.readTrack(PlayerRole::music) && backend.callCount() == before;
    })) << "the player that left is still asked for";
    backend.stopObserving();
}

// While observing, a paused player's last answer stands in for asking it again, until it signals a
// change: resumed from outside, it is asked and shown playing at the next read.
TEST(MprisPlayerBackend, WhileObservingAPausedPlayerIsAskedAgainOnlyOnceItSignalsAChange)
{
    TempDir dir;
    MpvPlayer mpv(dir.path(), QStringLiteral("Resting"), QStringLiteral("G"), true);
    MprisPlayerBackend backend(QDBusConnection::sessionBus());
    backend.startObserving([] {});
    // mpv may still be announcing its start: each announcement ends what an answer stands for.
    EXPECT_TRUE(runUntil([&] {
        // An unchanged count across a read that still returns the track proves that the answer was
        // a remembered one.
        const auto before = backend.callCount();
        const auto track = backend.readTrack(PlayerRole::music);
        return track && track->title == "Resting" && !track->isPlaying && backend.callCount() == before;
    })) << "a paused player is asked at every read";

    mpv.playerctl({QStringLiteral("play")});
    // Well within the answer's lifetime: only the player's signal can end it this soon.
    EXPECT_TRUE(runUntil(
        [&] {
            // Each of these reads would go on returning the paused answer if the signal were
            // missed. The bound is half the answer's lifetime, so that expiry does not pass for a
            // signal.
            const auto track = backend.readTrack(PlayerRole::music);
            return track && track->isPlaying;
        },
        std::chrono::duration_cast<std::chrono::milliseconds>(MprisPlayerBackend::restingAnswerLifetime) / 2))
        << "the resumed player was not asked again";
    backend.stopObserving();
}

TEST(MprisPlayerBackend, ReadingAPlayerThatIsNotRunningNeverStartsIt)
{
    // An activatable Spotify on the private bus whose only effect is to leave a mark.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(dataHome, nullptr) << "run under scripts/with-test-peers.sh";
    TempDir dir;
    // The session bus looks for activatable services in `dbus-1/services` below the data home, so
    // that variable must be the one the bus itself was started with.
    const auto services = std::filesystem::path(dataHome) / "dbus-1" / "services";
    std::filesystem::create_directories(services);
    const auto mark = dir / "started";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the bus is told to read it.
    std::ofstream(services / "org.mpris.MediaPlayer2.spotify.service")
        << "[D-BUS Service]\nName=org.mpris.MediaPlayer2.spotify\nExec=/usr/bin/touch " << mark.string() << "\n";
    auto bus = QDBusConnection::sessionBus();
    // The running bus learns of the new service file here. The call waits for the reply, so the
    // service is activatable before the backend is tried.
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                            QStringLiteral("/org/freedesktop/DBus"),
                                            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")));

    MprisPlayerBackend backend(bus);
    EXPECT_FALSE(backend.readTrack(PlayerRole::spotify));
    // Commands are covered as well as reads, since any ordinary method call to an activatable name
    // makes the bus start it.
    backend.sendCommand(PlayerRole::spotify, PlayerCommand::playPause);
    EXPECT_FALSE(std::filesystem::exists(mark));

    // The same call with activation allowed does start it, so the check above could fail.
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.mpris.MediaPlayer2.spotify"),
                                            QStringLiteral("/org/mpris/MediaPlayer2"),
                                            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
             QDBus::Block, 5000);
    // The reply to the Ping is ignored: `touch` exits without taking the name, so the call cannot
    // succeed. The mark it leaves is the whole result.
    EXPECT_TRUE(runUntil([&] { return std::filesystem::exists(mark); }));
    // Removed so that later tests on this bus do not find an activatable Spotify.
    std::filesystem::remove(services / "org.mpris.MediaPlayer2.spotify.service");
}

TEST(MprisSignalRelay, PlayerChangesSeeksAndDeparturesEachAnnounceAChange)
{
    TempDir dir;
    MpvPlayer mpv(dir.path(), QStringLiteral("Signals"), QStringLiteral("E"));
    int changes = 0;
    // The relay's callback counts into `changes` by reference, so the counter is declared first
    // and outlives it. Calls arrive as the main loop runs, which is why each step below waits with
    // runUntil.
    auto relay = std::make_unique<MprisSignalRelay>(QDBusConnection::sessionBus(), [&] { ++changes; });

    mpv.playerctl({QStringLiteral("pause")});
    EXPECT_TRUE(runUntil([&] { return changes > 0; })) << "PropertiesChanged";
    // Set back to zero before each action, so that a step cannot pass on the count left by the one
    // before.
    changes = 0;
    mpv.playerctl({QStringLiteral("position"), QStringLiteral("5")});
    EXPECT_TRUE(runUntil([&] { return changes > 0; })) << "Seeked";
    changes = 0;
    mpv.quit();
    EXPECT_TRUE(runUntil([&] { return changes > 0; })) << "the player left the bus";

    relay.reset();
    changes = 0;
    MpvPlayer another(dir.path(), QStringLiteral("Unheard"), QStringLiteral("F"));
    another.playerctl({QStringLiteral("pause")});
    // Seeing the pause take effect shows there was something to announce; without it a count of
    // zero would prove little. Pending events are then processed once to deliver anything still on
    // its way.
    EXPECT_EQ(another.playerctl({QStringLiteral("status")}), QLatin1String("Paused"));
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 0) << "nothing after the relay is gone";
}

TEST(MprisPlayerBackend, WithoutABusNothingPlaysAndNothingBreaks)
{
    TempDir dir;
    // Nothing listens at this path, so the connection object exists but is not connected. It has a
    // name of its own, which leaves the shared session connection untouched.
    auto connection = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=") + QString::fromStdString((dir / "no-bus").string()), QStringLiteral("no-bus"));
    ASSERT_FALSE(connection.isConnected());
    MprisPlayerBackend backend(connection);
    backend.startObserving([] {});
    EXPECT_FALSE(backend.readTrack(PlayerRole::music));
    EXPECT_FALSE(backend.readTrack(PlayerRole::spotify));
    backend.sendCommand(PlayerRole::spotify, PlayerCommand::nextTrack);
    backend.seek(PlayerRole::music, 10);
    backend.stopObserving();
    // Every operation above must notice the missing bus before it makes a call; a single attempt
    // would show up in this count.
    EXPECT_EQ(backend.callCount(), 0u);
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

// A minimal MPRIS player on its own bus connection, for what mpv does not do: the Spotify name,
// web artwork, and metadata without a track id. Records the player methods called on it.
class FakeMprisPlayer final : public QDBusVirtualObject {
public:
    FakeMprisPlayer(const QString& name, QVariantMap metadata, QString status, qint64 positionMicroseconds)
        : connectionName_(QStringLiteral("fake-") + name)
        , connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_))
        , metadata_(std::move(metadata))
        , status_(std::move(status))
        , position_(positionMicroseconds)
    {
        // The object is registered before the name is claimed, so whoever sees the name appear can
        // already read the player.
        connection_.registerVirtualObject(QStringLiteral("/org/mpris/MediaPlayer2"), this);
        if (!connection_.registerService(QStringLiteral("org.mpris.MediaPlayer2.") + name)) {
            throw std::runtime_error("could not own the player name");
        }
    }
    ~FakeMprisPlayer() override
    {
        // Detached from the bus before the members go, so that no message is dispatched to an
        // object being destroyed.
        connection_.unregisterObject(QStringLiteral("/org/mpris/MediaPlayer2"));
        QDBusConnection::disconnectFromBus(connectionName_);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Matched by member name alone, whichever interface is asked for, and answered before the
        // recording below, so property reads do not appear in calls(). The values are fixed: a
        // command is recorded but does not change the status or position.
        if (message.member() == QLatin1String("GetAll")) {
            const QVariantMap properties{{QStringLiteral("PlaybackStatus"), status_},
                                         {QStringLiteral("Metadata"), QVariant::fromValue(metadata_)},
                                         {QStringLiteral("Position"), QVariant::fromValue(position_)}};
            return connection.send(message.createReply(QVariant::fromValue(properties)));
        }
        // Returning false tells Qt that the message was not handled, and the caller then gets an
        // error reply.
        if (message.interface() != QLatin1String("org.mpris.MediaPlayer2.Player")) return false;
        {
            std::lock_guard lock(mutex_);
            // The record is the method name followed by its arguments, separated by spaces: `Seek
            // 12500000`, or just `Next` when there are none.
            QString call = message.member();
            for (const QVariant& argument : message.arguments())
                call += QLatin1Char(' ') + argument.toString();
            calls_.push_back(call.toStdString());
        }
        return connection.send(message.createReply());
    }

    std::vector<std::string> calls() const
    {
        // Messages are handled in the main loop while a test may ask from another thread, so a
        // copy is made under the lock.
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    // Must stay above `connection_`, whose initialiser uses it: members are initialised in the
    // order of declaration.
    QString connectionName_;
    QDBusConnection connection_;
    QVariantMap metadata_;
    QString status_;
    qint64 position_;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

// Runs a backend call off the main thread while the main loop serves the fake player.
template <class Call> auto offMainThread(Call call)
{
    // Called directly on the main thread, a blocking read would keep the loop from producing the
    // very reply it waits for and would end in a time-out.
    auto result = std::async(std::launch::async, std::move(call));
    EXPECT_TRUE(runUntil([&] { return result.wait_for(0s) == std::future_status::ready; }));
    // An exception from the call is rethrown here. If the wait above gave up, this still blocks
    // until the call returns.
    return result.get();
}

TEST(MprisPlayerBackend, SpotifyRoleReadsTheSpotifyNameAndSeeksRelativelyWithoutATrackId)
{
    const QVariantMap metadata{{QStringLiteral("xesam:title"), QStringLiteral("Fake Song")},
                               {QStringLiteral("xesam:artist"), QStringList{QStringLiteral("X"), QStringLiteral("Y")}},
                               {QStringLiteral("xesam:album"), QStringLiteral("Fake Album")},
                               {QStringLiteral("mpris:length"), QVariant::fromValue(qint64{180'000'000})},
                               {QStringLiteral("mpris:artUrl"), QStringLiteral("https://i.scdn.co/image/ab")}};
    // Length and position are in microseconds, as MPRIS has them, so 180'000'000 and 30'000'000
    // must come out as 180.0 and 30.0 seconds below.
    FakeMprisPlayer spotify(QStringLiteral("spotify"), metadata, QStringLiteral("Paused"), 30'000'000);
    MprisPlayerBackend backend(QDBusConnection::sessionBus());

    const auto [music, track] = offMainThread([&] {
        auto music = backend.readTrack(PlayerRole::music);
        auto track = backend.readTrack(PlayerRole::spotify);
        // The metadata has no track id, which MPRIS needs for an absolute SetPosition, so the
        // backend must send a relative Seek. From 30 s to 42.5 s is 12.5 s, hence the offset
        // 12500000 expected at the end.
        backend.seek(PlayerRole::spotify, 42.5);
        backend.sendCommand(PlayerRole::spotify, PlayerCommand::nextTrack);
        return std::pair{music, track};
    });

    EXPECT_FALSE(music) << "Spotify never plays the music role";
    ASSERT_TRUE(track);
    EXPECT_EQ(track->title, "Fake Song");
    EXPECT_EQ(track->artist, "X, Y");
    EXPECT_EQ(track->album, "Fake Album");
    EXPECT_EQ(track->source, "Spotify");
    EXPECT_FALSE(track->isPlaying);
    EXPECT_EQ(track->artworkLocation, "https://i.scdn.co/image/ab");
    EXPECT_EQ(track->playbackPosition, 30.0);
    EXPECT_EQ(track->duration, 180.0);
    // The match is exact and ordered, so an extra or a repeated command fails as surely as a
    // missing one.
    EXPECT_THAT(spotify.calls(), ::testing::ElementsAre("Seek 12500000", "Next"));
}

// `name` becomes part of the test's name, where googletest takes just letters, digits and
// underscores, and it must be unique in the list. An empty `location` means that the URL gives no
// artwork.
struct ArtCase {
    const char* name;
    const char* artUrl;
    std::optional<std::string> location;
};

class MprisArtUrl : public ::testing::TestWithParam<ArtCase> {};

TEST_P(MprisArtUrl, BecomesAnArtworkLocation)
{
    // The conversion is a static function, so these cases need neither a bus nor a player.
    EXPECT_EQ(MprisPlayerBackend::artworkLocation(QString::fromUtf8(GetParam().artUrl)), GetParam().location);
}

// The cases cover three outcomes. File URLs become paths with the percent codes decoded (`%C3%A9`
// to é, `%20` to a space), web and image data URLs pass unchanged, and the rest give no location.
INSTANTIATE_TEST_SUITE_P(
    Cases, MprisArtUrl,
    ::testing::Values(
        ArtCase{"FileUrlBecomesItsDecodedPath", "file:///home/u/Covers/Caf%C3%A9%20Noir.jpg",
                "/home/u/Covers/Café Noir.jpg"},
        ArtCase{"HttpsStaysAsItIs", "https://i.scdn.co/image/ab67616d", "https://i.scdn.co/image/ab67616d"},
        ArtCase{"HttpStaysAsItIs", "http://example.org/a.png", "http://example.org/a.png"},
        ArtCase{"DataImageUrlIsShownToo", "data:image/jpeg;base64,/9j/4AAQ", "data:image/jpeg;base64,/9j/4AAQ"},
        ArtCase{"EmptyGivesNone", "", std::nullopt},
        ArtCase{"OtherSchemesGiveNone", "ftp://example.org/a.png", std::nullopt},
        ArtCase{"DataThatIsNoImageGivesNone", "data:text/html;base64,PGI+", std::nullopt},
        // Found by fuzzing: the path would be cut short at the NUL where the file is opened.
        ArtCase{"FileUrlWithANulGivesNone", "file:///home/u/a%00b/cover.jpg", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brimvale
