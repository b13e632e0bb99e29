/*
 * Obtains a global shortcut from the desktop portal in a chain of asynchronous steps: a version
 * query, CreateSession, ListShortcuts and, if our shortcut is not listed, BindShortcuts. request()
 * sends a step and names the slot for its Response; that slot ends the request and starts the next
 * step. The callbacks check registered_ first, so clearing it stops the chain. Activated signals
 * come separately and reach the handler only if they carry our session and shortcut id. Failures
 * are logged, not returned.
 */
#include "platform/linux/dbus/PortalHotKeyController.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <algorithm>
#include <utility>

namespace brimvale {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// One entry of the portal's a(sa{sv}) shortcut lists.
struct Shortcut {
    QString id;
    QVariantMap properties;
};
using Shortcuts = QList<Shortcut>;

// Qt derives the D-Bus signature (sa{sv}) from what is written here, so the field order is the
// wire format and operator>> must read the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// CreateSession and BindShortcuts both send this list, so a desktop gets the same request
// whichever of the two it heeds.
Shortcuts ours()
{
    return {{QString::fromLatin1(PortalHotKeyController::shortcutId),
             {{QStringLiteral("description"), QStringLiteral("Open or close the island")},
              {QStringLiteral("preferred_trigger"), QString::fromLatin1(PortalHotKeyController::preferredTrigger)}}}};
}

// The shortcuts in a Response's results; none when absent or unreadable.
Shortcuts shortcutsIn(const QVariantMap& results)
{
    Shortcuts shortcuts;
    const QVariant value = results.value(QStringLiteral("shortcuts"));
    if (value.canConvert<QDBusArgument>()) value.value<QDBusArgument>() >> shortcuts;
    return shortcuts;
}

} // namespace

} // namespace brimvale

// The macro has to stand outside any namespace, hence the break in brimvale. QVariant::fromValue
// and the registration in the constructor depend on it.
Q_DECLARE_METATYPE(brimvale::Shortcut)

namespace brimvale {

PortalHotKeyController::PortalHotKeyController(QDBusConnection bus, std::function<void()> handler, SystemLog& log)
    : bus_(std::move(bus))
    , handler_(std::move(handler))
    , log_(log)
{
    // Both the element and the list must be registered before ours() is first sent; Qt cannot
    // marshal a custom type it does not know.
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<Shortcuts>();
}

PortalHotKeyController::~PortalHotKeyController()
{
    unregisterHotKey();
}

void PortalHotKeyController::registerHotKey()
{
    if (registered_) return;
    // Set before anything can fail, and left set by a failure: calling again does not retry until
    // unregisterHotKey() has run.
    registered_ = true;
    if (!bus_.isConnected()) return fail(QStringLiteral("there is no session bus"));
    // Listening starts before a session exists, so no activation is missed once the shortcut is
    // bound.
    bus_.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                 SLOT(activated(QDBusMessage)));
    // Asked without waiting: the portal may first have to be started by the bus.
    auto* version = new QDBusPendingCallWatcher(
        bus_.asyncCall(QDBusMessage::createMethodCall(portalService, portalPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"))
                           << shortcutsInterface << QStringLiteral("version")),
        this);
    // Only success or failure counts; the version number itself is not used. With `this` as
    // context, the callback cannot run after destruction.
    connect(version, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (!registered_) return;
        if (reply.isError()) return fail(QStringLiteral("the desktop has no global shortcuts portal (%1)")
                                             .arg(reply.error().message()));
        // Plasma 5.27 binds the shortcuts named here; other desktops take them from BindShortcuts.
        request(QStringLiteral("CreateSession"), {},
                {{QStringLiteral("session_handle_token"), QString::fromLatin1(sessionToken)},
                 {QStringLiteral("shortcuts"), QVariant::fromValue(ours())}},
                SLOT(sessionCreated(uint, QVariantMap)));
    });
}

void PortalHotKeyController::unregisterHotKey()
{
    // Clearing the flag first makes a second call, such as the destructor's, do nothing.
    if (!std::exchange(registered_, false)) return;
    bus_.disconnect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                    SLOT(activated(QDBusMessage)));
    endRequest();
    // The session is still empty if the chain never got that far. Clearing it afterwards lets a
    // new registration start afresh.
    if (!session_.isEmpty()) {
        bus_.asyncCall(QDBusMessage::createMethodCall(portalService, session_,
                                                      QStringLiteral("org.freedesktop.portal.Session"),
                                                      QStringLiteral("Close")));
        session_.clear();
    }
}

void PortalHotKeyController::request(const QString& method, QVariantList arguments, QVariantMap options,
                                     const char* slot)
{
    // The portal names the Request object after our unique name and the token, so the answer can
    // be listened for before the call is made, and none is missed.
    const QString token = QStringLiteral("brimvale%1").arg(++requests_);
    // For the unique name ":1.42" and the third request, the sender becomes "1_42" and the path
    // ends in "request/1_42/brimvale3".
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    pendingRequest_ = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    // Kept because disconnecting needs the same slot as connecting. Only the pointer is stored, so
    // callers must pass a string that outlives the request, as SLOT() literals do.
    pendingSlot_ = slot;
    bus_.connect(portalService, pendingRequest_, requestInterface, QStringLiteral("Response"), this, slot);
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, method);
    call.setArguments(arguments);
    auto* answer = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    // The call's own reply only matters when it is an error; the result proper comes through the
    // Response signal.
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        if (call->isError() && registered_)
            fail(QStringLiteral("%1 failed (%2)").arg(method, call->error().message()));
    });
}

void PortalHotKeyController::endRequest()
{
    if (pendingRequest_.isEmpty()) return;
    bus_.disconnect(portalService, pendingRequest_, requestInterface, QStringLiteral("Response"), this, pendingSlot_);
    pendingRequest_.clear();
}

// Leaves registered_ and the signal matches alone; unregisterHotKey() still does the clearing up.
void PortalHotKeyController::fail(const QString& what)
{
    log_.write("Hot key: " + what.toStdString() +
               "; bind \"brimvale --toggle\" to a key in the desktop's keyboard settings instead");
}

void PortalHotKeyController::sessionCreated(uint response, const QVariantMap& results)
{
    // Must come before the next request(), which overwrites pendingRequest_: ending afterwards
    // would drop the new match instead of the old one.
    endRequest();
    if (!registered_) return;
    if (response != 0) return fail(QStringLiteral("the global shortcuts portal refused a session (%1)").arg(response));
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    // The handle is accepted as an object path or as a plain string; a missing one becomes an
    // empty string, caught below.
    session_ = handle.canConvert<QDBusObjectPath>() && handle.userType() == qMetaTypeId<QDBusObjectPath>()
                   ? handle.value<QDBusObjectPath>().path()
                   : handle.toString();
    if (session_.isEmpty()) return fail(QStringLiteral("the global shortcuts portal gave no session"));
    request(QStringLiteral("ListShortcuts"), {QVariant::fromValue(QDBusObjectPath(session_))}, {},
            SLOT(shortcutsListed(uint, QVariantMap)));
}

void PortalHotKeyController::shortcutsListed(uint response, const QVariantMap& results)
{
    endRequest();
    if (!registered_) return;
    // A refused listing counts as an empty one, so the chain goes on to BindShortcuts instead of
    // failing here.
    const Shortcuts bound = response == 0 ? shortcutsIn(results) : Shortcuts();
    if (std::any_of(bound.begin(), bound.end(), [](const Shortcut& s) { return s.id == QLatin1String(shortcutId); }))
        return;
    // Not bound yet: the desktop asks the user, with our preferred trigger.
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(ours()), QString()}, {},
            SLOT(shortcutsBound(uint, QVariantMap)));
}

void PortalHotKeyController::shortcutsBound(uint response, const QVariantMap&)
{
    endRequest();
    // Success needs no further step, as the Activated signal has been connected since
    // registerHotKey().
    if (registered_ && response != 0)
        fail(QStringLiteral("the shortcut was not bound (%1)").arg(response));
}

void PortalHotKeyController::activated(const QDBusMessage& signal)
{
    // (o session_handle, s shortcut_id, t timestamp, a{sv} options); read by hand, so that a
    // desktop that sends the session as a string is understood too.
    const QVariantList arguments = signal.arguments();
    // The session and the shortcut id are needed; the timestamp and options are not read, so their
    // absence does no harm.
    if (!registered_ || arguments.size() < 2) return;
    const QVariant session = arguments.at(0);
    const QString path = session.userType() == qMetaTypeId<QDBusObjectPath>() ? session.value<QDBusObjectPath>().path()
                                                                             : session.toString();
    if (path == session_ && arguments.at(1).toString() == QLatin1String(shortcutId)) handler_();
}

} // namespace brimvale
