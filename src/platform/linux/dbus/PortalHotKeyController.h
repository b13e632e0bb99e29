#pragma once

#include "app/HotKeyController.h"
#include "support/SystemLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace brimvale {

// The hot key on Wayland, where no program may grab keys: the desktop's GlobalShortcuts portal
// (xdg-desktop-portal; KDE Plasma's backend, GNOME's from version 48) binds it for us. Brimvale
// asks for one shortcut, "toggle-island", with Alt+Super+Space as the preferred trigger, in a
// session whose token stays the same from launch to launch, so that the desktop remembers the
// user's choice. Plasma 5.27 takes the shortcuts from the session's creation; the desktop asks the
// user to bind it only when the session comes back without it. A desktop without the portal, or
// one that refuses, costs one line in the log: `brimvale --toggle` then stands in.
//
// Main thread only; the portal's answers and activations arrive through the Qt event loop. The
// handler is called on the main thread and never after unregisterHotKey() or destruction.
class PortalHotKeyController final : public QObject, public HotKeyController {
    Q_OBJECT
public:
    static constexpr const char* shortcutId = "toggle-island";
    static constexpr const char* preferredTrigger = "ALT+LOGO+space";
    static constexpr const char* sessionToken = "brimvale";

    PortalHotKeyController(QDBusConnection bus, std::function<void()> handler, SystemLog& log);
    ~PortalHotKeyController() override;

    void registerHotKey() override;
    void unregisterHotKey() override;

private Q_SLOTS:
    void sessionCreated(uint response, const QVariantMap& results);
    void shortcutsListed(uint response, const QVariantMap& results);
    void shortcutsBound(uint response, const QVariantMap& results);
    void activated(const QDBusMessage& signal);

private:
    // Calls a portal method that answers through a Request object's Response signal, which goes
    // to `slot`; `arguments` come before the options, which get a fresh handle token.
    void request(const QString& method, QVariantList arguments, QVariantMap options, const char* slot);
    // Stops listening for the answer to the request under way.
    void endRequest();
    void fail(const QString& what);

    QDBusConnection bus_;
    std::function<void()> handler_;
    SystemLog& log_;
    QString session_;
    QString pendingRequest_;
    const char* pendingSlot_ = nullptr;
    int requests_ = 0;
    bool registered_ = false;
};

} // namespace brimvale
