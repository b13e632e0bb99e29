#pragma once

#include "media/PlayerBackend.h"

namespace brimvale {

// A backend with no players: nothing plays and commands go nowhere. The fallback where no
// player facility exists, and the base of test fakes.
class NullPlayerBackend : public PlayerBackend {
public:
    std::optional<MediaTrack> readTrack(PlayerRole) override { return std::nullopt; }
    void sendCommand(PlayerRole, PlayerCommand) override {}
    void seek(PlayerRole, double) override {}
    void startObserving(std::function<void()>) override {}
    void stopObserving() override {}
    void discardArtwork() override {}
};

} // namespace brimvale
