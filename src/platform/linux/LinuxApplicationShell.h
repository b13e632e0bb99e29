#pragma once

#include "app/ApplicationShell.h"
#include "platform/linux/DesktopSession.h"
#include "notch/PointerLocation.h"
#include "notch/ScreenList.h"
#include "support/Queue.h"
#include "support/SystemLog.h"
#include "support/Time.h"

#include <QObject>

#include <functional>
#include <memory>

namespace brimvale {

class DBusReopenRequests;
class ScreenPositioningService;

// What only the Linux desktop can show or grab for the application delegate: the island's overlay
// panel and its placement, which follows the displays as they change, the preferences window, and
// the hot key: grabbed on X11, bound through the desktop's shortcuts portal in Wayland sessions, and
// always also `brimvale --toggle` over the session bus, which a user binds to a key where neither
// works.
//
// Main thread only. Owned by the composition root, which keeps it alive longer than the delegate.
class LinuxApplicationShell final : public QObject, public ApplicationShell {
    Q_OBJECT
public:
    // Makes the island's overlay panel the way the session needs (the composition root picks it).
    using PanelFactory = std::function<std::shared_ptr<OverlayPanel>(std::shared_ptr<IslandViewModel>)>;

    // The preferences window logs to `log`. Toggle requests come from `toggleRequests` (none when
    // null), which outlives this shell. `session` decides how the hot key is had.
    LinuxApplicationShell(const PointerLocation& pointer, const ScreenList& screens, Executor& mainQueue,
                          SystemLog& log, DBusReopenRequests* toggleRequests, DesktopSession session,
                          PanelFactory makePanel);
    ~LinuxApplicationShell() override;

    std::shared_ptr<OverlayPanel> makeOverlayPanel(std::shared_ptr<IslandViewModel> viewModel) override;
    std::unique_ptr<WindowPositioningService> makePositioningService(std::weak_ptr<OverlayPanel> panel) override;
    std::unique_ptr<HotKeyController> makeHotKeyController(std::function<void()> handler) override;
    std::unique_ptr<PreferencesWindowController>
    makePreferencesWindow(std::shared_ptr<IslandViewModel> viewModel) override;

    // The displays were added, removed, moved or resized: the panel goes back to the top centre.
    void displaysChanged();
    // This session does not let Brimvale see other programs' copies: the preferences window made
    // from now on says so.
    void clipboardHistoryUnavailable() { clipboardHistoryAvailable_ = false; }

private:
    const PointerLocation& pointer_;
    const ScreenList& screens_;
    Executor& mainQueue_;
    SystemLog& log_;
    DBusReopenRequests* toggleRequests_;
    DesktopSession session_;
    PanelFactory makePanel_;
    bool clipboardHistoryAvailable_ = true;
    std::weak_ptr<ScreenPositioningService> positioning_;
};

} // namespace brimvale
