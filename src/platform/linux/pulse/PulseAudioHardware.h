#pragma once

#include "media/AudioHardware.h"
#include "support/SystemLog.h"
#include "support/Time.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace brimvale {

// The output device through a PulseAudio server (PulseAudio itself or PipeWire's pulse server):
// the default sink is the default output device, its average volume is element 0 and its first
// two channels are elements 1 and 2, its mute state is the mute, its name the identifier. There
// is no script interpreter.
//
// libpulse runs on a thread of its own, started by the first read. It keeps a copy of the sinks
// current from the server's change events, so a read is a local look-up and never waits for the
// server; only the very first read waits, at most `connectTimeout`, for the first copy. When the
// server goes away every read answers "no device" and the thread reconnects by itself every
// `retryInterval`; each outage is logged once, from the next read. Reads come from the main queue.
// Destruction disconnects and joins the thread; nothing runs after it.
class PulseAudioHardware final : public AudioHardware {
public:
    static constexpr Duration defaultConnectTimeout = std::chrono::milliseconds(250);
    static constexpr Duration retryInterval = std::chrono::seconds(1);

    // `server` is a server address as libpulse takes it ("unix:/path/native"); empty means the
    // user's own server. The log must outlive the hardware.
    explicit PulseAudioHardware(SystemLog& log, std::string server = {},
                                Duration connectTimeout = defaultConnectTimeout);
    ~PulseAudioHardware() override;
    PulseAudioHardware(const PulseAudioHardware&) = delete;
    PulseAudioHardware& operator=(const PulseAudioHardware&) = delete;

    std::optional<DeviceID> defaultOutputDevice() override;
    std::optional<float> volumeScalar(DeviceID device, std::uint32_t element) override;
    std::optional<std::uint32_t> mute(DeviceID device) override;
    std::optional<std::string> deviceUID(DeviceID device) override;
    ScriptResult runScript(std::string_view source) override;

    // Queries sent to the server so far, each one round trip (for benchmarks and diagnostics).
    std::uint64_t requestsSent() const { return requests_.load(); }

private:
    struct Sink {
        std::string name;
        pa_cvolume volume{};
        bool muted = false;
    };

    void startIfNeeded();
    const Sink* sinkFor(DeviceID device) const; // needs mutex_

    // On the libpulse thread, with its lock held.
    void connect();
    void connectionLost(const char* reason);
    void armRetry();
    void syncedIfComplete();
    static void contextStateChanged(pa_context* context, void* self);
    static void subscriptionEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                                  void* self);
    static void serverInfoReceived(pa_context* context, const pa_server_info* info, void* self);
    static void sinkListReceived(pa_context* context, const pa_sink_info* info, int eol, void* self);
    static void sinkReceived(pa_context* context, const pa_sink_info* info, int eol, void* self);
    static void retryDue(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv, void* self);
    void storeSink(const pa_sink_info& info);
    void countRequest(pa_operation* operation);

    SystemLog& log_;
    const std::string server_;
    const Duration connectTimeout_;

    // Main queue only.
    bool started_ = false;
    std::uint64_t outagesLogged_ = 0;

    // The libpulse thread's own, touched only under its lock.
    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_time_event* retryTimer_ = nullptr;
    bool serverInfoPending_ = false;
    bool sinkListPending_ = false;
    bool unavailable_ = false;

    // The copy the reads look at, written by the libpulse thread.
    mutable std::mutex mutex_;
    std::condition_variable attemptFinished_;
    bool firstAttemptDone_ = false;
    bool synced_ = false;
    std::string defaultSinkName_;
    std::map<std::uint32_t, Sink> sinks_;
    std::uint64_t outages_ = 0;
    std::string outageReason_;

    std::atomic<std::uint64_t> requests_{0};
};

} // namespace brimvale
