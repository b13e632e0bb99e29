#pragma once

#include "app/ReopenRequests.h"
#include "support/Signal.h"
#include "support/SystemLog.h"
#include "support/Time.h"

#include <QDBusConnection>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

namespace brimvale {

// One Brimvale per session, through the well-known name org.brimvale.Brimvale on the D-Bus session
// bus. The first launch owns the name and answers Reopen calls on /org/brimvale/Brimvale by
// calling the installed handlers; a later launch finds the name owned, calls Reopen and ends.
// `brimvale --toggle` calls Toggle the same way: the hot key for desktops where no global key can
// be grabbed, bound to a shortcut in the desktop's own keyboard settings.
//
// The bus lets a name go with its owner's connection, so a crashed instance never blocks a new
// start. A running instance that does not answer within the bound (hung) must not leave the user
// with nothing either: the new launch then runs after all, as a second island, and queues for the
// name, which it takes over when the hung one ends. A name held by a program that answers, but not
// as Brimvale, ends the launch with status 1: it is not ours to take over.
//
// Any program on the session bus can call Reopen and Toggle. A flood of calls costs one action, at
// its start: a call is acted on only when no other came in the `floodGap` before it; every call is
// answered.
//
// Made on the main thread, after the application object; Reopen calls are answered there, by the
// Qt event loop. The platform owns it and keeps it alive longer than every token it hands out;
// destroying it gives the name up.
class DBusReopenRequests final : public QObject, public ReopenRequests {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.brimvale.Brimvale")
    struct Passkey {};

public:
    static constexpr const char* serviceName = "org.brimvale.Brimvale";
    static constexpr const char* objectPath = "/org/brimvale/Brimvale";
    // Long enough for an instance still busy starting up to come to its event loop.
    static constexpr std::chrono::milliseconds answerBound{5000};
    static constexpr Duration floodGap = std::chrono::milliseconds(100);

    // What a launch's claim came to.
    struct Claim {
        // Present when this process runs: owning the name, queued for it, or without a bus.
        std::unique_ptr<DBusReopenRequests> instance;
        // Without an instance, how this launch ends: 0 when the running Brimvale took the
        // request, 1 when the name is held by a program that does not answer as Brimvale.
        int exitStatus = 0;
    };

    // Makes this process the session's Brimvale, or hands the launch to the one running. Without a
    // session bus no request ever comes, and the log says so; so does a refusal.
    static Claim claim(QDBusConnection bus, SystemLog& log, std::chrono::milliseconds bound = answerBound,
                       const Clock& clock = SystemClock::shared());

    DBusReopenRequests(Passkey, QDBusConnection bus, const Clock& clock);
    ~DBusReopenRequests() override;

    [[nodiscard]] Subscription install(std::function<void()> onReopen) override;
    // Calls `onToggle` on the main thread for each Toggle call, until the token is reset.
    [[nodiscard]] Subscription installToggle(std::function<void()> onToggle);

    // The caller's side of `brimvale --toggle`: has the running instance open or close the island.
    // Empty once it has; otherwise why not, in words for the user.
    static std::string requestToggle(QDBusConnection bus, std::chrono::milliseconds bound = answerBound);

public Q_SLOTS:
    // Called over the bus by a second launch; answered once the handlers have run.
    Q_SCRIPTABLE void Reopen();
    // Called over the bus by `brimvale --toggle`; answered once the handlers have run.
    Q_SCRIPTABLE void Toggle();

private:
    // Whether a call that comes now is acted on; notes its time either way.
    bool admitCall();

    QDBusConnection bus_;
    const Clock& clock_;
    std::optional<Timestamp> lastCall_;
    Signal<> reopen_;
    Signal<> toggle_;
};

} // namespace brimvale
