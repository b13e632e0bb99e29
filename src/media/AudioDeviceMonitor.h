#pragma once

#include "media/AudioHardware.h"
#include "model/ModelTypes.h"
#include "support/Published.h"
#include "support/Queue.h"
#include "support/SystemLog.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

namespace brimvale {

// Samples the default output device twice a second and publishes its volume, mute state and
// identifier as an AudioSnapshot.
//
// Held by std::shared_ptr (the timer holds it weakly) and used on the main queue only. The main
// queue and the log must outlive it. There is no stop: sampling ends when the monitor is gone.
class AudioDeviceMonitor : public std::enable_shared_from_this<AudioDeviceMonitor> {
public:
    static constexpr Duration pollInterval = std::chrono::milliseconds(500);
    // The fallback script, exactly; "\n" inside the quotes is the script's own line-feed escape.
    static constexpr std::string_view volumeScriptSource =
        R"(output volume of (get volume settings) & "\n" & output muted of (get volume settings))";

    AudioDeviceMonitor(std::shared_ptr<AudioHardware> hardware, Executor& mainQueue, SystemLog& log);
    AudioDeviceMonitor(const AudioDeviceMonitor&) = delete;
    AudioDeviceMonitor& operator=(const AudioDeviceMonitor&) = delete;

    // Samples once at once, then every pollInterval on the main queue.
    void start();

    // Sent just before the snapshot is assigned.
    WillChangeSignal willChange;
    // The latest sample; assigned on every sample, also when nothing changed.
    Published<AudioSnapshot> snapshot;

private:
    struct ScriptVolume {
        float level = 0;
        bool muted = false;
    };

    void poll();
    std::optional<float> readVolume(AudioHardware::DeviceID deviceID, std::uint32_t element);
    ScriptVolume appleScriptVolume();

    std::shared_ptr<AudioHardware> hardware_;
    Executor& mainQueue_;
    SystemLog& log_;
    TaskHandle timer_;
};

} // namespace brimvale
