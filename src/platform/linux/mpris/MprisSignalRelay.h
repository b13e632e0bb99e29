#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <functional>

namespace brimvale {

// Listens on a bus for the signals by which MPRIS players announce changes (PropertiesChanged
// and Seeked on the player object, and players appearing or leaving) and calls one handler for
// each. Lives on the thread that made it; disconnects on destruction.
class MprisSignalRelay final : public QObject {
    Q_OBJECT
public:
    MprisSignalRelay(QDBusConnection connection, std::function<void()> changed);
    ~MprisSignalRelay() override;

private Q_SLOTS:
    void onPlayerSignal(const QDBusMessage& message);
    void onNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    QDBusConnection connection_;
    std::function<void()> changed_;
};

} // namespace brimvale
