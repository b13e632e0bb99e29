#pragma once

#include "model/ModelTypes.h"

#include <functional>
#include <optional>

namespace brimvale {

// The two players the island knows: the music player ("Apple Music") and Spotify ("Spotify").
enum class PlayerRole { music, spotify };

enum class PlayerCommand { playPause, nextTrack, previousTrack };

// The port through which MediaMonitor reads and commands the players.
//
// The monitor holds its backend by std::shared_ptr. readTrack, sendCommand, seek and
// discardArtwork are called only on the media queue, one at a time; each may block that queue
// for the length of one exchange with the player, and must bound it. startObserving and
// stopObserving are called on the main thread by start() and stop(). After stopObserving, and
// on destruction, the backend no longer calls the change handler.
class PlayerBackend {
public:
    virtual ~PlayerBackend() = default;

    // The current track of the player in `role`, or absent when there is none (not running,
    // stopped, unreadable). sampledAt is stamped by the caller.
    virtual std::optional<MediaTrack> readTrack(PlayerRole role) = 0;
    virtual void sendCommand(PlayerRole role, PlayerCommand command) = 0;
    // `seconds` is already clamped to be >= 0.
    virtual void seek(PlayerRole role, double seconds) = 0;

    // `changed` runs, on any thread, whenever a player announces a change.
    virtual void startObserving(std::function<void()> changed) = 0;
    virtual void stopObserving() = 0;

    // Removes the temporary artwork files this backend made.
    virtual void discardArtwork() = 0;
};

} // namespace brimvale
