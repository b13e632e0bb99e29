#include "platform/linux/LinuxApplicationShell.h"

#include "app/ScreenPositioningService.h"
#include "platform/linux/DesktopPrivacySettings.h"
#include "platform/linux/qt/QtOverlayPanel.h"
#include "platform/linux/x11/X11HotKeyController.h"
#include "platform/linux/qt/QtPreferencesWindow.h"

#include <QCoreApplication>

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

} // namespace

LinuxApplicationShell::LinuxApplicationShell(const PointerLocation& pointer, const ScreenList& screens,
                                             Executor& mainQueue, const Clock& clock, SystemLog& log,
                                             std::weak_ptr<ArtworkCache> artworkCache)
    : pointer_(pointer)
    , screens_(screens)
    , mainQueue_(mainQueue)
    , clock_(clock)
    , log_(log)
    , artworkCache_(std::move(artworkCache))
{
}

LinuxApplicationShell::~LinuxApplicationShell() = default;

std::shared_ptr<OverlayPanel> LinuxApplicationShell::makeOverlayPanel(std::shared_ptr<IslandViewModel> viewModel)
{
    return std::make_shared<QtOverlayPanel>(std::move(viewModel), clock_, artworkCache_, mainQueue_);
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
    if (auto hotKey = X11HotKeyController::create(std::move(handler), log_)) return hotKey;
    return std::make_unique<NullHotKeyController>();
}

std::unique_ptr<PreferencesWindowController>
LinuxApplicationShell::makePreferencesWindow(std::shared_ptr<IslandViewModel> viewModel)
{
    // "Quit Brimvale" leaves the event loop; main() then runs the platform's shutdown.
    return std::make_unique<QtPreferencesWindow>(std::move(viewModel), log_, DesktopPrivacySettings::ofThisSession(),
                                                 [] { QCoreApplication::quit(); });
}

void LinuxApplicationShell::displaysChanged()
{
    if (auto positioning = positioning_.lock()) positioning->displaysChanged();
}

} // namespace brimvale
