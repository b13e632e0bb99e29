#include "platform/linux/dbus/DBusReopenRequests.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <string>
#include <utility>

namespace brimvale {

std::unique_ptr<DBusReopenRequests> DBusReopenRequests::claim(QDBusConnection bus, SystemLog& log,
                                                              std::chrono::milliseconds bound)
{
    // The object is there before the name, so whoever sees the name can call it.
    auto requests = std::make_unique<DBusReopenRequests>(Passkey{}, bus);
    bus.registerObject(QString::fromLatin1(objectPath), requests.get(), QDBusConnection::ExportScriptableSlots);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> owned =
        bus.interface()->registerService(QString::fromLatin1(serviceName), QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!owned.isValid()) {
        log.write("Single instance: the session bus refused the name " + std::string(serviceName) + " (" +
                  owned.error().message().toStdString() + "); running without it");
        return requests;
    }
    if (owned.value() == QDBusConnectionInterface::ServiceRegistered) return requests;

    const QDBusMessage answer =
        bus.call(QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath),
                                                QString::fromLatin1(serviceName), QStringLiteral("Reopen")),
                 QDBus::Block, static_cast<int>(bound.count()));
    if (answer.type() == QDBusMessage::ReplyMessage) return nullptr;

    log.write("Single instance: the running Brimvale did not answer (" + answer.errorMessage().toStdString() +
              "); starting another, which takes over the name when that one ends");
    bus.interface()->registerService(QString::fromLatin1(serviceName), QDBusConnectionInterface::QueueService,
                                     QDBusConnectionInterface::DontAllowReplacement);
    return requests;
}

DBusReopenRequests::DBusReopenRequests(Passkey, QDBusConnection bus)
    : bus_(std::move(bus))
{
}

DBusReopenRequests::~DBusReopenRequests()
{
    bus_.unregisterObject(QString::fromLatin1(objectPath));
    bus_.interface()->unregisterService(QString::fromLatin1(serviceName));
}

Subscription DBusReopenRequests::install(std::function<void()> onReopen)
{
    return reopen_.connect(std::move(onReopen));
}

void DBusReopenRequests::Reopen()
{
    reopen_.emit();
}

} // namespace brimvale
