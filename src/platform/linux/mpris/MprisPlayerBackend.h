#pragma once

#include "media/PlayerBackend.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace brimvale {

class MprisSignalRelay;

// The players of a Linux desktop, reached over MPRIS on the D-Bus session bus.
//
// The Spotify role is the player named org.mpris.MediaPlayer2.spotify; the music role is any
// other MPRIS player: a playing one (the one that started most recently when several play),
// else the one whose state changed most recently. Reads, commands and seeks run on the media
// queue as blocking calls. A read asks every player at once and waits for all of them within one
// call time-out, so that players that never answer cost that time once, not once each, and a
// command or a seek is bounded the same way: a hung or vanished player cannot hold the queue for
// long. startObserving and stopObserving run on the main thread, where the bus signals arrive.
// While it observes, the players on the bus are known from the bus's own announcements of names
// that come and go, so a poll lists them only once: with no player about, a poll costs the bus
// nothing. A player that is not playing does not change by itself, and says so when it does: while
// it observes, the last answer of a paused or stopped player stands in for asking it again until
// one of the players signals a change, a command or a seek is sent, or restingAnswerLifetime has
// passed (for a player that changes without saying so). Without a bus connection nothing plays and
// commands do nothing.
class MprisPlayerBackend final : public PlayerBackend {
public:
    static constexpr std::chrono::milliseconds defaultCallTimeout{1000};
    static constexpr std::string_view spotifyService = "org.mpris.MediaPlayer2.spotify";
    static constexpr std::chrono::seconds restingAnswerLifetime{10};

    explicit MprisPlayerBackend(QDBusConnection connection, std::chrono::milliseconds callTimeout = defaultCallTimeout);
    ~MprisPlayerBackend() override;

    std::optional<MediaTrack> readTrack(PlayerRole role) override;
    void sendCommand(PlayerRole role, PlayerCommand command) override;
    void seek(PlayerRole role, double seconds) override;
    void startObserving(std::function<void()> changed) override;
    void stopObserving() override;
    void discardArtwork() override {}

    // mpris:artUrl as an artwork location: a file URL becomes its path, web addresses and
    // data: image URLs stay as they are, anything else gives none.
    static std::optional<std::string> artworkLocation(const QString& artUrl);

    // What one read learns of a player: its properties as the bus delivered them.
    struct Player {
        QString service;
        QString status;
        QVariantMap metadata;
        std::optional<double> position;
    };

    // The track that a player's metadata describes, whatever kinds its values arrive as.
    static MediaTrack trackFrom(const Player& player, PlayerRole role);

    // D-Bus method calls made so far, for measuring what a poll costs.
    std::uint64_t callCount() const { return calls_.load(); }

private:
    using Deadline = std::chrono::steady_clock::time_point;

    Deadline deadlineFromNow() const { return std::chrono::steady_clock::now() + timeout_; }
    QDBusMessage methodCall(const QString& service, const QString& interface, const QString& method,
                            const QVariantList& arguments);
    // The player's properties, asked for now and waited for until `deadline`.
    QDBusPendingCall askForPlayer(const QString& service, Deadline deadline);
    std::optional<Player> playerFrom(const QString& service, QDBusPendingCall& answer, Deadline deadline);
    std::optional<Player> readPlayer(const QString& service, Deadline deadline);
    std::optional<Player> chooseMusicPlayer(Deadline deadline);
    // The last answer of a player that was not playing, while it still stands for the player.
    std::optional<Player> restingAnswer(const QString& service) const;
    // Keeps the answer of a player that is not playing; `changes` is the count of changes before
    // it was asked, so that a change signalled meanwhile is not missed.
    void keepIfResting(const Player& player, std::uint64_t changes);
    // The MPRIS names on the bus: as the announcements keep them, or else listed now.
    std::optional<QStringList> playerNames(Deadline deadline);
    // Main thread: a player's name came onto the bus or left it.
    void notePresence(const QString& name, bool present);
    QString targetService(PlayerRole role);
    // The reply's arguments; nullopt for an error, or when `deadline` has passed before the call.
    std::optional<QVariantList> call(const QString& service, const QString& interface, const QString& method,
                                     const QVariantList& arguments, Deadline deadline);

    QDBusConnection connection_;
    std::chrono::milliseconds timeout_;
    std::atomic<std::uint64_t> calls_{0};
    // Media queue only: the music player last shown, and when each player's state last changed.
    QString musicService_;
    std::map<QString, std::pair<QString, std::uint64_t>> activity_; // service → (state seen, change stamp)
    std::uint64_t activityClock_ = 0;
    // Spotify as the music read just made found it (nothing inside when it was not on the bus);
    // the Spotify read that follows in the same poll uses it once instead of asking again.
    std::optional<std::optional<Player>> spotifyRead_;
    // Media queue only: each resting player's last answer, the count of changes before it was
    // asked and when.
    struct RestingAnswer {
        Player player;
        std::uint64_t changes;
        std::chrono::steady_clock::time_point at;
    };
    std::map<QString, RestingAnswer> resting_;
    // The players' signals and names coming and going (counted on the main thread while
    // observing), and the commands and seeks sent.
    std::atomic<std::uint64_t> changes_{0};
    // The players' names while observing, once a listing has been made that no announcement
    // overtook; empty otherwise. Written on the main thread and the media queue, under the lock.
    std::mutex namesMutex_;
    std::optional<QStringList> knownNames_;
    // Counts the announcements, so that a listing that one overtook is not kept.
    std::uint64_t namesAnnounced_ = 0;
    bool observing_ = false;
    // Main thread only.
    std::unique_ptr<MprisSignalRelay> relay_;
};

} // namespace brimvale
