/*
 * Keeps the published track in step with the two players. The timer and seek() call poll()
 * directly, while start(), change notices and the other commands go through requestPoll(), which
 * folds a burst into one delayed poll. Each poll reads both players on the media queue, picks one
 * track, keeps its source there as the target for later commands, and posts the track to the main
 * queue, which publishes it only if it differs.
 */
#include "media/MediaMonitor.h"

namespace brimvale {

namespace {

const MediaTrack& choose(const std::optional<MediaTrack>& music, const std::optional<MediaTrack>& spotify)
{
    // A playing track beats one that is not, and Music wins a tie: with Music paused and Spotify
    // playing, the second test picks Spotify. A track that is not playing needs a title to be
    // chosen.
    if (music && music->isPlaying) return *music;
    if (spotify && spotify->isPlaying) return *spotify;
    if (music && !music->title.empty()) return *music;
    if (spotify && !spotify->title.empty()) return *spotify;
    return MediaTrack::empty();
}

} // namespace

std::shared_ptr<MediaMonitor> MediaMonitor::create(std::shared_ptr<PlayerBackend> backend, Executor& mainQueue,
                                                   Executor& mediaQueue, const Clock& clock)
{
    return std::shared_ptr<MediaMonitor>(new MediaMonitor(std::move(backend), mainQueue, mediaQueue, clock));
}

MediaMonitor::MediaMonitor(std::shared_ptr<PlayerBackend> backend, Executor& mainQueue, Executor& mediaQueue,
                           const Clock& clock)
    : backend_(std::move(backend))
    , mainQueue_(mainQueue)
    , mediaQueue_(mediaQueue)
    , clock_(clock)
{
}

void MediaMonitor::start()
{
    requestPoll();
    std::weak_ptr<MediaMonitor> weak = weak_from_this();
    timer_ = mediaQueue_.repeatEvery(durationFromSeconds(pollInterval), [weak] {
        if (auto self = weak.lock()) self->poll();
    });
    backend_->startObserving([weak] {
        if (auto self = weak.lock()) self->requestPoll();
    });
    observing_ = true;
}

void MediaMonitor::stop()
{
    timer_.cancel();
    if (observing_) backend_->stopObserving();
    observing_ = false;
    // The backend, not the monitor, is held here: its files go even if the monitor is released first.
    mediaQueue_.post([backend = backend_] { backend->discardArtwork(); });
}

void MediaMonitor::requestPoll()
{
    std::weak_ptr<MediaMonitor> weak = weak_from_this();
    mediaQueue_.post([weak] {
        auto self = weak.lock();
        // The first request opens the 0.12 s window; later ones inside it are dropped without
        // extending it, so three quick notices give one poll.
        if (!self || self->pollPending_) return;
        self->pollPending_ = true;
        self->pendingPoll_ = self->mediaQueue_.postAfter(durationFromSeconds(coalesceDelay), [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->pollPending_ = false;
            self->poll();
        });
    });
}

std::optional<MediaTrack> MediaMonitor::read(PlayerRole role)
{
    auto track = backend_->readTrack(role);
    if (track) track->sampledAt = clock_.now();
    return track;
}

void MediaMonitor::poll()
{
    // Both players are read every time, whatever the first one says.
    const auto music = read(PlayerRole::music);
    const auto spotify = read(PlayerRole::spotify);
    const MediaTrack chosen = choose(music, spotify);
    lastSource_ = chosen.source;

    std::weak_ptr<MediaMonitor> weak = weak_from_this();
    mainQueue_.post([weak, chosen] {
        auto self = weak.lock();
        if (!self || self->track_.get() == chosen) return;
        self->track_.set(chosen);
    });
}

PlayerRole MediaMonitor::targetRole() const
{
    // Anything but "Spotify" targets Music, including the initial value before the first poll.
    return lastSource_ == "Spotify" ? PlayerRole::spotify : PlayerRole::music;
}

void MediaMonitor::sendCommand(PlayerCommand command)
{
    std::weak_ptr<MediaMonitor> weak = weak_from_this();
    mediaQueue_.post([weak, command] {
        auto self = weak.lock();
        if (!self) return;
        // The target is worked out inside the task, not by the caller, because lastSource_ belongs
        // to the media queue.
        self->backend_->sendCommand(self->targetRole(), command);
        self->requestPoll();
    });
}

void MediaMonitor::playPause()
{
    sendCommand(PlayerCommand::playPause);
}

void MediaMonitor::next()
{
    sendCommand(PlayerCommand::nextTrack);
}

void MediaMonitor::previous()
{
    sendCommand(PlayerCommand::previousTrack);
}

void MediaMonitor::seek(double seconds)
{
    // The negated test also catches not-a-number, which fails every comparison: -3 and NaN both
    // become 0.
    if (!(seconds >= 0)) seconds = 0;
    std::weak_ptr<MediaMonitor> weak = weak_from_this();
    mediaQueue_.post([weak, seconds] {
        auto self = weak.lock();
        if (!self) return;
        self->backend_->seek(self->targetRole(), seconds);
        self->poll();
    });
}

} // namespace brimvale
