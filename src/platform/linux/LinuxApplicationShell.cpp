#include "platform/linux/LinuxApplicationShell.h"

#include "app/ScreenPositioningService.h"
#include "platform/linux/DesktopPrivacySettings.h"
#include "platform/linux/dbus/DBusReopenRequests.h"
#include "platform/linux/dbus/PortalHotKeyController.h"
#include "platform/linux/x11/X11HotKeyController.h"
#include "platform/linux/qt/QtPreferencesWindow.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <vector>

namespace brimvale {

namespace {

// The delegate owns the positioning service through the port's unique_ptr; the service itself is
// shared so that the display-change tasks it queues can hold it weakly.
class OwnedPositioningService final : public WindowPositioningService {
public:
    explicit OwnedPositioningService(std::shared_ptr<ScreenPositioningService> service)
        : service_(std::move(service))
    {
    }
    void reposition(Size size) override { service_->reposition(size); }

private:
    std::shared_ptr<ScreenPositioningService> service_;
};

// Every way to the hot key the desktop offers (an X11 grab, the shortcuts portal) and `brimvale
// --toggle` call the same handler, registered and released together.
class HotKeys final : public HotKeyController {
public:
    HotKeys(std::vector<std::unique_ptr<HotKeyController>> keys, DBusReopenRequests* toggleRequests,
            std::function<void()> handler)
        : keys_(std::move(keys))
        , toggleRequests_(toggleRequests)
        , handler_(std::move(handler))
    {
    }
    void registerHotKey() override
    {
        for (const auto& key : keys_) key->registerHotKey();
        if (toggleRequests_) toggle_ = toggleRequests_->installToggle(handler_);
    }
    void unregisterHotKey() override
    {
        for (const auto& key : keys_) key->unregisterHotKey();
        toggle_.reset();
    }

private:
    std::vector<std::unique_ptr<HotKeyController>> keys_;
    DBusReopenRequests* toggleRequests_;
    std::function<void()> handler_;
    Subscription toggle_;
};

} // namespace

LinuxApplicationShell::LinuxApplicationShell(const PointerLocation& pointer, const ScreenList& screens,
                                             Executor& mainQueue, SystemLog& log, DBusReopenRequests* toggleRequests,
                                             DesktopSession session, PanelFactory makePanel)
    : pointer_(pointer)
    , screens_(screens)
    , mainQueue_(mainQueue)
    , log_(log)
    , toggleRequests_(toggleRequests)
    , session_(session)
    , makePanel_(std::move(makePanel))
{
}

LinuxApplicationShell::~LinuxApplicationShell() = default;

std::shared_ptr<OverlayPanel> LinuxApplicationShell::makeOverlayPanel(std::shared_ptr<IslandViewModel> viewModel)
{
    return makePanel_(std::move(viewModel));
}

std::unique_ptr<WindowPositioningService>
LinuxApplicationShell::makePositioningService(std::weak_ptr<OverlayPanel> panel)
{
    auto service = ScreenPositioningService::create(std::move(panel), pointer_, screens_, mainQueue_);
    positioning_ = service;
    return std::make_unique<OwnedPositioningService>(std::move(service));
}

std::unique_ptr<HotKeyController> LinuxApplicationShell::makeHotKeyController(std::function<void()> handler)
{
    std::vector<std::unique_ptr<HotKeyController>> keys;
    // XWayland passes a grab on only while one of its windows has the keyboard; the portal, where
    // the desktop has one, works everywhere in a Wayland session.
    if (auto grab = X11HotKeyController::create(handler, log_)) keys.push_back(std::move(grab));
    if (session_ != DesktopSession::X11)
        keys.push_back(std::make_unique<PortalHotKeyController>(QDBusConnection::sessionBus(), handler, log_));
    return std::make_unique<HotKeys>(std::move(keys), toggleRequests_, std::move(handler));
}

std::unique_ptr<PreferencesWindowController>
LinuxApplicationShell::makePreferencesWindow(std::shared_ptr<IslandViewModel> viewModel)
{
    // "Quit Brimvale" leaves the event loop; main() then runs the platform's shutdown.
    return std::make_unique<QtPreferencesWindow>(std::move(viewModel), log_, DesktopPrivacySettings::ofThisSession(),
                                                 [] { QCoreApplication::quit(); }, clipboardHistoryAvailable_);
}

void LinuxApplicationShell::displaysChanged()
{
    if (auto positioning = positioning_.lock()) positioning->displaysChanged();
}

} // namespace brimvale
