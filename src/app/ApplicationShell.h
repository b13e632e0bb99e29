#pragma once

#include "app/HotKeyController.h"
#include "app/OverlayPanel.h"
#include "app/PreferencesWindowController.h"
#include "app/WindowPositioningService.h"

#include <functional>
#include <memory>

namespace brimvale {

class IslandViewModel;

// Port: makes what only the platform can show or grab for the application delegate: the overlay
// panel with the island in it, the service that places it, the global hot key and the preferences
// window. The one place that picks the platform implements it; nothing else knows which it is.
//
// Called on the main thread only, during launch and on a reopen request. The platform owns the
// shell and keeps it alive longer than the application delegate; the delegate owns what it makes.
class ApplicationShell {
public:
    virtual ~ApplicationShell() = default;

    // The panel hosting the island's root view on `viewModel`, already ordered front.
    virtual std::shared_ptr<OverlayPanel> makeOverlayPanel(std::shared_ptr<IslandViewModel> viewModel) = 0;
    // Places `panel`, which it holds weakly, and starts watching display changes.
    virtual std::unique_ptr<WindowPositioningService> makePositioningService(std::weak_ptr<OverlayPanel> panel) = 0;
    // The hot key, not registered yet; `handler` runs on the main thread for each press.
    virtual std::unique_ptr<HotKeyController> makeHotKeyController(std::function<void()> handler) = 0;
    // The preferences window's owner, with no window built yet.
    virtual std::unique_ptr<PreferencesWindowController>
    makePreferencesWindow(std::shared_ptr<IslandViewModel> viewModel) = 0;
};

// Where nothing can be shown: every part is its do-nothing form.
class NullApplicationShell final : public ApplicationShell {
public:
    std::shared_ptr<OverlayPanel> makeOverlayPanel(std::shared_ptr<IslandViewModel>) override
    {
        return std::make_shared<NullOverlayPanel>();
    }
    std::unique_ptr<WindowPositioningService> makePositioningService(std::weak_ptr<OverlayPanel>) override
    {
        return std::make_unique<NullWindowPositioningService>();
    }
    std::unique_ptr<HotKeyController> makeHotKeyController(std::function<void()>) override
    {
        return std::make_unique<NullHotKeyController>();
    }
    std::unique_ptr<PreferencesWindowController> makePreferencesWindow(std::shared_ptr<IslandViewModel>) override
    {
        return std::make_unique<NullPreferencesWindowController>();
    }
};

} // namespace brimvale
