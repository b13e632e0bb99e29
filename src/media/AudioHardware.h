#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

// The system's sound output as the audio device monitor reads it: the default output device, its
// volume, mute and identifier properties, and an in-process script interpreter that supplies what
// the hardware does not.
//
// The monitor owns its hardware (shared) and calls it on the main queue only, one call at a time.
// Every call returns promptly: an implementation that talks to a server bounds how long it waits
// and answers "absent" rather than blocking. Destroying it ends whatever connection it holds.
class AudioHardware {
public:
    // A device as the hardware names it; 0 is no device.
    using DeviceID = std::uint32_t;

    // What running the volume script gave: the result's text, when there is one, and the error's
    // description, when the interpreter reported one. Both absent where there is no interpreter.
    struct ScriptResult {
        std::optional<std::string> text;
        std::optional<std::string> errorDescription;
    };

    virtual ~AudioHardware() = default;

    // The default output device; absent when the query fails.
    virtual std::optional<DeviceID> defaultOutputDevice() = 0;
    // The output volume level (0…1, higher when amplified) of one element: 0 is the whole device,
    // 1 and 2 its first two channels. Absent when the device lacks it or it cannot be read.
    virtual std::optional<float> volumeScalar(DeviceID device, std::uint32_t element) = 0;
    // The output mute state; non-zero is muted. Absent when the device lacks it.
    virtual std::optional<std::uint32_t> mute(DeviceID device) = 0;
    // The device's unique identifier text. Absent when the device lacks one.
    virtual std::optional<std::string> deviceUID(DeviceID device) = 0;
    // Compiles and runs `source` in-process.
    virtual ScriptResult runScript(std::string_view source) = 0;
};

// Hardware with no output device and no script interpreter: the fallback where the platform
// offers neither, and the start of test fakes.
class NoAudioHardware final : public AudioHardware {
public:
    std::optional<DeviceID> defaultOutputDevice() override { return std::nullopt; }
    std::optional<float> volumeScalar(DeviceID, std::uint32_t) override { return std::nullopt; }
    std::optional<std::uint32_t> mute(DeviceID) override { return std::nullopt; }
    std::optional<std::string> deviceUID(DeviceID) override { return std::nullopt; }
    ScriptResult runScript(std::string_view) override { return {}; }
};

} // namespace brimvale
