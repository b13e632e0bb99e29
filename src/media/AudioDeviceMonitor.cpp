#include "media/AudioDeviceMonitor.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace brimvale {

namespace {

// The level as a whole percentage, rounded halves away from zero, computed in single precision
// (so 0.505 gives 51). Levels above 1 are published as read. A level that is not a number gives
// 0; one beyond what the snapshot holds gives its nearest bound instead of an undefined conversion.
std::int64_t volumePercentage(float level)
{
    const float percent = std::round(level * 100.0f);
    if (std::isnan(percent)) return 0;
    // 2^63 is exact in single precision; every float below it converts exactly.
    constexpr float limit = 9223372036854775808.0f;
    if (percent >= limit) return std::numeric_limits<std::int64_t>::max();
    if (percent < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(percent);
}

// A decimal integer with an optional sign and nothing else around it.
std::optional<std::int64_t> parseInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool containsTrueIgnoringCase(std::string_view text)
{
    constexpr std::string_view word = "true";
    for (std::size_t start = 0; start + word.size() <= text.size(); ++start) {
        bool matches = true;
        for (std::size_t i = 0; i < word.size() && matches; ++i) {
            const char c = text[start + i];
            matches = (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) == word[i];
        }
        if (matches) return true;
    }
    return false;
}

} // namespace

AudioDeviceMonitor::AudioDeviceMonitor(std::shared_ptr<AudioHardware> hardware, Executor& mainQueue, SystemLog& log)
    : snapshot(AudioSnapshot::unknown(), &willChange)
    , hardware_(hardware ? std::move(hardware) : std::make_shared<NoAudioHardware>())
    , mainQueue_(mainQueue)
    , log_(log)
{
}

void AudioDeviceMonitor::start()
{
    poll();
    std::weak_ptr<AudioDeviceMonitor> weakSelf = weak_from_this();
    // The timer fires on the main queue already, so the tick samples directly.
    timer_ = mainQueue_.repeatEvery(pollInterval, [weakSelf] {
        if (auto self = weakSelf.lock()) self->poll();
    });
}

void AudioDeviceMonitor::poll()
{
    float level = 0;
    bool muted = false;
    std::string identifier;

    const auto device = hardware_->defaultOutputDevice();
    if (!device || *device == 0) {
        level = appleScriptVolume().level;
        muted = appleScriptVolume().muted;
    } else {
        if (auto main = readVolume(*device, 0)) {
            level = *main;
        } else {
            const auto left = readVolume(*device, 1);
            const auto right = readVolume(*device, 2);
            if (left && right) {
                level = (*left + *right) * 0.5f;
            } else if (left || right) {
                level = left ? *left : *right;
            } else {
                level = appleScriptVolume().level;
            }
        }

        if (auto mute = hardware_->mute(*device)) {
            muted = *mute != 0;
        } else {
            muted = appleScriptVolume().muted;
        }

        if (auto uid = hardware_->deviceUID(*device)) {
            identifier = std::move(*uid);
        } else {
            identifier = std::to_string(*device);
        }
    }

    snapshot.set(AudioSnapshot{"System Output", volumePercentage(level), muted, std::move(identifier)});
}

std::optional<float> AudioDeviceMonitor::readVolume(AudioHardware::DeviceID deviceID, std::uint32_t element)
{
    return hardware_->volumeScalar(deviceID, element);
}

AudioDeviceMonitor::ScriptVolume AudioDeviceMonitor::appleScriptVolume()
{
    auto result = hardware_->runScript(volumeScriptSource);
    if (result.errorDescription) log_.write("Audio AppleScript error: " + *result.errorDescription);
    const std::string text = result.text ? std::move(*result.text) : std::string("0\nfalse");

    const auto lineEnd = text.find('\n');
    const std::string_view first = std::string_view(text).substr(0, lineEnd);
    ScriptVolume volume;
    volume.level = static_cast<float>(parseInteger(first).value_or(0)) / 100.0f;
    if (lineEnd != std::string::npos) {
        const std::string_view rest = std::string_view(text).substr(lineEnd + 1);
        volume.muted = containsTrueIgnoringCase(rest.substr(0, rest.find('\n')));
    }
    return volume;
}

} // namespace brimvale
