#include "platform/linux/LinuxPlatform.h"

#include "platform/linux/LinuxApplicationShell.h"
#include "platform/linux/mpris/MprisPlayerBackend.h"
#include "platform/linux/pulse/PulseAudioHardware.h"
#include "platform/linux/qt/QtClipboardPasteboard.h"
#include "platform/linux/qt/QtMultimediaCapture.h"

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
    , pointer_(std::make_unique<NullPointerLocation>())
    , screens_(std::make_unique<NullScreenList>())
    , globalMouseDowns_(std::make_unique<NullMouseDownMonitor>())
    , localMouseDowns_(std::make_unique<NullMouseDownMonitor>())
    , shell_(std::make_unique<LinuxApplicationShell>(*pointer_, *screens_, mainQueue_, SystemClock::shared()))
{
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
        .globalMouseDowns = *globalMouseDowns_,
        .localMouseDowns = *localMouseDowns_,
        .reopenRequests = reopenRequests_,
        .players = std::make_shared<MprisPlayerBackend>(QDBusConnection::sessionBus()),
        .audioHardware = std::make_shared<PulseAudioHardware>(log_),
        .pasteboard = std::make_shared<QtClipboardPasteboard>(),
        .camera = std::make_unique<QtMultimediaCapture>(),
        .loginItem = nullptr,
        .hoverSampleSource = nullptr,
    });
}

LinuxPlatform::~LinuxPlatform()
{
    shutdown();
}

void LinuxPlatform::launch()
{
    delegate_->applicationDidFinishLaunching();
}

void LinuxPlatform::shutdown()
{
    if (std::exchange(isShutDown_, true)) return;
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
