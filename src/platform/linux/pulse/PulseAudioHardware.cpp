#include "platform/linux/pulse/PulseAudioHardware.h"

#include <utility>

namespace brimvale {

namespace {

// Sink indices start at 0, which the monitor reads as "no device"; device IDs are index + 1.
AudioHardware::DeviceID deviceIDForSink(std::uint32_t index)
{
    return index + 1;
}

std::optional<float> levelOf(pa_volume_t volume)
{
    if (!PA_VOLUME_IS_VALID(volume)) return std::nullopt;
    // The level users see as a percentage in the sound settings (and that pactl sets): 1 is 100 %.
    return static_cast<float>(static_cast<double>(volume) / PA_VOLUME_NORM);
}

} // namespace

PulseAudioHardware::PulseAudioHardware(SystemLog& log, std::string server, Duration connectTimeout)
    : log_(log)
    , server_(std::move(server))
    , connectTimeout_(connectTimeout)
{
}

PulseAudioHardware::~PulseAudioHardware()
{
    if (!mainloop_) return;
    pa_threaded_mainloop_lock(mainloop_);
    if (retryTimer_) pa_threaded_mainloop_get_api(mainloop_)->time_free(retryTimer_);
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    pa_threaded_mainloop_unlock(mainloop_);
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
}

void PulseAudioHardware::startIfNeeded()
{
    if (started_) return;
    started_ = true;
    mainloop_ = pa_threaded_mainloop_new();
    // Named before it starts: once running, libpulse renames the calling thread instead (ours, the
    // main one), which hides where wake-ups come from in /proc and in profilers.
    if (mainloop_) pa_threaded_mainloop_set_name(mainloop_, "brimvale-pulse");
    if (!mainloop_ || pa_threaded_mainloop_start(mainloop_) < 0) {
        if (mainloop_) pa_threaded_mainloop_free(mainloop_);
        mainloop_ = nullptr;
        std::lock_guard lock(mutex_);
        ++outages_;
        outageReason_ = "could not start the sound server thread";
        return;
    }
    pa_threaded_mainloop_lock(mainloop_);
    connect();
    pa_threaded_mainloop_unlock(mainloop_);

    // The first sample should show the real device, so wait for the first copy, but not for long.
    std::unique_lock lock(mutex_);
    attemptFinished_.wait_for(lock, connectTimeout_, [this] { return firstAttemptDone_; });
}

void PulseAudioHardware::connect()
{
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "Brimvale");
    if (!context_) {
        connectionLost("could not create a sound server context");
        return;
    }
    pa_context_set_state_callback(context_, &PulseAudioHardware::contextStateChanged, this);
    pa_context_set_subscribe_callback(context_, &PulseAudioHardware::subscriptionEvent, this);
    // Never spawn a server of our own: the user's session decides whether there is one.
    pa_context* attempt = context_;
    if (pa_context_connect(attempt, server_.empty() ? nullptr : server_.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 &&
        context_ == attempt) {
        // Failures found at once usually arrive through the state callback, which has then
        // already dropped the context; this catches the ones that do not.
        connectionLost(pa_strerror(pa_context_errno(attempt)));
    }
}

void PulseAudioHardware::connectionLost(const char* reason)
{
    {
        std::lock_guard lock(mutex_);
        synced_ = false;
        sinks_.clear();
        defaultSinkName_.clear();
        if (!unavailable_) {
            ++outages_;
            outageReason_ = reason;
        }
        firstAttemptDone_ = true;
    }
    attemptFinished_.notify_all();
    unavailable_ = true;
    if (context_) {
        // libpulse holds its own reference while it reports a state, so dropping ours here is safe.
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    armRetry();
}

void PulseAudioHardware::armRetry()
{
    timeval due{};
    pa_gettimeofday(&due);
    pa_timeval_add(
        &due, static_cast<pa_usec_t>(std::chrono::duration_cast<std::chrono::microseconds>(retryInterval).count()));
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop_);
    if (retryTimer_) {
        api->time_restart(retryTimer_, &due);
    } else {
        retryTimer_ = api->time_new(api, &due, &PulseAudioHardware::retryDue, this);
    }
}

void PulseAudioHardware::retryDue(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self)
{
    auto* hardware = static_cast<PulseAudioHardware*>(self);
    if (!hardware->context_) hardware->connect();
}

void PulseAudioHardware::countRequest(pa_operation* operation)
{
    if (!operation) return;
    requests_.fetch_add(1);
    pa_operation_unref(operation);
}

void PulseAudioHardware::contextStateChanged(pa_context* context, void* self)
{
    auto* hardware = static_cast<PulseAudioHardware*>(self);
    if (context != hardware->context_) return;
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        hardware->serverInfoPending_ = true;
        hardware->sinkListPending_ = true;
        hardware->countRequest(pa_context_subscribe(
            context, static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER),
            nullptr, nullptr));
        hardware->countRequest(pa_context_get_server_info(context, &PulseAudioHardware::serverInfoReceived, self));
        hardware->countRequest(pa_context_get_sink_info_list(context, &PulseAudioHardware::sinkListReceived, self));
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: hardware->connectionLost(pa_strerror(pa_context_errno(context))); break;
    default: break;
    }
}

void PulseAudioHardware::subscriptionEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                                           void* self)
{
    auto* hardware = static_cast<PulseAudioHardware*>(self);
    if (context != hardware->context_) return;
    const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SINK) {
        if (kind == PA_SUBSCRIPTION_EVENT_REMOVE) {
            std::lock_guard lock(hardware->mutex_);
            hardware->sinks_.erase(index);
        } else {
            hardware->countRequest(
                pa_context_get_sink_info_by_index(context, index, &PulseAudioHardware::sinkReceived, self));
        }
    } else if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
        // The default sink is a server property: changing it sends a server change.
        hardware->countRequest(pa_context_get_server_info(context, &PulseAudioHardware::serverInfoReceived, self));
    }
}

void PulseAudioHardware::serverInfoReceived(pa_context* context, const pa_server_info* info, void* self)
{
    auto* hardware = static_cast<PulseAudioHardware*>(self);
    if (context != hardware->context_ || !info) return;
    {
        std::lock_guard lock(hardware->mutex_);
        hardware->defaultSinkName_ = info->default_sink_name ? info->default_sink_name : "";
    }
    hardware->serverInfoPending_ = false;
    hardware->syncedIfComplete();
}

void PulseAudioHardware::sinkListReceived(pa_context* context, const pa_sink_info* info, int eol, void* self)
{
    auto* hardware = static_cast<PulseAudioHardware*>(self);
    if (context != hardware->context_) return;
    if (info) hardware->storeSink(*info);
    if (eol != 0) {
        hardware->sinkListPending_ = false;
        hardware->syncedIfComplete();
    }
}

void PulseAudioHardware::sinkReceived(pa_context* context, const pa_sink_info* info, int, void* self)
{
    // A sink removed between its change event and this reply arrives as an error; its removal
    // event follows.
    auto* hardware = static_cast<PulseAudioHardware*>(self);
    if (context == hardware->context_ && info) hardware->storeSink(*info);
}

void PulseAudioHardware::storeSink(const pa_sink_info& info)
{
    std::lock_guard lock(mutex_);
    Sink& sink = sinks_[info.index];
    sink.name = info.name ? info.name : "";
    sink.volume = info.volume;
    sink.muted = info.mute != 0;
}

void PulseAudioHardware::syncedIfComplete()
{
    if (serverInfoPending_ || sinkListPending_) return;
    {
        std::lock_guard lock(mutex_);
        if (synced_) return;
        synced_ = true;
        firstAttemptDone_ = true;
    }
    attemptFinished_.notify_all();
    unavailable_ = false;
}

const PulseAudioHardware::Sink* PulseAudioHardware::sinkFor(DeviceID device) const
{
    if (device == 0) return nullptr;
    auto found = sinks_.find(device - 1);
    return found == sinks_.end() ? nullptr : &found->second;
}

std::optional<AudioHardware::DeviceID> PulseAudioHardware::defaultOutputDevice()
{
    startIfNeeded();
    std::optional<DeviceID> device;
    std::string outage;
    {
        std::lock_guard lock(mutex_);
        if (synced_) {
            device = 0;
            for (const auto& [index, sink] : sinks_) {
                if (!defaultSinkName_.empty() && sink.name == defaultSinkName_) device = deviceIDForSink(index);
            }
        }
        if (outages_ > outagesLogged_) {
            outagesLogged_ = outages_;
            outage = outageReason_;
        }
    }
    // Logged here, on the main queue, so the line comes once per outage and not once per attempt.
    if (!outage.empty()) log_.write("Sound server unavailable: " + outage);
    return device;
}

std::optional<float> PulseAudioHardware::volumeScalar(DeviceID device, std::uint32_t element)
{
    startIfNeeded();
    std::lock_guard lock(mutex_);
    const Sink* sink = sinkFor(device);
    if (!sink || !pa_cvolume_valid(&sink->volume)) return std::nullopt;
    if (element == 0) return levelOf(pa_cvolume_avg(&sink->volume));
    if (element <= 2 && element <= sink->volume.channels) return levelOf(sink->volume.values[element - 1]);
    return std::nullopt;
}

std::optional<std::uint32_t> PulseAudioHardware::mute(DeviceID device)
{
    startIfNeeded();
    std::lock_guard lock(mutex_);
    const Sink* sink = sinkFor(device);
    if (!sink) return std::nullopt;
    return sink->muted ? 1u : 0u;
}

std::optional<std::string> PulseAudioHardware::deviceUID(DeviceID device)
{
    startIfNeeded();
    std::lock_guard lock(mutex_);
    const Sink* sink = sinkFor(device);
    if (!sink || sink->name.empty()) return std::nullopt;
    return sink->name;
}

AudioHardware::ScriptResult PulseAudioHardware::runScript(std::string_view)
{
    // No script interpreter here: the monitor falls back to volume 0, not muted.
    return {};
}

} // namespace brimvale
