#pragma once

#include "media/MusicArtworkStore.h"
#include "media/PlayerBackend.h"
#include "media/ScriptRunner.h"

#include <string>

namespace brimvale {

// The players reached through scripts run by the script tool: the read scripts, the command and
// seek scripts and the Music artwork export.
//
// Has no change notifications of its own: where the platform posts player notifications, the
// code that receives them calls the monitor's change handler.
class ScriptPlayerBackend final : public PlayerBackend {
public:
    // `log` must outlive the backend. `scriptTimeout` bounds each exchange with a player, which the
    // media queue waits for.
    explicit ScriptPlayerBackend(SystemLog& log, std::string executable = std::string(ScriptRunner::defaultExecutable),
                                 std::string artworkPrefix = std::string(MusicArtworkStore::defaultPrefix),
                                 std::chrono::milliseconds scriptTimeout = ScriptRunner::defaultTimeout);

    std::optional<MediaTrack> readTrack(PlayerRole role) override;
    void sendCommand(PlayerRole role, PlayerCommand command) override;
    void seek(PlayerRole role, double seconds) override;
    void startObserving(std::function<void()>) override {}
    void stopObserving() override {}
    void discardArtwork() override;

    static std::string_view targetName(PlayerRole role);
    static std::string_view commandText(PlayerCommand command);

    const MusicArtworkStore& artwork() const { return artwork_; }

private:
    std::optional<MediaTrack> readMusic();

    ScriptRunner runner_;
    MusicArtworkStore artwork_;
};

} // namespace brimvale
