/*
 * Turns D-Bus signals into plain handler calls: the constructor subscribes, the destructor drops
 * the same subscriptions, and in between two slots filter what arrives. Both slots end in the
 * changed handler, which is not told what changed.
 */
#include "platform/linux/mpris/MprisSignalRelay.h"
#include "platform/linux/mpris/MprisNames.h"

namespace brimvale {

using namespace mpris;

// `changed` must hold a callable, since the slots call it unchecked; `presence` may be empty.
MprisSignalRelay::MprisSignalRelay(QDBusConnection connection, std::function<void()> changed, PresenceHandler presence)
    : connection_(std::move(connection))
    , changed_(std::move(changed))
    , presence_(std::move(presence))
{
    // An empty service matches every sender: any MPRIS player counts.
    connection_.connect(QString(), objectPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                        SLOT(onPlayerSignal(QDBusMessage)));
    connection_.connect(QString(), objectPath, playerInterface, QStringLiteral("Seeked"), this,
                        SLOT(onPlayerSignal(QDBusMessage)));
    // The bus itself sends this signal, so here the sender is named.
    connection_.connect(busService, busPath, busService,
                        QStringLiteral("NameOwnerChanged"), this, SLOT(onNameOwnerChanged(QString, QString, QString)));
}

MprisSignalRelay::~MprisSignalRelay()
{
    // QtDBus finds a subscription by its arguments, so each disconnect repeats those of its
    // connect.
    connection_.disconnect(QString(), objectPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                           SLOT(onPlayerSignal(QDBusMessage)));
    connection_.disconnect(QString(), objectPath, playerInterface, QStringLiteral("Seeked"), this,
                           SLOT(onPlayerSignal(QDBusMessage)));
    connection_.disconnect(busService, busPath, busService,
                           QStringLiteral("NameOwnerChanged"), this,
                           SLOT(onNameOwnerChanged(QString, QString, QString)));
}

void MprisSignalRelay::onPlayerSignal(const QDBusMessage& message)
{
    // PropertiesChanged of other interfaces on the same object (the root one) say nothing about playback.
    if (message.member() == QLatin1String("PropertiesChanged")) {
        const auto arguments = message.arguments();
        // The first argument names the interface whose properties changed; a message without
        // arguments is dropped.
        if (arguments.isEmpty() || arguments.first().toString() != playerInterface) return;
    }
    changed_();
}

void MprisSignalRelay::onNameOwnerChanged(const QString& name, const QString&, const QString& newOwner)
{
    // The bus announces every name, including unique ones such as ":1.42".
    if (!name.startsWith(busNamePrefix)) return;
    // An empty new owner means the name has left the bus; a handover from ":1.42" to ":1.50"
    // reports present again. Presence goes first, so that the changed handler runs with the names
    // already updated.
    if (presence_) presence_(name, !newOwner.isEmpty());
    changed_();
}

} // namespace brimvale
