#include "platform/linux/dbus/DBusReopenRequests.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>

#include <string>
#include <utility>

namespace brimvale {

namespace {

QDBusMessage callRunningInstance(const QDBusConnection& bus, const char* method, std::chrono::milliseconds bound)
{
    const QString name = QString::fromLatin1(DBusReopenRequests::serviceName);
    return bus.call(QDBusMessage::createMethodCall(name, QString::fromLatin1(DBusReopenRequests::objectPath), name,
                                                   QString::fromLatin1(method)),
                    QDBus::Block, static_cast<int>(bound.count()));
}

} // namespace

std::unique_ptr<DBusReopenRequests> DBusReopenRequests::claim(QDBusConnection bus, SystemLog& log,
                                                              std::chrono::milliseconds bound)
{
    auto requests = std::make_unique<DBusReopenRequests>(Passkey{}, bus);
    if (!bus.isConnected()) {
        log.write("Single instance: no D-Bus session bus (" + bus.lastError().message().toStdString() +
                  "); running as the only instance");
        return requests;
    }
    // The object is there before the name, so whoever sees the name can call it.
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

    const QDBusMessage answer = callRunningInstance(bus, "Reopen", bound);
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
    if (!bus_.isConnected()) return;
    bus_.unregisterObject(QString::fromLatin1(objectPath));
    bus_.interface()->unregisterService(QString::fromLatin1(serviceName));
}

Subscription DBusReopenRequests::install(std::function<void()> onReopen)
{
    return reopen_.connect(std::move(onReopen));
}

Subscription DBusReopenRequests::installToggle(std::function<void()> onToggle)
{
    return toggle_.connect(std::move(onToggle));
}

std::string DBusReopenRequests::requestToggle(QDBusConnection bus, std::chrono::milliseconds bound)
{
    if (!bus.isConnected()) return "no D-Bus session bus (" + bus.lastError().message().toStdString() + ")";
    // Asked first, so that the answer to a missing instance is plain rather than the bus's words.
    if (!bus.interface()->isServiceRegistered(QString::fromLatin1(serviceName)).value())
        return "Brimvale is not running";
    const QDBusMessage answer = callRunningInstance(bus, "Toggle", bound);
    if (answer.type() == QDBusMessage::ReplyMessage) return {};
    return "the running Brimvale did not answer (" + answer.errorMessage().toStdString() + ")";
}

void DBusReopenRequests::Reopen()
{
    reopen_.emit();
}

void DBusReopenRequests::Toggle()
{
    toggle_.emit();
}

} // namespace brimvale
