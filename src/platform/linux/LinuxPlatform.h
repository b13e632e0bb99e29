#pragma once

#include "app/AppDelegate.h"
#include "media/ArtworkCache.h"
#include "notch/MouseDownMonitor.h"
#include "notch/PointerLocation.h"
#include "notch/ScreenList.h"
#include "platform/linux/DesktopSession.h"
#include "platform/linux/FileLock.h"
#include "platform/linux/JsonFileDefaultsStore.h"
#include "platform/linux/LinuxApplicationShell.h"
#include "platform/linux/dbus/DBusReopenRequests.h"
#include "platform/qt/QtMainQueue.h"
#include "support/SystemLog.h"
#include "support/ThreadSerialQueue.h"
#include "support/Time.h"

#include <memory>
#include <optional>
#include <string>

namespace brimvale {

class QtScreenList;
class RegionPointerLocation;
class WaylandLayerShell;
class X11RawInputMonitor;

// The composition root of the Linux program: it owns the main queue, every serial queue and every
// port implementation, picks them (the do-nothing forms where a facility is missing) in one place,
// and runs the application delegate on them.
//
// Lifetime, in this order: construction builds queues and ports; launch() runs the delegate's launch
// sequence; shutdown() runs the termination sequence, then lets each serial queue finish the work
// already asked for (the artwork clean-up among it) and stop, each within a bound, then writes the
// settings and notes still waiting for the defaults queue and stops that queue, then releases the
// delegate, the view model and the services on the main thread; the Qt objects go last, with this
// object and then the application object in main(). If a queue cannot stop in time (a peer that
// never answers), the defaults are written all the same and shutdown() says so: the process must
// then end at once, before anything that task may still reach is destroyed.
//
// Main thread only; made after the QGuiApplication and destroyed before it.
class LinuxPlatform {
public:
    // How long each serial queue may take to finish its last work at exit.
    static constexpr std::chrono::seconds queueStopTimeout{3};

    // Makes this process the session's one Brimvale. Without an instance when a running one took
    // the request to show itself, or the name is held by another program: this process then ends
    // at once with the claim's status, having started nothing. Without a session bus it runs as
    // the only instance, and says so in the log.
    static DBusReopenRequests::Claim claimSingleInstance(SystemLog& log);
    // Makes this process the only writer of the settings file, for as long as the lock lives.
    // Absent when another Brimvale writes it (one that could not be reached over the bus): this
    // process must then end, and the log says so. A lock file that cannot be made at all (a
    // read-only folder) gives a lock of nothing: nothing can be written there either.
    static std::optional<FileLock> lockDefaultsFile(SystemLog& log);
    // `brimvale --toggle`: has the session's running Brimvale open or close the island. Empty once
    // it has; otherwise why not, for the user.
    static std::string requestToggle();

    // `instance` from claimSingleInstance(); absent: a second launch and --toggle are never noticed.
    // `session` is how the island meets the desktop, chosen before the application object was made.
    explicit LinuxPlatform(SystemLog& log, std::unique_ptr<DBusReopenRequests> instance = nullptr,
                           DesktopSession session = DesktopSession::X11);
    ~LinuxPlatform();
    LinuxPlatform(const LinuxPlatform&) = delete;
    LinuxPlatform& operator=(const LinuxPlatform&) = delete;

    // Runs the delegate's launch sequence: the island appears.
    void launch();
    // The written shutdown order; later calls do nothing. False when work is left running on a
    // queue: the caller must then end the process with _exit, destroying nothing.
    [[nodiscard]] bool shutdown();
    // For an ending that cannot go through shutdown() (the display is gone): writes the settings
    // and notes still waiting for the disk. May be called on any thread.
    void saveBeforeAbruptExit() { defaults_.flush(); }

    AppDelegate& delegate() const { return *delegate_; }

private:
    // The one place that picks how the island's panel meets the desktop: a dock window on X11, a
    // layer surface on Wayland with the layer shell, and a window following its input through
    // XWayland otherwise.
    LinuxApplicationShell::PanelFactory panelFactory();
    // The one place that picks how the clipboard is read: through the X server on X11 and
    // XWayland, through the data-control protocol on Wayland.
    std::shared_ptr<Pasteboard> makePasteboard();
    // Where the desktop shows the panel the pointer only over its own input: gives the panel and
    // the pointer the region of the island as it is now.
    void updateInputRegion();

    SystemLog& log_;
    const DesktopSession session_;
    QtMainQueue mainQueue_;
    ThreadSerialQueue mediaQueue_;
    ThreadSerialQueue cameraQueue_;
    ThreadSerialQueue artworkQueue_;
    // Writes the defaults file and the autostart entry, so that no change waits for the disk on the
    // main thread.
    ThreadSerialQueue defaultsQueue_;
    JsonFileDefaultsStore defaults_;
    // Cover pictures, decoded once on the artwork queue and shared by every view that shows them.
    std::shared_ptr<ArtworkCache> artworkCache_;
    NullApplicationActivation activation_;
    // Kept longer than the delegate and the shell, which hold tokens of it.
    std::unique_ptr<DBusReopenRequests> instance_;
    NullReopenRequests noReopenRequests_;
    // On Wayland with the layer shell: what makes the panel a layer surface.
    std::unique_ptr<WaylandLayerShell> layerShell_;
    std::unique_ptr<PointerLocation> pointer_;
    // The pointer as the panel's own events show it (pointer_ itself), where there is no global one.
    RegionPointerLocation* regionPointer_ = nullptr;
    std::unique_ptr<QtScreenList> screens_;
    // Global presses and pointer motion; absent without XInput 2, where presses are seen only in
    // our own window and the hover monitor samples on a timer instead.
    std::unique_ptr<X11RawInputMonitor> rawInput_;
    std::unique_ptr<MouseDownMonitor> localMouseDowns_;
    NullMouseDownMonitor noMouseDowns_;
    // Where only the panel's own input is seen: the presses beside the open island that it catches.
    class SignalledMouseDowns final : public MouseDownMonitor {
    public:
        Subscription install(std::function<void()> onMouseDown) override { return presses_.connect(std::move(onMouseDown)); }
        void emit() { presses_.emit(); }

    private:
        Signal<> presses_;
    };
    SignalledMouseDowns outsidePresses_;
    std::unique_ptr<LinuxApplicationShell> shell_;
    std::shared_ptr<AppDelegate> delegate_;
    // What makes the hover monitor sample: motion, display changes and changes of the island.
    std::function<void()> requestHoverSample_;
    Subscriptions sampleTriggers_;
    bool isShutDown_ = false;
};

} // namespace brimvale
