#include "platform/linux/LinuxPlatform.h"

#include "platform/linux/LinuxApplicationShell.h"
#include "platform/linux/mpris/MprisPlayerBackend.h"
#include "platform/linux/pulse/PulseAudioHardware.h"
#include "platform/linux/qt/QtClipboardPasteboard.h"
#include "platform/linux/qt/QtLocalMouseDownMonitor.h"
#include "platform/linux/qt/QtMultimediaCapture.h"
#include "platform/linux/qt/QtPointerLocation.h"
#include "platform/linux/qt/QtScreenList.h"
#include "platform/linux/x11/X11RawInputMonitor.h"
#include "notch/EventHoverSampleSource.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace brimvale {

namespace {

constexpr const char* applicationIdentifier = "org.brimvale.Brimvale";

std::string queueLabel(const char* suffix)
{
    return std::string(applicationIdentifier) + suffix;
}

} // namespace

LinuxPlatform::LinuxPlatform(SystemLog& log)
    : log_(log)
    , mediaQueue_(queueLabel(".media"))
    , cameraQueue_(queueLabel(".camera"))
    , defaults_(JsonFileDefaultsStore::standardLocation(), log)
    , pointer_(std::make_unique<QtPointerLocation>())
    , screens_(std::make_unique<QtScreenList>())
    , rawInput_(X11RawInputMonitor::create())
    , shell_(std::make_unique<LinuxApplicationShell>(*pointer_, *screens_, mainQueue_, SystemClock::shared()))
{
    // Raw presses include those in our own window, so the local monitor is needed only without them.
    std::unique_ptr<HoverSampleSource> hoverSampleSource;
    if (rawInput_) {
        globalMouseDowns_ = std::make_unique<NullMouseDownMonitor>();
        localMouseDowns_ = std::make_unique<NullMouseDownMonitor>();
        auto source = std::make_unique<EventHoverSampleSource>(mainQueue_, SystemClock::shared());
        requestHoverSample_ = source->requester();
        sampleTriggers_.push_back(rawInput_->watchMotion(requestHoverSample_));
        hoverSampleSource = std::move(source);
    } else {
        globalMouseDowns_ = std::make_unique<NullMouseDownMonitor>();
        localMouseDowns_ = std::make_unique<QtLocalMouseDownMonitor>();
    }
    sampleTriggers_.push_back(screens_->changed().connect([this] {
        shell_->displaysChanged();
        if (requestHoverSample_) requestHoverSample_();
    }));

    delegate_ = AppDelegate::create({
        .mainQueue = mainQueue_,
        .mediaQueue = mediaQueue_,
        .cameraQueue = cameraQueue_,
        .clock = SystemClock::shared(),
        .log = log_,
        .defaults = defaults_,
        .activation = activation_,
        .shell = *shell_,
        .pointer = *pointer_,
        .screens = *screens_,
        .globalMouseDowns = rawInput_ ? static_cast<MouseDownMonitor&>(*rawInput_) : *globalMouseDowns_,
        .localMouseDowns = *localMouseDowns_,
        .reopenRequests = reopenRequests_,
        .players = std::make_shared<MprisPlayerBackend>(QDBusConnection::sessionBus()),
        .audioHardware = std::make_shared<PulseAudioHardware>(log_),
        .pasteboard = std::make_shared<QtClipboardPasteboard>(),
        .camera = std::make_unique<QtMultimediaCapture>(),
        .loginItem = nullptr,
        .hoverSampleSource = std::move(hoverSampleSource),
    });
}

LinuxPlatform::~LinuxPlatform()
{
    shutdown();
}

void LinuxPlatform::launch()
{
    delegate_->applicationDidFinishLaunching();
    // A change of the island (opening, a tab, the compact strip) moves its frame under a pointer
    // that may stand still: sample once the change is in place.
    if (requestHoverSample_) sampleTriggers_.push_back(delegate_->viewModel()->willChange.connect(requestHoverSample_));
}

void LinuxPlatform::shutdown()
{
    if (std::exchange(isShutDown_, true)) return;
    sampleTriggers_.clear();
    delegate_->applicationWillTerminate();
    const bool mediaStopped = mediaQueue_.stop(queueStopTimeout);
    const bool cameraStopped = cameraQueue_.stop(queueStopTimeout);
    if (!mediaStopped || !cameraStopped) {
        // A task still runs and may reach the services: they stay, and the process ends around them.
        log_.write(std::string("Shutdown: a background queue did not finish in time (") +
                   (mediaStopped ? "" : "media ") + (cameraStopped ? "" : "camera ") + "); leaving it behind");
        new std::shared_ptr<AppDelegate>(std::move(delegate_));
        return;
    }
    delegate_.reset();
}

} // namespace brimvale
