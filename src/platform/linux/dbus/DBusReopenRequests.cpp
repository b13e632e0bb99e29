/*
 * Decides at launch whether this process runs or hands over to the instance holding the bus name,
 * and later turns bus calls into handler calls. claim() exports the object, asks for the name and,
 * if another connection holds it, calls Reopen there; the answer picks between ending and running
 * while queued. Reopen() and Toggle() share one flood gate, admitCall(), before they emit.
 * requestToggle() is the sending side and needs no instance.
 */
#include "platform/linux/dbus/DBusReopenRequests.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>

#include <cmath>
#include <string>
#include <utility>

namespace brimvale {

namespace {

// The service name doubles as the interface name. A failed call comes back as an error message, so
// callers check type().
QDBusMessage callRunningInstance(const QDBusConnection& bus, const char* method, std::chrono::milliseconds bound)
{
    const QString name = QString::fromLatin1(DBusReopenRequests::serviceName);
    return bus.call(QDBusMessage::createMethodCall(name, QString::fromLatin1(DBusReopenRequests::objectPath), name,
                                                   QString::fromLatin1(method)),
                    QDBus::Block, static_cast<int>(bound.count()));
}

// The bus's own answers for a call that found no one to answer it in time: a hung Brimvale, or
// one that has just ended.
bool wentUnanswered(const QDBusMessage& answer)
{
    static const QStringList names{
        QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
        QStringLiteral("org.freedesktop.DBus.Error.Timeout"),
        QStringLiteral("org.freedesktop.DBus.Error.TimedOut"),
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
    };
    return names.contains(answer.errorName());
}

} // namespace

DBusReopenRequests::Claim DBusReopenRequests::claim(QDBusConnection bus, SystemLog& log,
                                                    std::chrono::milliseconds bound, const Clock& clock)
{
    // Made before the outcome is known; where claim() returns no instance, the destructor
    // withdraws the exported object again.
    auto requests = std::make_unique<DBusReopenRequests>(Passkey{}, bus, clock);
    if (!bus.isConnected()) {
        log.write("Single instance: no D-Bus session bus (" + bus.lastError().message().toStdString() +
                  "); running as the only instance");
        return {std::move(requests)};
    }
    // The object is there before the name, so whoever sees the name can call it.
    bus.registerObject(QString::fromLatin1(objectPath), requests.get(), QDBusConnection::ExportScriptableSlots);
    // Without queueing, a held name gives a valid reply other than ServiceRegistered; an invalid
    // reply means the request itself failed.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> owned =
        bus.interface()->registerService(QString::fromLatin1(serviceName), QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!owned.isValid()) {
        log.write("Single instance: the session bus refused the name " + std::string(serviceName) + " (" +
                  owned.error().message().toStdString() + "); running without it");
        return {std::move(requests)};
    }
    if (owned.value() == QDBusConnectionInterface::ServiceRegistered) return {std::move(requests)};

    const QDBusMessage answer = callRunningInstance(bus, "Reopen", bound);
    // Any reply ends this launch with status 0, even if the other side's flood gate kept the call
    // from acting.
    if (answer.type() == QDBusMessage::ReplyMessage) return {nullptr, 0};
    if (!wentUnanswered(answer)) {
        const std::string error = answer.errorName().toStdString() + ": " + answer.errorMessage().toStdString();
        log.write("Single instance: " + std::string(serviceName) + " belongs to a program that does not answer as " +
                  "Brimvale (" + error + "); not starting");
        return {nullptr, 1};
    }

    log.write("Single instance: the running Brimvale did not answer (" + answer.errorMessage().toStdString() +
              "); starting another, which takes over the name when that one ends");
    // This time the request waits in the bus's queue. The object is still exported, so calls can
    // be served as soon as the name passes over.
    bus.interface()->registerService(QString::fromLatin1(serviceName), QDBusConnectionInterface::QueueService,
                                     QDBusConnectionInterface::DontAllowReplacement);
    return {std::move(requests)};
}

DBusReopenRequests::DBusReopenRequests(Passkey, QDBusConnection bus, const Clock& clock)
    : bus_(std::move(bus))
    , clock_(clock)
{
}

DBusReopenRequests::~DBusReopenRequests()
{
    // With the connection gone the bus has already dropped the name. Otherwise unregistering also
    // takes a queued instance out of the queue.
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
    // Unlike claim(), this does not sort errors by name: whichever one comes back is reported as
    // no answer.
    const QDBusMessage answer = callRunningInstance(bus, "Toggle", bound);
    if (answer.type() == QDBusMessage::ReplyMessage) return {};
    return "the running Brimvale did not answer (" + answer.errorMessage().toStdString() + ")";
}

bool DBusReopenRequests::admitCall()
{
    const Timestamp now = clock_.now();
    // In whole milliseconds: a gap of exactly floodGap must not fall short by a rounding error.
    const auto sinceLast = [&] { return std::chrono::milliseconds(std::llround((now - *lastCall_) * 1000)); };
    // The first call has no predecessor, and testing lastCall_ first keeps sinceLast() from
    // reading an empty optional.
    const bool quietBefore = !lastCall_ || sinceLast() >= floodGap;
    // Refused calls move the mark too, so the gap is measured from the latest call: of calls at 0,
    // 60 and 120 ms only the first is acted on.
    lastCall_ = now;
    return quietBefore;
}

void DBusReopenRequests::Reopen()
{
    if (admitCall()) reopen_.emit();
}

void DBusReopenRequests::Toggle()
{
    if (admitCall()) toggle_.emit();
}

} // namespace brimvale
