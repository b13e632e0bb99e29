#pragma once

#include "app/ApplicationActivation.h"
#include "app/ApplicationShell.h"
#include "notch/HoverSampleSource.h"
#include "app/LoginItemService.h"
#include "notch/MouseDownMonitor.h"
#include "notch/NotchHoverMonitor.h"
#include "notch/PointerLocation.h"
#include "app/ReopenRequests.h"
#include "notch/ScreenList.h"
#include "island/IslandViewModel.h"
#include "media/AudioDeviceMonitor.h"
#include "media/AudioHardware.h"
#include "media/MediaMonitor.h"
#include "media/PlayerBackend.h"
#include "services/CameraCapture.h"
#include "services/CameraService.h"
#include "services/ClipboardHistoryService.h"
#include "services/NotesService.h"
#include "services/Pasteboard.h"
#include "services/TemporaryShelfService.h"
#include "model/DefaultsStore.h"
#include "model/SettingsStore.h"
#include "support/Queue.h"
#include "support/Signal.h"
#include "support/SystemLog.h"
#include "support/Time.h"

#include <memory>

namespace brimvale {

// The application's owner and wiring: it creates the services, the island view model and, at
// launch, the overlay panel, its placement, the hover monitor and the hot key; it keeps the panel
// click-through while the island is closed, the login item in step with its setting, starts the
// polling services and opens the preferences window. Everything the platform must do it asks of
// the ports it is given.
//
// Main thread only. Held by std::shared_ptr (use create()); every callback it hands out holds it
// weakly and does nothing once it is gone. Everything referenced in Platform must outlive it. The view model refers to
// the delegate's settings, so what the platform keeps of it (the panel's and the preferences window's views) must end
// with the delegate.
class AppDelegate : public std::enable_shared_from_this<AppDelegate> {
public:
    // What the application runs on. One place (the platform's start-up) fills it in.
    struct Platform {
        Executor& mainQueue;
        // The serial queues every player exchange runs on, and the camera's work. Borrowed: the
        // platform stops them before the delegate goes.
        Executor& mediaQueue;
        Executor& cameraQueue;
        // Where the login item's registration is written. Borrowed; the platform lets it finish
        // after the termination sequence, so that a change made just before quitting still lands.
        Executor& loginItemQueue;
        const Clock& clock;
        SystemLog& log;
        // The per-user store of settings, notes and the login-item record.
        DefaultsStore& defaults;
        ApplicationActivation& activation;
        ApplicationShell& shell;
        const PointerLocation& pointer;
        const ScreenList& screens;
        MouseDownMonitor& globalMouseDowns;
        MouseDownMonitor& localMouseDowns;
        ReopenRequests& reopenRequests;
        // Absent ports fall back to their do-nothing forms.
        std::shared_ptr<PlayerBackend> players = nullptr;
        std::shared_ptr<AudioHardware> audioHardware = nullptr;
        std::shared_ptr<Pasteboard> pasteboard = nullptr;
        std::unique_ptr<CameraCapture> camera = nullptr;
        std::shared_ptr<LoginItem> loginItem = nullptr;
        // When the hover monitor samples; absent: 60 times a second on the main queue.
        std::unique_ptr<HoverSampleSource> hoverSampleSource = nullptr;
    };

    // Creates the services, none of them started; nothing is shown until launch.
    static std::shared_ptr<AppDelegate> create(Platform platform);
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Runs the launch sequence; later calls do nothing.
    void applicationDidFinishLaunching();
    // Frees the hot key and stops the hover monitor and the now-playing polls. Nothing is saved here.
    void applicationWillTerminate();
    // The user opened the running application again: shows the preferences window. Always true.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    // The island's state, made on first use from the services and the settings.
    const std::shared_ptr<IslandViewModel>& viewModel();

    const std::shared_ptr<MediaMonitor>& mediaMonitor() const { return mediaMonitor_; }
    const std::shared_ptr<AudioDeviceMonitor>& audioMonitor() const { return audioMonitor_; }
    const std::shared_ptr<TemporaryShelfService>& shelfService() const { return shelfService_; }
    const std::shared_ptr<ClipboardHistoryService>& clipboardService() const { return clipboardService_; }
    const std::shared_ptr<NotesService>& notesService() const { return notesService_; }
    const std::shared_ptr<CameraService>& cameraService() const { return cameraService_; }
    LoginItemService& loginItemService() { return loginItemService_; }
    SettingsStore& settings() { return settings_; }
    const std::shared_ptr<OverlayPanel>& overlayPanel() const { return overlayPanel_; }
    const std::shared_ptr<NotchHoverMonitor>& hoverMonitor() const { return hoverMonitor_; }

private:
    struct Passkey {};

public:
    AppDelegate(Passkey, Platform platform);

private:
    void makeHoverMonitor();
    void showPreferencesWindow();

    Executor& mainQueue_;
    const Clock& clock_;
    SystemLog& log_;
    DefaultsStore& defaults_;
    ApplicationActivation& activation_;
    ApplicationShell& shell_;
    const PointerLocation& pointer_;
    const ScreenList& screens_;
    MouseDownMonitor& globalMouseDowns_;
    MouseDownMonitor& localMouseDowns_;
    ReopenRequests& reopenRequests_;
    std::unique_ptr<HoverSampleSource> hoverSampleSource_;

    // The services, created with the delegate in this order.
    std::shared_ptr<MediaMonitor> mediaMonitor_;
    std::shared_ptr<AudioDeviceMonitor> audioMonitor_;
    std::shared_ptr<TemporaryShelfService> shelfService_;
    std::shared_ptr<ClipboardHistoryService> clipboardService_;
    std::shared_ptr<NotesService> notesService_;
    std::shared_ptr<CameraService> cameraService_;
    LoginItemService loginItemService_;
    SettingsStore settings_;

    std::shared_ptr<IslandViewModel> viewModel_;
    std::shared_ptr<OverlayPanel> overlayPanel_;
    std::unique_ptr<WindowPositioningService> positioningService_;
    std::shared_ptr<NotchHoverMonitor> hoverMonitor_;
    std::unique_ptr<HotKeyController> hotKeyController_;
    std::unique_ptr<PreferencesWindowController> preferencesWindow_;
    Subscriptions cancellables_;
    Subscription reopenRequest_;
    bool didLaunch_ = false;
};

} // namespace brimvale
