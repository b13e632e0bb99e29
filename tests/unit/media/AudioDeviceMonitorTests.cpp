/*
 * Runs the audio monitor against fake hardware and a hand-advanced clock, and compares the
 * snapshots it publishes. Each sample asks for the default device, then its volume, mute state and
 * identifier, and falls back to a script for a volume or mute value the device cannot give. A
 * table of cases covers one sample each; the separate tests after it cover the half-second timer,
 * the order of signals, the end of the monitor and running with no hardware. Hardware must be
 * configured before start, which takes the first sample at once.
 */
#include "media/AudioDeviceMonitor.h"
#include "support/ManualScheduler.h"

#include "RecordingLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
// The limits that infinite or huge volume levels are expected to saturate to.
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

// Hardware whose properties the test sets; an absent value is a property the device lacks.
class FakeAudioHardware final : public AudioHardware {
public:
    std::optional<DeviceID> device = 73;
    // Keyed by element: 0 is the main one, 1 left and 2 right. Empty by default, so a case that
    // sets no volume sends the monitor to the script.
    std::map<std::uint32_t, float> volumes;
    std::optional<std::uint32_t> muteValue = 0;
    std::optional<std::string> uid = "BuiltInSpeakerDevice";
    // Left alone, it has neither text nor error, which stands for having no script interpreter.
    ScriptResult script;

    // Counts calls of every kind, so a test can tell that the monitor has stopped touching the
    // hardware at all.
    int calls = 0;
    std::vector<std::string> scriptsRun;

    std::optional<DeviceID> defaultOutputDevice() override
    {
        ++calls;
        return device;
    }
    std::optional<float> volumeScalar(DeviceID id, std::uint32_t element) override
    {
        ++calls;
        // The id must be the current default device. With no device set the comparison fails, so
        // the per-device queries may not be made at all then.
        EXPECT_EQ(id, device);
        auto found = volumes.find(element);
        if (found == volumes.end()) return std::nullopt;
        return found->second;
    }
    std::optional<std::uint32_t> mute(DeviceID id) override
    {
        ++calls;
        EXPECT_EQ(id, device);
        return muteValue;
    }
    std::optional<std::string> deviceUID(DeviceID id) override
    {
        ++calls;
        EXPECT_EQ(id, device);
        return uid;
    }
    ScriptResult runScript(std::string_view source) override
    {
        ++calls;
        scriptsRun.emplace_back(source);
        return script;
    }
};

// Member order matters: the monitor is built from the members above it, and subscribing delivers
// the current value at once, so the list must exist before the subscription. The callback captures
// this, so a Fixture must stay where it was built.
struct Fixture {
    ManualScheduler scheduler;
    testing::RecordingLog log;
    std::shared_ptr<FakeAudioHardware> hardware = std::make_shared<FakeAudioHardware>();
    std::shared_ptr<AudioDeviceMonitor> monitor =
        std::make_shared<AudioDeviceMonitor>(hardware, scheduler.mainQueue(), log);
    std::vector<AudioSnapshot> published;
    Subscription subscription = monitor->snapshot.subscribe([this](const AudioSnapshot& s) { published.push_back(s); });
};

// One sample of a device; `configure` sets up what the hardware and the script report.
struct SampleCase {
    const char* name;
    std::function<void(FakeAudioHardware&)> configure;
    std::int64_t volume;
    bool muted;
    std::string deviceID;
    // Script runs expected in one sample: one for each of volume and mute that the device does not
    // supply.
    std::size_t scriptRuns;
    // Last and defaulted, so only a case that expects log output has to spell it out.
    std::vector<std::string> logLines = {};
};

class OneSample : public ::testing::TestWithParam<SampleCase> {};

// Takes a single sample, as the clock is never advanced. Comparing whole snapshots, the script
// count and the log together also catches a needless script run or a stray log line.
TEST_P(OneSample, PublishesWhatTheHardwareAndScriptReport)
{
    const SampleCase& c = GetParam();
    Fixture f;
    c.configure(*f.hardware);
    f.monitor->start();

    ASSERT_EQ(f.published.size(), 2u) << "the initial value, then the sample taken at start";
    EXPECT_EQ(f.published[0], AudioSnapshot::unknown());
    EXPECT_EQ(f.published[1], (AudioSnapshot{"System Output", c.volume, c.muted, c.deviceID}));
    EXPECT_EQ(f.hardware->scriptsRun.size(), c.scriptRuns);
    for (const auto& source : f.hardware->scriptsRun) {
        // The script puts the volume on the first line and the mute state on the second, the
        // layout the canned script texts below follow.
        EXPECT_EQ(source, R"(output volume of (get volume settings) & "\n" & output muted of (get volume settings))");
    }
    EXPECT_EQ(f.log.lines, c.logLines);
}

AudioHardware::ScriptResult scriptText(std::string text)
{
    return {std::move(text), std::nullopt};
}

// Sets only the main element, so mute and identifier keep the fake's defaults: not muted, built-in
// speaker.
std::function<void(FakeAudioHardware&)> mainVolume(float level)
{
    return [level](FakeAudioHardware& h) { h.volumes = {{0, level}}; };
}

// The first case depends on float arithmetic. 0.505f is stored slightly below 0.505, so
// multiplying in double gives about 50.4999995 and rounds to 50, while the float product is
// exactly 50.5 and rounds to 51.
INSTANTIATE_TEST_SUITE_P(
    AudioDeviceMonitor, OneSample,
    ::testing::Values(
        // Percentages: single precision, halves away from zero, never clamped.
        SampleCase{"HalfPercentRoundsUpInSinglePrecision", mainVolume(0.505f), 51, false, "BuiltInSpeakerDevice", 0},
        SampleCase{"NegativeHalfRoundsAwayFromZero", mainVolume(-0.505f), -51, false, "BuiltInSpeakerDevice", 0},
        SampleCase{"AmplifiedVolumeIsNotClamped", mainVolume(1.53f), 153, false, "BuiltInSpeakerDevice", 0},
        SampleCase{"NotANumberPublishesZero", mainVolume(nan), 0, false, "BuiltInSpeakerDevice", 0},
        SampleCase{"InfinityPublishesTheLargestVolume", mainVolume(infinity), int64Max, false, "BuiltInSpeakerDevice",
                   0},
        SampleCase{"NegativeInfinityPublishesTheSmallestVolume", mainVolume(-infinity), int64Min, false,
                   "BuiltInSpeakerDevice", 0},
        SampleCase{"HugeLevelSaturatesInsteadOfOverflowing", mainVolume(1e30f), int64Max, false, "BuiltInSpeakerDevice",
                   0},
        // Volume elements: main first, then the mean of left and right, then either one alone.
        SampleCase{"MainElementWinsOverChannels",
                   [](FakeAudioHardware& h) {
                       // The channels are set far from the main level, so averaging them in would
                       // not give 20.
                       h.volumes = {{0, 0.2f}, {1, 0.9f}, {2, 0.9f}};
                   },
                   20, false, "BuiltInSpeakerDevice", 0},
        SampleCase{"LeftAndRightAreAveraged",
                   [](FakeAudioHardware& h) {
                       h.volumes = {{1, 0.4f}, {2, 0.6f}};
                   },
                   50, false, "BuiltInSpeakerDevice", 0},
        SampleCase{"OnlyLeftChannelIsUsedAlone",
                   [](FakeAudioHardware& h) {
                       // A single channel is taken as it is: 0.3 gives 30, not 15 as it would if
                       // the absent side counted as zero.
                       h.volumes = {{1, 0.3f}};
                   },
                   30, false, "BuiltInSpeakerDevice", 0},
        SampleCase{"OnlyRightChannelIsUsedAlone",
                   [](FakeAudioHardware& h) {
                       h.volumes = {{2, 0.7f}};
                   },
                   70, false, "BuiltInSpeakerDevice", 0},
        SampleCase{"NoVolumeElementTakesTheScriptVolumeAndKeepsDeviceMute",
                   [](FakeAudioHardware& h) {
                       // Device and script disagree on mute, so the expected true can only come
                       // from the device. The script is run once, for the volume alone.
                       h.muteValue = 1;
                       h.script = scriptText("64\nfalse");
                   },
                   64, true, "BuiltInSpeakerDevice", 1},
        // Mute and identifier.
        SampleCase{"AnyNonZeroMuteValueIsMuted",
                   [](FakeAudioHardware& h) {
                       h.volumes = {{0, 0.5f}};
                       h.muteValue = 2;
                   },
                   50, true, "BuiltInSpeakerDevice", 0},
        SampleCase{"NoMutePropertyTakesTheScriptMuteAndKeepsDeviceVolume",
                   [](FakeAudioHardware& h) {
                       h.volumes = {{0, 0.3f}};
                       h.muteValue.reset();
                       // The script's volume of 10 must be ignored because the device has one. Its
                       // mute word counts in capitals too.
                       h.script = scriptText("10\nTRUE");
                   },
                   30, true, "BuiltInSpeakerDevice", 1},
        SampleCase{"UnreadableUidGivesTheDecimalDeviceId",
                   [](FakeAudioHardware& h) {
                       h.volumes = {{0, 0.25f}};
                       // The number is the fake's default device id, 73, written as text.
                       h.uid.reset();
                   },
                   25, false, "73", 0},
        // No default output device: both values from two script runs, empty identifier.
        SampleCase{"NoDefaultDeviceTakesBothValuesFromTheScript",
                   [](FakeAudioHardware& h) {
                       h.device.reset();
                       // Volume and mute each run the script for themselves, hence two runs in one
                       // sample.
                       h.script = scriptText("45\ntrue");
                   },
                   45, true, "", 2},
        SampleCase{"DeviceZeroCountsAsNoDevice",
                   [](FakeAudioHardware& h) {
                       h.device = 0;
                       // A trap: if device 0 were read like any other, the volume would come out
                       // as 90 instead of the script's 12.
                       h.volumes = {{0, 0.9f}};
                       h.script = scriptText("12\nfalse");
                   },
                   12, false, "", 2},
        // Script results.
        SampleCase{"ScriptWordVolumeGivesZero",
                   [](FakeAudioHardware& h) {
                       h.device.reset();
                       h.script = scriptText("missing value\nfalse");
                   },
                   0, false, "", 2},
        SampleCase{"ScriptSignedVolumesAreIntegers",
                   [](FakeAudioHardware& h) {
                       h.volumes = {{1, 0.5f}};
                       h.muteValue.reset();
                       // The mute line need not be exactly "true": other text around the word and
                       // a capital letter are accepted.
                       h.script = scriptText("+12\nmuted: True");
                   },
                   50, true, "BuiltInSpeakerDevice", 1},
        SampleCase{"ScriptVolumeWithTrailingSpaceIsNotAnInteger",
                   [](FakeAudioHardware& h) {
                       h.device.reset();
                       // The volume line is not trimmed. It must be an integer from end to end,
                       // otherwise the volume is 0.
                       h.script = scriptText("37 \nfalse");
                   },
                   0, false, "", 2},
        SampleCase{"ScriptVolumeTooLargeForAnIntegerGivesZero",
                   [](FakeAudioHardware& h) {
                       h.device.reset();
                       // Twenty digits do not fit in 64 bits. Unlike a huge hardware level, which
                       // saturates, an unparsable script number becomes 0.
                       h.script = scriptText("99999999999999999999\nfalse");
                   },
                   0, false, "", 2},
        SampleCase{"ScriptWithoutSecondLineIsNotMuted",
                   [](FakeAudioHardware& h) {
                       h.device.reset();
                       // Without a newline there is no mute line, which reads as not muted. The
                       // negative volume is passed through unclamped.
                       h.script = scriptText("-7");
                   },
                   -7, false, "", 2},
        SampleCase{"TrueOnlyOnTheThirdLineIsNotMuted",
                   [](FakeAudioHardware& h) {
                       h.device.reset();
                       h.script = scriptText("20\nfalse\ntrue");
                   },
                   20, false, "", 2},
        SampleCase{"NoInterpreterGivesZeroAndNotMutedSilently", [](FakeAudioHardware& h) { h.device.reset(); }, 0,
                   false, "", 2},
        SampleCase{"ScriptErrorIsLoggedOnEveryRun",
                   [](FakeAudioHardware& h) {
                       h.device.reset();
                       // Both runs of the sample fail, and each logs its own line; repeats are not
                       // merged.
                       h.script = {std::nullopt, "Not authorized to send Apple events."};
                   },
                   0,
                   false,
                   "",
                   2,
                   {"Audio AppleScript error: Not authorized to send Apple events.",
                    "Audio AppleScript error: Not authorized to send Apple events."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioDeviceMonitor, SamplesAtStartThenEveryHalfSecondPublishingEvenUnchangedSamples)
{
    Fixture f;
    f.hardware->volumes = {{0, 0.4f}};
    f.monitor->start();
    ASSERT_EQ(f.published.size(), 2u);

    // One millisecond short of the period, so together with the next step this pins the interval
    // to exactly 500 ms.
    f.scheduler.advanceBy(499ms);
    EXPECT_EQ(f.published.size(), 2u);
    f.scheduler.advanceBy(1ms);
    EXPECT_EQ(f.published.size(), 3u);
    EXPECT_EQ(f.published[2], f.published[1]) << "an unchanged sample is published all the same";

    // All three readings change between two ticks and must arrive together in one snapshot.
    f.hardware->volumes = {{0, 0.7f}};
    f.hardware->muteValue = 1;
    f.hardware->uid = "HeadphonesDevice";
    f.scheduler.advanceBy(500ms);
    ASSERT_EQ(f.published.size(), 4u);
    EXPECT_EQ(f.published[3], (AudioSnapshot{"System Output", 70, true, "HeadphonesDevice"}));
    EXPECT_EQ(f.monitor->snapshot.get(), f.published[3]);

    // Two seconds hold four more ticks, taking the count from 4 to 8.
    f.scheduler.advanceBy(2s);
    EXPECT_EQ(f.published.size(), 8u);
}

TEST(AudioDeviceMonitor, EachSampleSendsTheWillChangeSignalFirst)
{
    Fixture f;
    std::vector<std::string> order;
    auto willChange = f.monitor->willChange.connect([&] { order.push_back("will change"); });
    auto values = f.monitor->snapshot.subscribe([&](const AudioSnapshot&) { order.push_back("value"); });
    // Subscribing has already delivered the current value; clearing drops that entry so that only
    // the two samples are compared.
    order.clear();
    f.monitor->start();
    f.scheduler.advanceBy(500ms);
    EXPECT_THAT(order, ElementsAre("will change", "value", "will change", "value"));
}

TEST(AudioDeviceMonitor, TimerDoesNothingOnceTheMonitorIsGone)
{
    Fixture f;
    f.monitor->start();
    f.scheduler.advanceBy(500ms);
    const int callsWhileAlive = f.hardware->calls;
    // Guards the comparison below: had the hardware never been called, an unchanged count would
    // prove nothing.
    ASSERT_GT(callsWhileAlive, 0);

    f.subscription.reset();
    // This is the test's only pointer to the monitor. A timer that kept the monitor alive would go
    // on sampling, ten times in the five seconds that follow, and the call count would rise.
    f.monitor.reset();
    f.scheduler.advanceBy(5s);
    EXPECT_EQ(f.hardware->calls, callsWhileAlive);
    EXPECT_EQ(f.scheduler.pendingCount(), 0u) << "the timer ends with the monitor";
}

// A null hardware pointer is a supported setup: start and the passing of time must neither crash
// nor change the snapshot.
TEST(AudioDeviceMonitor, WithoutHardwareItPublishesTheUnknownSnapshotAndLogsNothing)
{
    ManualScheduler scheduler;
    testing::RecordingLog log;
    auto monitor = std::make_shared<AudioDeviceMonitor>(nullptr, scheduler.mainQueue(), log);
    monitor->start();
    // Long enough for two timer periods, so more than the first sample is covered.
    scheduler.advanceBy(1s);
    EXPECT_EQ(monitor->snapshot.get(), AudioSnapshot::unknown());
    EXPECT_THAT(log.lines, IsEmpty());
}

} // namespace
} // namespace brimvale
