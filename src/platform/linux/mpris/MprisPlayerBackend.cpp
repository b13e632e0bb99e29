#include "platform/linux/mpris/MprisPlayerBackend.h"
#include "platform/linux/mpris/MprisNames.h"

#include "platform/linux/mpris/MprisSignalRelay.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

namespace brimvale {

using namespace mpris;

namespace {

// The MPRIS way of saying "no track"; it cannot be a SetPosition target.
const QString noTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

QString spotify()
{
    return QString::fromLatin1(MprisPlayerBackend::spotifyService.data(),
                               static_cast<qsizetype>(MprisPlayerBackend::spotifyService.size()));
}

// Containers inside variants arrive either demarshalled or as a raw QDBusArgument, depending on
// whether their type was registered; accept both.
QVariantMap toMap(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QDBusArgument>()) return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

QStringList toStringList(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QDBusArgument>()) return qdbus_cast<QStringList>(value.value<QDBusArgument>());
    if (value.userType() == QMetaType::QString) return {value.toString()};
    return value.toStringList();
}

// Microseconds as the players send them: usually int64, some send uint64 or a double.
std::optional<double> microsecondsToSeconds(const QVariant& value)
{
    bool ok = false;
    const double micro = value.toDouble(&ok);
    if (!ok || !std::isfinite(micro)) return std::nullopt;
    return micro / 1e6;
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

qint64 toMicroseconds(double seconds)
{
    const double micro = std::clamp(seconds * 1e6, -9.0e18, 9.0e18);
    return static_cast<qint64>(std::llround(micro));
}

QString trackId(const QVariantMap& metadata)
{
    const QVariant id = metadata.value(QStringLiteral("mpris:trackid"));
    if (id.userType() == qMetaTypeId<QDBusObjectPath>()) return id.value<QDBusObjectPath>().path();
    return id.toString(); // a few players send it as a plain string
}

// The D-Bus object path grammar: "/" alone, or "/"-separated non-empty elements of [A-Za-z0-9_].
bool isObjectPath(const QString& path)
{
    if (path == QLatin1String("/")) return true;
    if (!path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('/'))) return false;
    QChar previous;
    for (const QChar c : path) {
        const bool allowed =
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('/');
        if (!allowed || (c == QLatin1Char('/') && previous == QLatin1Char('/'))) return false;
        previous = c;
    }
    return true;
}

} // namespace

MprisPlayerBackend::MprisPlayerBackend(QDBusConnection connection, std::chrono::milliseconds callTimeout)
    : connection_(std::move(connection))
    , timeout_(callTimeout)
{
}

MprisPlayerBackend::~MprisPlayerBackend() = default;

namespace {

// What is left until `deadline` as a D-Bus time-out; nothing once it has passed (a time-out of 0
// would mean the bus's own default of 25 s).
std::optional<int> millisecondsLeft(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return std::nullopt;
    return static_cast<int>(left);
}

} // namespace

QDBusMessage MprisPlayerBackend::methodCall(const QString& service, const QString& interface, const QString& method,
                                            const QVariantList& arguments)
{
    const bool toBus = service == QLatin1String("org.freedesktop.DBus");
    QDBusMessage message = QDBusMessage::createMethodCall(service, toBus ? busPath : objectPath, interface, method);
    message.setArguments(arguments);
    // Asking for a player that is not running must never start it through bus activation.
    message.setAutoStartService(false);
    ++calls_;
    return message;
}

std::optional<QVariantList> MprisPlayerBackend::call(const QString& service, const QString& interface,
                                                     const QString& method, const QVariantList& arguments,
                                                     Deadline deadline)
{
    if (!connection_.isConnected()) return std::nullopt;
    const auto left = millisecondsLeft(deadline);
    if (!left) return std::nullopt;
    const QDBusMessage reply = connection_.call(methodCall(service, interface, method, arguments), QDBus::Block, *left);
    if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
    return reply.arguments();
}

QDBusPendingCall MprisPlayerBackend::askForPlayer(const QString& service, Deadline deadline)
{
    const QDBusMessage message = methodCall(service, propertiesInterface, QStringLiteral("GetAll"), {playerInterface});
    const auto left = millisecondsLeft(deadline);
    if (!left) return QDBusPendingCall::fromCompletedCall(QDBusMessage::createError(QDBusError::NoReply, {}));
    return connection_.asyncCall(message, *left);
}

std::optional<MprisPlayerBackend::Player> MprisPlayerBackend::playerFrom(const QString& service,
                                                                         QDBusPendingCall& answer, Deadline deadline)
{
    // Bounded by the time-out the call was made with, which ends by `deadline`.
    answer.waitForFinished();
    const QDBusMessage reply = answer.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    const QVariantMap properties = toMap(reply.arguments().first());
    Player player{service, properties.value(QStringLiteral("PlaybackStatus")).toString(),
                  toMap(properties.value(QStringLiteral("Metadata"))), std::nullopt};
    if (properties.contains(QStringLiteral("Position"))) {
        player.position = microsecondsToSeconds(properties.value(QStringLiteral("Position")));
    } else if (const auto position = call(service, propertiesInterface, QStringLiteral("Get"),
                                          {playerInterface, QStringLiteral("Position")}, deadline);
               position && !position->isEmpty()) {
        player.position = microsecondsToSeconds(position->first().value<QDBusVariant>().variant());
    }

    // A player's state changing (status or track) makes it the most recently active one.
    const QString state = player.status + QLatin1Char('\n') + trackId(player.metadata) + QLatin1Char('\n') +
                          player.metadata.value(QStringLiteral("xesam:title")).toString();
    auto& seen = activity_[service];
    if (seen.second == 0 || seen.first != state) seen = {state, ++activityClock_};
    return player;
}

std::optional<MprisPlayerBackend::Player> MprisPlayerBackend::readPlayer(const QString& service, Deadline deadline)
{
    if (!connection_.isConnected()) return std::nullopt;
    QDBusPendingCall answer = askForPlayer(service, deadline);
    return playerFrom(service, answer, deadline);
}

std::optional<QStringList> MprisPlayerBackend::playerNames(Deadline deadline)
{
    std::uint64_t announced = 0;
    {
        const std::lock_guard lock(namesMutex_);
        if (knownNames_) return knownNames_;
        announced = namesAnnounced_;
    }
    const auto listed = call(busService, busService, QStringLiteral("ListNames"), {}, deadline);
    if (!listed || listed->isEmpty()) return std::nullopt;
    QStringList names;
    for (const QString& name : listed->first().toStringList()) {
        if (name.startsWith(busNamePrefix)) names.append(name);
    }
    // The match for the announcements was sent before this listing on the same connection, so
    // any change after the listing is announced; one announced meanwhile makes the next poll
    // list again.
    const std::lock_guard lock(namesMutex_);
    if (observing_ && namesAnnounced_ == announced) knownNames_ = names;
    return names;
}

void MprisPlayerBackend::notePresence(const QString& name, bool present)
{
    const std::lock_guard lock(namesMutex_);
    ++namesAnnounced_;
    if (!knownNames_) return;
    knownNames_->removeAll(name);
    if (present) knownNames_->append(name);
}

std::optional<MprisPlayerBackend::Player> MprisPlayerBackend::chooseMusicPlayer(Deadline deadline)
{
    const auto names = playerNames(deadline);
    if (!names) return std::nullopt;
    const QString spotifyName = spotify();
    // Every player is asked at once, Spotify among them for the read that follows, and the
    // answers are waited for in turn: all within the one deadline. A resting player's last
    // answer stands for it.
    const std::uint64_t changes = changes_.load();
    std::vector<std::pair<QString, std::variant<Player, QDBusPendingCall>>> asked;
    for (const QString& name : *names) {
        if (auto kept = restingAnswer(name))
            asked.emplace_back(name, std::move(*kept));
        else
            asked.emplace_back(name, askForPlayer(name, deadline));
    }
    spotifyRead_ = std::optional<Player>();
    std::optional<Player> best;
    std::uint64_t bestStamp = 0;
    bool bestPlaying = false;
    std::map<QString, std::pair<QString, std::uint64_t>> present;
    for (auto& [name, answer] : asked) {
        std::optional<Player> player;
        if (auto* kept = std::get_if<Player>(&answer)) {
            player = std::move(*kept);
        } else {
            player = playerFrom(name, std::get<QDBusPendingCall>(answer), deadline);
            if (player) keepIfResting(*player, changes);
        }
        if (!player) continue;
        present[name] = activity_[name];
        if (name == spotifyName) {
            spotifyRead_ = std::move(player);
            continue;
        }
        const bool playing = player->status == QLatin1String("Playing");
        const std::uint64_t stamp = activity_[name].second;
        if (!best || (playing && !bestPlaying) || (playing == bestPlaying && stamp > bestStamp)) {
            best = std::move(player);
            bestStamp = stamp;
            bestPlaying = playing;
        }
    }
    // Forget players that left the bus, so that the table stays as small as the bus.
    if (activity_.count(spotifyName)) present[spotifyName] = activity_[spotifyName];
    activity_ = std::move(present);
    // Likewise the resting answers. One that no longer stands stays until its player leaves: the
    // count of changes and the time only move on.
    std::erase_if(resting_, [&](const auto& entry) { return !names->contains(entry.first); });
    return best;
}

std::optional<MprisPlayerBackend::Player> MprisPlayerBackend::restingAnswer(const QString& service) const
{
    const auto it = resting_.find(service);
    if (it == resting_.end() || it->second.changes != changes_.load()) return std::nullopt;
    if (std::chrono::steady_clock::now() - it->second.at >= restingAnswerLifetime) return std::nullopt;
    return it->second.player;
}

void MprisPlayerBackend::keepIfResting(const Player& player, std::uint64_t changes)
{
    bool observing = false;
    {
        const std::lock_guard lock(namesMutex_);
        observing = observing_;
    }
    if (observing && player.status != QLatin1String("Playing"))
        resting_.insert_or_assign(player.service, RestingAnswer{player, changes, std::chrono::steady_clock::now()});
    else
        resting_.erase(player.service);
}

MediaTrack MprisPlayerBackend::trackFrom(const Player& player, PlayerRole role)
{
    const QVariantMap& metadata = player.metadata;
    MediaTrack track;
    track.title = utf8(metadata.value(QStringLiteral("xesam:title")).toString());
    track.artist = utf8(toStringList(metadata.value(QStringLiteral("xesam:artist"))).join(QStringLiteral(", ")));
    track.album = utf8(metadata.value(QStringLiteral("xesam:album")).toString());
    track.source = role == PlayerRole::spotify ? "Spotify" : "Apple Music";
    track.isPlaying = player.status == QLatin1String("Playing");
    track.artworkLocation = artworkLocation(metadata.value(QStringLiteral("mpris:artUrl")).toString());
    track.playbackPosition = player.position.value_or(0);
    track.duration = microsecondsToSeconds(metadata.value(QStringLiteral("mpris:length"))).value_or(0);
    return track;
}

std::optional<MediaTrack> MprisPlayerBackend::readTrack(PlayerRole role)
{
    std::optional<Player> player;
    if (role == PlayerRole::spotify) {
        // Read with the music players just now, or found missing from the bus then.
        if (auto read = std::exchange(spotifyRead_, std::nullopt))
            player = std::move(*read);
        else
            player = readPlayer(spotify(), deadlineFromNow());
    } else {
        player = chooseMusicPlayer(deadlineFromNow());
        musicService_ = player ? player->service : QString();
    }
    // A stopped player has nothing to show, like a script that finds the player stopped.
    if (!player || player->status == QLatin1String("Stopped") || player->status.isEmpty()) return std::nullopt;
    return trackFrom(*player, role);
}

QString MprisPlayerBackend::targetService(PlayerRole role)
{
    if (role == PlayerRole::spotify) return spotify();
    if (musicService_.isEmpty()) {
        // No read yet, or nothing was there then: pick by the same rules now.
        if (auto player = chooseMusicPlayer(deadlineFromNow())) musicService_ = player->service;
    }
    return musicService_;
}

void MprisPlayerBackend::sendCommand(PlayerRole role, PlayerCommand command)
{
    ++changes_;
    const QString service = targetService(role);
    if (service.isEmpty()) return;
    QString method;
    switch (command) {
    case PlayerCommand::playPause: method = QStringLiteral("PlayPause"); break;
    case PlayerCommand::nextTrack: method = QStringLiteral("Next"); break;
    case PlayerCommand::previousTrack: method = QStringLiteral("Previous"); break;
    }
    (void)call(service, playerInterface, method, {}, deadlineFromNow());
}

void MprisPlayerBackend::seek(PlayerRole role, double seconds)
{
    ++changes_;
    const QString service = targetService(role);
    if (service.isEmpty()) return;
    const Deadline deadline = deadlineFromNow();
    const auto player = readPlayer(service, deadline);
    if (!player) return;
    const QString id = trackId(player->metadata);
    if (isObjectPath(id) && id != noTrack) {
        (void)call(service, playerInterface, QStringLiteral("SetPosition"),
                   {QVariant::fromValue(QDBusObjectPath(id)), QVariant::fromValue(toMicroseconds(seconds))}, deadline);
        return;
    }
    // Without a usable track id, move by the difference from where the player is now.
    const double offset = seconds - player->position.value_or(0);
    (void)call(service, playerInterface, QStringLiteral("Seek"), {QVariant::fromValue(toMicroseconds(offset))},
               deadline);
}

void MprisPlayerBackend::startObserving(std::function<void()> changed)
{
    if (!connection_.isConnected()) return;
    // Every signal the relay passes on (names too) ends what the resting answers stand for.
    relay_ = std::make_unique<MprisSignalRelay>(
        connection_,
        [this, changed = std::move(changed)] {
            ++changes_;
            changed();
        },
        [this](const QString& name, bool present) { notePresence(name, present); });
    // Only a listing asked for from now on, after the relay's match, may be kept.
    const std::lock_guard lock(namesMutex_);
    observing_ = true;
    ++namesAnnounced_;
    knownNames_.reset();
}

void MprisPlayerBackend::stopObserving()
{
    relay_.reset();
    const std::lock_guard lock(namesMutex_);
    observing_ = false;
    knownNames_.reset();
}

std::optional<std::string> MprisPlayerBackend::artworkLocation(const QString& artUrl)
{
    if (artUrl.isEmpty()) return std::nullopt;
    if (artUrl.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QString path = QUrl(artUrl).toLocalFile();
        // A NUL, raw or percent-encoded, would cut the path short where the file is opened: it
        // would name another file than the player meant.
        if (path.isEmpty() || path.contains(QChar(u'\0'))) return std::nullopt;
        return utf8(path);
    }
    if (artUrl.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        artUrl.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
        artUrl.startsWith(QLatin1String("data:image/"), Qt::CaseInsensitive)) {
        return utf8(artUrl);
    }
    return std::nullopt;
}

} // namespace brimvale
