// The audio device monitor on a real PulseAudio server that each test starts, stops and restarts
// itself on its own socket, next to any server the test script runs.
#include "media/AudioDeviceMonitor.h"
#include "platform/linux/pulse/PulseAudioHardware.h"
#include "platform/qt/QtMainQueue.h"

#include "RecordingLog.h"
#include "TempDir.h"

#include <QEventLoop>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A PulseAudio daemon with one null sink, "brimvale_a", on a socket in its own directory.
class PulseServer {
public:
    PulseServer() = default;
    ~PulseServer() { stop(); }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    std::string address() const { return "unix:" + (dir_ / "native").string(); }

    void start()
    {
        ASSERT_EQ(pid_, -1);
        const std::string load =
            "--load=module-native-protocol-unix auth-anonymous=1 socket=" + (dir_ / "native").string();
        std::vector<std::string> args = {"pulseaudio",
                                         "--daemonize=no",
                                         "--exit-idle-time=-1",
                                         "--disallow-exit",
                                         "--use-pid-file=no",
                                         "-n",
                                         load,
                                         "--load=module-null-sink sink_name=brimvale_a"};
        // Its runtime and state files stay in the directory too, apart from any other server. It
        // stays off the session bus, where the test script's server already holds PulseAudio's name.
        std::vector<std::string> env = {"PULSE_RUNTIME_PATH=" + (dir_ / "runtime").string(),
                                        "PULSE_STATE_PATH=" + (dir_ / "state").string()};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!entry.starts_with("PULSE_") && !entry.starts_with("DBUS_SESSION_BUS_ADDRESS=") &&
                !entry.starts_with("DISPLAY=")) {
                env.push_back(entry);
            }
        }
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string logFile = (dir_ / "pulse.log").string();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        const int spawned = posix_spawnp(&pid, "pulseaudio", &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0) << "pulseaudio could not be started";
        pid_ = pid;

        for (int attempt = 0; attempt < 200 && !answers(); ++attempt)
            std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(answers()) << "pulseaudio did not come up; see " << logFile;
    }

    void stop()
    {
        if (pid_ == -1) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    // Runs pactl against this server; true when it succeeds.
    bool pactl(const std::string& arguments) const
    {
        return std::system(("pactl -s '" + address() + "' " + arguments + " >/dev/null 2>&1").c_str()) == 0;
    }

private:
    bool answers() const { return pactl("info"); }

    testing::TempDir dir_;
    pid_t pid_ = -1;
};

// Spins the event loop until `done` holds, failing after a generous bound.
template <class Done> bool runUntil(Done done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(20s, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

AudioSnapshot snapshot(std::int64_t volume, bool muted, std::string deviceID)
{
    return {"System Output", volume, muted, std::move(deviceID)};
}

// A busy test machine may take longer than the program's own bound to answer the first read.
constexpr Duration firstReadBound = 10s;

// A running monitor over a PulseAudioHardware pointed at `server`.
struct MonitorOn {
    explicit MonitorOn(const PulseServer& server)
        : hardware(std::make_shared<PulseAudioHardware>(log, server.address(), firstReadBound))
        , monitor(std::make_shared<AudioDeviceMonitor>(hardware, mainQueue, log))
    {
        subscription = monitor->snapshot.subscribe([this](const AudioSnapshot& s) { published.push_back(s); });
        monitor->start();
    }

    bool waitFor(const AudioSnapshot& expected)
    {
        return runUntil([&] { return monitor->snapshot.get() == expected; });
    }
    // Waits until `count` more samples have been published.
    bool waitForSamples(std::size_t count)
    {
        const std::size_t target = published.size() + count;
        return runUntil([&] { return published.size() >= target; });
    }

    testing::RecordingLog log;
    QtMainQueue mainQueue;
    std::shared_ptr<PulseAudioHardware> hardware;
    std::shared_ptr<AudioDeviceMonitor> monitor;
    std::vector<AudioSnapshot> published;
    Subscription subscription;
};

TEST(PulseAudioHardware, SnapshotFollowsVolumeAndMuteSetWithPactl)
{
    PulseServer server;
    server.start();
    MonitorOn m(server);
    // The first read waits for the server's state, so the sample taken at start is already real.
    ASSERT_EQ(m.published.size(), 2u);
    EXPECT_EQ(m.published[1], snapshot(100, false, "brimvale_a"));

    ASSERT_TRUE(server.pactl("set-sink-volume brimvale_a 37%"));
    EXPECT_TRUE(m.waitFor(snapshot(37, false, "brimvale_a"))) << m.monitor->snapshot.get().volume;
    ASSERT_TRUE(server.pactl("set-sink-mute brimvale_a 1"));
    EXPECT_TRUE(m.waitFor(snapshot(37, true, "brimvale_a")));
    // Amplification above 100 % is published as it is.
    ASSERT_TRUE(server.pactl("set-sink-volume brimvale_a 153%"));
    EXPECT_TRUE(m.waitFor(snapshot(153, true, "brimvale_a")));
    EXPECT_THAT(m.log.lines, IsEmpty());
}

TEST(PulseAudioHardware, NewDefaultSinkChangesTheDeviceID)
{
    PulseServer server;
    server.start();
    MonitorOn m(server);
    ASSERT_TRUE(m.waitFor(snapshot(100, false, "brimvale_a")));

    ASSERT_TRUE(server.pactl("load-module module-null-sink sink_name=brimvale_b"));
    ASSERT_TRUE(server.pactl("set-sink-volume brimvale_b 20%"));
    ASSERT_TRUE(server.pactl("set-default-sink brimvale_b"));
    EXPECT_TRUE(m.waitFor(snapshot(20, false, "brimvale_b")));
    ASSERT_TRUE(server.pactl("set-default-sink brimvale_a"));
    EXPECT_TRUE(m.waitFor(snapshot(100, false, "brimvale_a")));
}

TEST(PulseAudioHardware, ChannelsAreElementsOneAndTwoAndTheirAverageElementZero)
{
    PulseServer server;
    server.start();
    testing::RecordingLog log;
    PulseAudioHardware hardware(log, server.address(), firstReadBound);
    ASSERT_TRUE(server.pactl("set-sink-volume brimvale_a 40% 60%"));
    ASSERT_TRUE(runUntil([&] {
        auto device = hardware.defaultOutputDevice();
        const auto left = device ? hardware.volumeScalar(*device, 1) : std::nullopt;
        return left && *left < 0.45f;
    }));
    const auto device = *hardware.defaultOutputDevice();
    EXPECT_NEAR(*hardware.volumeScalar(device, 0), 0.5f, 1e-4);
    EXPECT_NEAR(*hardware.volumeScalar(device, 1), 0.4f, 1e-4);
    EXPECT_NEAR(*hardware.volumeScalar(device, 2), 0.6f, 1e-4);
    EXPECT_EQ(hardware.volumeScalar(device, 3), std::nullopt) << "a stereo sink has no third channel";
    EXPECT_EQ(hardware.deviceUID(device), "brimvale_a");
    EXPECT_EQ(hardware.volumeScalar(device + 1, 0), std::nullopt) << "no such sink";
}

TEST(PulseAudioHardware, OutageIsLoggedOnceAndTheMonitorRecoversByItself)
{
    PulseServer server;
    server.start();
    MonitorOn m(server);
    ASSERT_TRUE(m.waitFor(snapshot(100, false, "brimvale_a")));
    ASSERT_TRUE(server.pactl("set-sink-volume brimvale_a 37%"));
    ASSERT_TRUE(m.waitFor(snapshot(37, false, "brimvale_a")));

    server.stop();
    ASSERT_TRUE(m.waitFor(AudioSnapshot::unknown()));
    // Several more samples (and reconnection attempts) during the same outage add no line.
    ASSERT_TRUE(m.waitForSamples(6));
    EXPECT_EQ(m.published.back(), AudioSnapshot::unknown());
    ASSERT_EQ(m.log.lines.size(), 1u);
    EXPECT_THAT(m.log.lines[0], StartsWith("Sound server unavailable: "));

    // A fresh server has the sink back at full volume.
    server.start();
    EXPECT_TRUE(m.waitFor(snapshot(100, false, "brimvale_a")));
    EXPECT_EQ(m.log.lines.size(), 1u);

    // A second outage is a second line.
    server.stop();
    ASSERT_TRUE(m.waitFor(AudioSnapshot::unknown()));
    ASSERT_TRUE(m.waitForSamples(3));
    EXPECT_EQ(m.log.lines.size(), 2u);
}

TEST(PulseAudioHardware, WithoutServerAtStartItLogsOnceThenConnectsWhenOneAppears)
{
    PulseServer server;
    MonitorOn m(server);
    ASSERT_EQ(m.published.size(), 2u);
    EXPECT_EQ(m.published[1], AudioSnapshot::unknown());
    ASSERT_TRUE(m.waitForSamples(3));
    EXPECT_EQ(m.log.lines.size(), 1u);

    server.start();
    EXPECT_TRUE(m.waitFor(snapshot(100, false, "brimvale_a")));
    EXPECT_EQ(m.log.lines.size(), 1u);
}

TEST(PulseAudioHardware, ServerThatNeverAnswersDoesNotHoldTheRead)
{
    // A socket that accepts connections but never speaks: the read must give up on its own.
    testing::TempDir dir;
    const std::string path = (dir / "silent").string();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    testing::RecordingLog log;
    {
        PulseAudioHardware hardware(log, "unix:" + path);
        EXPECT_EQ(hardware.defaultOutputDevice(), std::nullopt);
        EXPECT_EQ(hardware.defaultOutputDevice(), std::nullopt);
    }
    EXPECT_THAT(log.lines, IsEmpty()) << "still connecting is no outage yet";
    ::close(listener);
}

} // namespace
} // namespace brimvale
