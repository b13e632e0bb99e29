#pragma once

#include "media/PlayerBackend.h"
#include "model/ModelTypes.h"
#include "support/Published.h"
#include "support/Queue.h"
#include "support/Time.h"

#include <memory>
#include <string>

namespace brimvale {

// The program's source of now-playing information: polls both players on the media queue,
// picks the track to show, publishes it on the main queue and forwards the transport commands.
//
// Made with create() and held by std::shared_ptr; everything queued for later holds it weakly.
// start() and stop() and the commands are called on the main thread; the reads, the choice and
// the commands run on the media queue, which is serial, so they never overlap.
class MediaMonitor : public std::enable_shared_from_this<MediaMonitor> {
public:
    static constexpr double pollInterval = 2.5;
    static constexpr double coalesceDelay = 0.12;

    // The queues and the clock are borrowed: they must outlive the monitor, and the media queue
    // must be stopped before the monitor goes, so that no task of it ever ends the monitor.
    static std::shared_ptr<MediaMonitor> create(std::shared_ptr<PlayerBackend> backend, Executor& mainQueue,
                                                Executor& mediaQueue, const Clock& clock);
    MediaMonitor(const MediaMonitor&) = delete;
    MediaMonitor& operator=(const MediaMonitor&) = delete;

    // The track the island shows; assigned only on the main queue.
    const Published<MediaTrack>& track() const { return track_; }

    void start();
    // Ends polling and observing; the listed artwork files are removed on the media queue.
    // A coalesced poll that is already scheduled still runs.
    void stop();

    void playPause();
    void next();
    void previous();
    void seek(double seconds);

    // The source of the last chosen track. Read it on the media queue only.
    const std::string& lastSource() const { return lastSource_; }

protected:
    MediaMonitor(std::shared_ptr<PlayerBackend> backend, Executor& mainQueue, Executor& mediaQueue, const Clock& clock);

private:
    void requestPoll();
    void poll();
    void sendCommand(PlayerCommand command);
    std::optional<MediaTrack> read(PlayerRole role);
    PlayerRole targetRole() const;

    std::shared_ptr<PlayerBackend> backend_;
    Executor& mainQueue_;
    Executor& mediaQueue_;
    const Clock& clock_;

    Published<MediaTrack> track_{MediaTrack::empty()};
    // Touched only by start() and stop().
    TaskHandle timer_;
    bool observing_ = false;
    // Touched only on the media queue.
    std::string lastSource_ = "Music";
    bool pollPending_ = false;
    TaskHandle pendingPoll_;
};

} // namespace brimvale
