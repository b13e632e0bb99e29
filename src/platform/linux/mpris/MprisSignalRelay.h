#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <functional>

namespace brimvale {

// Listens on a bus for the signals by which MPRIS players announce changes (PropertiesChanged
// and Seeked on the player object, and players appearing or leaving) and calls one handler for
// each; a player appearing or leaving is also told by name, when a handler for that is given.
// Lives on the thread that made it; disconnects on destruction.
class MprisSignalRelay final : public QObject {
    Q_OBJECT
public:
    using PresenceHandler = std::function<void(const QString& name, bool present)>;

    MprisSignalRelay(QDBusConnection connection, std::function<void()> changed, PresenceHandler presence = {});
    ~MprisSignalRelay() override;

private Q_SLOTS:
    void onPlayerSignal(const QDBusMessage& message);
    void onNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    QDBusConnection connection_;
    std::function<void()> changed_;
    PresenceHandler presence_;
};

} // namespace brimvale
