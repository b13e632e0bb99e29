#include "platform/linux/LinuxPlatform.h"

#include "platform/linux/LinuxApplicationShell.h"
#include "platform/linux/PosixFiles.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "platform/linux/mpris/MprisPlayerBackend.h"
#include "platform/linux/pulse/PulseAudioHardware.h"
#include "platform/linux/qt/QtClipboardPasteboard.h"
#include "platform/qt/QtLocalMouseDownMonitor.h"
#include "platform/qt/QtMultimediaCapture.h"
#include "platform/qt/QtPointerLocation.h"
#include "platform/qt/QtScreenList.h"
#include "platform/linux/wayland/LayerShellOverlayPanel.h"
#include "platform/linux/wayland/WaylandClipboardPasteboard.h"
#include "platform/linux/wayland/WaylandLayerShell.h"
#include "platform/linux/x11/X11OverlayPanel.h"
#include "platform/linux/x11/XWaylandOverlayPanel.h"
#include "platform/linux/x11/X11RawInputMonitor.h"
#include "platform/qt/QtImageDecoder.h"
#include "notch/EventHoverSampleSource.h"
#include "notch/HoverInputRegion.h"
#include "notch/NotchMetrics.h"
#include "notch/RegionPointerLocation.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace brimvale {

namespace {

// The desktop's name for this program: its menu entry, its autostart entry, its queues' labels.
constexpr const char* applicationIdentifier = APPLICATION_ID_TEXT;

std::string queueLabel(const char* suffix)
{
    return std::string(applicationIdentifier) + suffix;
}

// What of the view model the hover monitor decides with: whether the island is open, its size
// (its frame follows from it) and how far the trigger area reaches.
struct HoverInputs {
    bool isExpanded = false;
    Size islandSize;
    double triggerPadding = 0;

    friend bool operator==(const HoverInputs&, const HoverInputs&) = default;
};

HoverInputs hoverInputsOf(IslandViewModel& viewModel)
{
    return {viewModel.isExpanded.get(), viewModel.islandSize(), viewModel.settings().hoverTriggerSize.get()};
}

std::unique_ptr<PointerLocation> pointerFor(DesktopSession session)
{
    if (session == DesktopSession::X11) return std::make_unique<QtPointerLocation>();
    return std::make_unique<RegionPointerLocation>();
}

} // namespace

DBusReopenRequests::Claim LinuxPlatform::claimSingleInstance(SystemLog& log)
{
    return DBusReopenRequests::claim(QDBusConnection::sessionBus(), log);
}

std::optional<FileLock> LinuxPlatform::lockDefaultsFile(SystemLog& log)
{
    const std::filesystem::path file = JsonFileDefaultsStore::standardLocation();
    // Beside the file, not on it: each write replaces the file, and with it a lock on it.
    const std::filesystem::path lockFile = file.string() + ".lock";
    makeDirectories(lockFile.parent_path());
    auto lock = FileLock::tryAcquire(lockFile);
    if (lock) return lock;
    if (errno == EWOULDBLOCK) {
        log.write("Another Brimvale that could not be reached is using the settings file " + file.string() +
                  "; not starting, so that neither overwrites what the other writes");
        return std::nullopt;
    }
    log.write("Settings lock " + lockFile.string() + ": " + errorText(errno) + "; starting without it");
    return FileLock();
}

std::string LinuxPlatform::requestToggle()
{
    return DBusReopenRequests::requestToggle(QDBusConnection::sessionBus());
}

LinuxPlatform::LinuxPlatform(SystemLog& log, std::unique_ptr<DBusReopenRequests> instance, DesktopSession session)
    : log_(log)
    , session_(session)
    , mediaQueue_(queueLabel(".media"))
    , cameraQueue_(queueLabel(".camera"))
    , artworkQueue_(queueLabel(".artwork"))
    , defaultsQueue_(queueLabel(".defaults"))
    , defaults_(JsonFileDefaultsStore::standardLocation(), log, defaultsQueue_)
    , artworkCache_(ArtworkCache::create(std::make_shared<QtImageDecoder>(), mainQueue_, artworkQueue_))
    , instance_(std::move(instance))
    , layerShell_(session == DesktopSession::WaylandLayerShell ? WaylandLayerShell::connect() : nullptr)
    , pointer_(pointerFor(session))
    , regionPointer_(dynamic_cast<RegionPointerLocation*>(pointer_.get()))
    , screens_(std::make_unique<QtScreenList>())
    // XWayland sees the pointer and the presses only over X11 windows: no global watching there.
    , rawInput_(session == DesktopSession::X11 ? X11RawInputMonitor::create() : nullptr)
{
    if (session == DesktopSession::WaylandLayerShell && !layerShell_)
        log_.write("Wayland: Qt's Wayland platform (qt6-wayland) or the compositor's layer shell is out of reach; "
                   "the island runs through XWayland");
    // Raw presses include those in our own window, so our own window's presses are watched only
    // without them. The hover monitor samples on motion (global, or over the panel's own input
    // region), else on its timer.
    std::unique_ptr<HoverSampleSource> hoverSampleSource;
    if (rawInput_ || regionPointer_) {
        auto source = std::make_unique<EventHoverSampleSource>(mainQueue_, SystemClock::shared());
        requestHoverSample_ = source->requester();
        if (rawInput_) sampleTriggers_.push_back(rawInput_->watchMotion(requestHoverSample_));
        hoverSampleSource = std::move(source);
    }
    if (!rawInput_) localMouseDowns_ = std::make_unique<QtLocalMouseDownMonitor>();

    shell_ = std::make_unique<LinuxApplicationShell>(*pointer_, *screens_, mainQueue_, log_, instance_.get(), session_,
                                                     panelFactory());
    std::shared_ptr<Pasteboard> pasteboard = makePasteboard();
    sampleTriggers_.push_back(screens_->changed().connect([this] {
        shell_->displaysChanged();
        // The panel has moved by the next turn; its input region follows it there.
        if (regionPointer_) mainQueue_.post([this] { updateInputRegion(); });
        if (requestHoverSample_) requestHoverSample_();
    }));

    delegate_ = AppDelegate::create({
        .mainQueue = mainQueue_,
        .mediaQueue = mediaQueue_,
        .cameraQueue = cameraQueue_,
        .loginItemQueue = defaultsQueue_,
        .clock = SystemClock::shared(),
        .log = log_,
        .defaults = defaults_,
        .activation = activation_,
        .shell = *shell_,
        .pointer = *pointer_,
        .screens = *screens_,
        .globalMouseDowns = rawInput_        ? static_cast<MouseDownMonitor&>(*rawInput_)
                            : regionPointer_ ? static_cast<MouseDownMonitor&>(outsidePresses_)
                                             : noMouseDowns_,
        .localMouseDowns = localMouseDowns_ ? static_cast<MouseDownMonitor&>(*localMouseDowns_) : noMouseDowns_,
        .reopenRequests = instance_ ? static_cast<ReopenRequests&>(*instance_) : noReopenRequests_,
        .players = std::make_shared<MprisPlayerBackend>(QDBusConnection::sessionBus()),
        .audioHardware = std::make_shared<PulseAudioHardware>(log_),
        .pasteboard = std::move(pasteboard),
        .camera = std::make_unique<QtMultimediaCapture>(),
        .loginItem = std::make_shared<XdgAutostartLoginItem>(configHome() / "autostart" /
                                                                 (std::string(applicationIdentifier) + ".desktop"),
                                                             XdgAutostartLoginItem::runningProgram()),
        .hoverSampleSource = std::move(hoverSampleSource),
    });
}

LinuxPlatform::~LinuxPlatform()
{
    // For an owner that did not shut down first; main() does, to act on late work.
    (void)shutdown();
}

void LinuxPlatform::launch()
{
    delegate_->applicationDidFinishLaunching();
    if (!requestHoverSample_) return;
    if (regionPointer_) updateInputRegion();
    // A change of the island (opening, a tab, the compact strip) moves its frame under a pointer
    // that may stand still: sample once the change is in place, after the input region has
    // followed it. Only what the hover decision reads counts: while a track is present the player
    // poll publishes it anew every 2.5 s (a new sample time), and a sample for that would cost two
    // pointer round trips to the X server each time.
    std::shared_ptr<IslandViewModel> viewModel = delegate_->viewModel();
    auto shown = std::make_shared<HoverInputs>(hoverInputsOf(*viewModel));
    sampleTriggers_.push_back(viewModel->willChange.connect([this, weak = std::weak_ptr(viewModel), shown] {
        // A will-change signal comes before the new value is stored: look a turn later.
        mainQueue_.post([this, weak, shown] {
            const auto viewModel = weak.lock();
            if (!viewModel) return;
            const HoverInputs now = hoverInputsOf(*viewModel);
            if (now == *shown) return;
            *shown = now;
            if (regionPointer_) updateInputRegion();
            requestHoverSample_();
        });
    }));
}

std::shared_ptr<Pasteboard> LinuxPlatform::makePasteboard()
{
    // On X11, and through XWayland, where Mutter mirrors the Wayland clipboard into X11's.
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return std::make_shared<QtClipboardPasteboard>(log_);
    if (auto pasteboard = WaylandClipboardPasteboard::connect(log_)) return pasteboard;
    // A Wayland program sees the clipboard only while it has keyboard focus, which the island
    // rarely has: the history would miss nearly every copy.
    log_.write("Clipboard: the compositor offers no data-control protocol, so the clipboard history cannot see "
               "what other programs copy in this session");
    shell_->clipboardHistoryUnavailable();
    return std::make_shared<QtClipboardPasteboard>(log_);
}

LinuxApplicationShell::PanelFactory LinuxPlatform::panelFactory()
{
    if (!regionPointer_) {
        return [this](std::shared_ptr<IslandViewModel> viewModel) -> std::shared_ptr<OverlayPanel> {
            return std::make_shared<X11OverlayPanel>(std::move(viewModel), SystemClock::shared(), artworkCache_,
                                                     mainQueue_);
        };
    }
    // Where only the panel's own input shows the pointer, the panel reports it, and the presses
    // beside the open island that it catches.
    PanelRegionInput input{
        .onPointer =
            [this](std::optional<Point> location) {
                if (location) regionPointer_->moved(*location);
                else regionPointer_->left();
                requestHoverSample_();
            },
        .onOutsidePress = [this] { outsidePresses_.emit(); },
    };
    if (layerShell_) {
        return [this, input](std::shared_ptr<IslandViewModel> viewModel) -> std::shared_ptr<OverlayPanel> {
            return std::make_shared<LayerShellOverlayPanel>(std::move(viewModel), SystemClock::shared(),
                                                            artworkCache_, mainQueue_, *layerShell_, input);
        };
    }
    return [this, input](std::shared_ptr<IslandViewModel> viewModel) -> std::shared_ptr<OverlayPanel> {
        return std::make_shared<XWaylandOverlayPanel>(std::move(viewModel), SystemClock::shared(), artworkCache_,
                                                      mainQueue_, input);
    };
}

void LinuxPlatform::updateInputRegion()
{
    // The trigger area of the screen the panel is on, and the island while it is open.
    if (!delegate_) return;
    const std::shared_ptr<OverlayPanel>& panel = delegate_->overlayPanel();
    std::shared_ptr<IslandViewModel> viewModel = delegate_->viewModel();
    if (!panel || !viewModel) return;
    const Rect frame = panel->frame();
    const ScreenDescription* screen = screens_->screenUnder({frame.midX(), frame.maxY()});
    const Rect trigger =
        screen ? NotchMetrics::triggerRect(*screen, viewModel->settings().hoverTriggerSize.get()) : Rect::null();
    std::optional<Rect> island;
    if (viewModel->isExpanded.get()) island = viewModel->screenIslandFrame(frame);
    const HoverInputRegion region = HoverInputRegion::of(trigger, island);
    regionPointer_->setRegion(region);
    panel->setInputRegion(region);
}

bool LinuxPlatform::shutdown()
{
    if (std::exchange(isShutDown_, true)) return true;
    sampleTriggers_.clear();
    delegate_->applicationWillTerminate();
    std::string late;
    for (ThreadSerialQueue* queue : {&mediaQueue_, &cameraQueue_, &artworkQueue_}) {
        if (!queue->stop(queueStopTimeout)) late += " " + queue->label();
    }
    // Last, since the termination sequence and the tasks just finished may still have assigned.
    // The flush waits for a write already under way, so the file ends with the newest values.
    defaults_.flush();
    if (!defaultsQueue_.stop(queueStopTimeout)) late += " " + defaultsQueue_.label();
    if (!late.empty()) {
        // A task still runs and may reach the services, the queues, this object or Qt's bus
        // connection: nothing of them may be destroyed under it.
        log_.write("Shutdown: background work did not finish in time, left running:" + late + "; ending at once");
        return false;
    }
    delegate_.reset();
    artworkCache_.reset();
    return true;
}

} // namespace brimvale
