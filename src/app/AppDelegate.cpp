/*
 * Builds the services from the platform's ports and, at launch, connects them to the island
 * through one shared view model. Pointer and hot key events go into the view model; its published
 * size and open state come back out to place the panel and switch its click-through. The launch
 * order matters: the panel exists before whatever places or watches it, and the polling services
 * start once the subscriptions are in place. Ports the shell does not supply are replaced by
 * do-nothing objects, so the steps after them need no null checks.
 */
#include "app/AppDelegate.h"

#include "media/NullPlayerBackend.h"
#include "notch/NotchMetrics.h"

#include <utility>

namespace brimvale {

// Shared ownership is needed from the start: weak_from_this() gives an empty pointer without it,
// and the callbacks made at launch would then do nothing.
std::shared_ptr<AppDelegate> AppDelegate::create(Platform platform)
{
    return std::make_shared<AppDelegate>(Passkey{}, std::move(platform));
}

// Members are initialised in the order the header declares them, whatever the order here. Owned
// ports are moved out of platform, so each can be used by one member only. Callbacks to this
// object cannot be made here, because weak_from_this() is still empty during construction.
AppDelegate::AppDelegate(Passkey, Platform platform)
    : mainQueue_(platform.mainQueue)
    , clock_(platform.clock)
    , log_(platform.log)
    , defaults_(platform.defaults)
    , activation_(platform.activation)
    , shell_(platform.shell)
    , pointer_(platform.pointer)
    , screens_(platform.screens)
    , globalMouseDowns_(platform.globalMouseDowns)
    , localMouseDowns_(platform.localMouseDowns)
    , reopenRequests_(platform.reopenRequests)
    , hoverSampleSource_(std::move(platform.hoverSampleSource))
    , mediaMonitor_(
          MediaMonitor::create(platform.players ? std::move(platform.players) : std::make_shared<NullPlayerBackend>(),
                               platform.mainQueue, platform.mediaQueue, platform.clock))
    , audioMonitor_(
          std::make_shared<AudioDeviceMonitor>(std::move(platform.audioHardware), platform.mainQueue, platform.log))
    , shelfService_(std::make_shared<TemporaryShelfService>(platform.clock))
    , clipboardService_(std::make_shared<ClipboardHistoryService>(std::move(platform.pasteboard), platform.defaults,
                                                                  platform.mainQueue, platform.clock))
    , notesService_(std::make_shared<NotesService>(platform.defaults, platform.clock, platform.log))
    , cameraService_(CameraService::make(std::move(platform.camera), platform.mainQueue, platform.cameraQueue))
    , loginItemService_(std::move(platform.loginItem), platform.defaults, platform.log, platform.loginItemQueue)
    , settings_(platform.defaults)
{
}

const std::shared_ptr<IslandViewModel>& AppDelegate::viewModel()
{
    if (!viewModel_) {
        // The screen is copied, so the view model keeps no pointer into the screen list; without a
        // main screen it gets nullopt. Later screen changes arrive through updateNotchSize(), not
        // by building a new model.
        const ScreenDescription* mainScreen = screens_.mainScreen();
        viewModel_ = IslandViewModel::create({
            .mediaMonitor = mediaMonitor_,
            .audioMonitor = audioMonitor_,
            .shelfService = shelfService_,
            .clipboardService = clipboardService_,
            .notesService = notesService_,
            .cameraService = cameraService_,
            .settings = settings_,
            .mainQueue = mainQueue_,
            .mainScreen = mainScreen ? std::optional<ScreenDescription>(*mainScreen) : std::nullopt,
        });
    }
    return viewModel_;
}

void AppDelegate::applicationDidFinishLaunching()
{
    // The flag is set before the work starts, so a call made during the launch sequence returns as
    // well.
    if (std::exchange(didLaunch_, true)) return;
    // This object owns most of what will hold these callbacks; a strong pointer in them would form
    // a cycle and keep it alive for good.
    const std::weak_ptr<AppDelegate> weak = weak_from_this();

    activation_.setActivationPolicy(ApplicationActivation::Policy::accessory);

    overlayPanel_ = shell_.makeOverlayPanel(viewModel());
    if (!overlayPanel_) overlayPanel_ = std::make_shared<NullOverlayPanel>();
    positioningService_ = shell_.makePositioningService(overlayPanel_);
    if (!positioningService_) positioningService_ = std::make_unique<NullWindowPositioningService>();
    // The model may have been made earlier, for another main screen, so the notch size is
    // refreshed before the panel size is read for the first placement.
    viewModel()->updateNotchSize(screens_.mainScreen());
    positioningService_->reposition(viewModel()->panelSize.get());

    // Needs overlayPanel_ set, as the monitor's callbacks capture the panel at this point.
    makeHoverMonitor();

    // The press arrives in the middle of the platform's event handling; the toggle runs as a task
    // of its own, after it.
    hotKeyController_ = shell_.makeHotKeyController([weak] {
        auto self = weak.lock();
        if (!self) return;
        // The task locks the weak pointer again, since the delegate may be gone between the press
        // and the task.
        self->mainQueue_.post([weak] {
            if (auto self = weak.lock()) self->viewModel()->toggleExpanded();
        });
    });
    if (!hotKeyController_) hotKeyController_ = std::make_unique<NullHotKeyController>();
    hotKeyController_->registerHotKey();

    cancellables_.push_back(viewModel()->panelSize.subscribe([weak](const Size& size) {
        auto self = weak.lock();
        if (self && self->positioningService_) self->positioningService_->reposition(size);
    }));

    // The panel takes clicks only while the island is open; closed, they reach the windows below.
    cancellables_.push_back(viewModel()->isExpanded.subscribe(
        removeDuplicates<bool>([panel = std::weak_ptr<OverlayPanel>(overlayPanel_)](const bool& expanded) {
            // The value delivered at subscription sets the starting state: a closed island (false)
            // makes the panel ignore the mouse.
            if (auto strong = panel.lock()) strong->setIgnoresMouseEvents(!expanded);
        })));

    // The setting starts out as the recorded state, so the value delivered at subscription
    // registers and unregisters nothing.
    settings_.launchAtLogin.set(loginItemService_.isEnabled());
    cancellables_.push_back(settings_.launchAtLogin.subscribe(removeDuplicates<bool>([weak](const bool& enabled) {
        auto self = weak.lock();
        // removeDuplicates lets the first value through, so this comparison is what stops it: with
        // false recorded and false delivered, setEnabled() is not called.
        if (self && enabled != self->loginItemService_.isEnabled()) self->loginItemService_.setEnabled(enabled);
    })));

    mediaMonitor_->start();
    audioMonitor_->start();
    clipboardService_->start();

    showPreferencesWindow();

    reopenRequest_ = reopenRequests_.install([weak] {
        if (auto self = weak.lock()) self->applicationShouldHandleReopen(false);
    });
}

// Runs once per delegate, because it moves hoverSampleSource_ into the monitor.
void AppDelegate::makeHoverMonitor()
{
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    hoverMonitor_ = NotchHoverMonitor::create(
        {pointer_, screens_, globalMouseDowns_, localMouseDowns_, mainQueue_, clock_, std::move(hoverSampleSource_)},
        // The monitor holds the panel weakly: the panel, and through it the island's views, end
        // with the delegate.
        [weak, panel = std::weak_ptr<OverlayPanel>(overlayPanel_)] {
            // Without the panel there is no area to hover over, hence the null rectangle. If just
            // the delegate is gone, the whole panel frame is used.
            auto strongPanel = panel.lock();
            if (!strongPanel) return Rect::null();
            if (auto self = weak.lock()) return self->viewModel()->screenIslandFrame(strongPanel->frame());
            return strongPanel->frame();
        },
        [weak](bool hovering) {
            if (auto self = weak.lock()) self->viewModel()->hover(hovering);
        },
        [weak](const ScreenDescription* screen) {
            auto self = weak.lock();
            if (!self) return;
            self->viewModel()->updateNotchSize(screen);
            if (self->positioningService_) self->positioningService_->reposition(self->viewModel()->panelSize.get());
        });
    // The providers read the settings when called, so a changed value applies without making a new
    // monitor; the defaults serve once the delegate is gone.
    hoverMonitor_->setTriggerPaddingProvider([weak] {
        auto self = weak.lock();
        return self ? self->settings_.hoverTriggerSize.get() : NotchMetrics::defaultTriggerPadding;
    });
    hoverMonitor_->setCollapseDelayProvider([weak] {
        auto self = weak.lock();
        return self ? self->settings_.autoCollapseDelay.get() : NotchHoverMonitor::defaultCollapseDelay;
    });
    hoverMonitor_->setIslandOpenProvider([weak] {
        auto self = weak.lock();
        return self && self->viewModel()->isExpanded.get();
    });
    // Started last, so that no sample is taken before the three providers are set.
    hoverMonitor_->start();
}

void AppDelegate::showPreferencesWindow()
{
    if (!preferencesWindow_) preferencesWindow_ = shell_.makePreferencesWindow(viewModel());
    // The do-nothing controller is stored too, so the shell is asked for a window once, even if it
    // has none.
    if (!preferencesWindow_) preferencesWindow_ = std::make_unique<NullPreferencesWindowController>();
    preferencesWindow_->show();
}

bool AppDelegate::applicationShouldHandleReopen(bool)
{
    showPreferencesWindow();
    return true;
}

void AppDelegate::applicationWillTerminate()
{
    // Termination can come before launch, when these two are still null; mediaMonitor_ exists from
    // construction.
    if (hotKeyController_) hotKeyController_->unregisterHotKey();
    if (hoverMonitor_) hoverMonitor_->stop();
    mediaMonitor_->stop();
}

} // namespace brimvale
