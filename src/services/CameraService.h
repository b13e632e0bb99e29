#pragma once

#include "services/CameraCapture.h"
#include "support/Published.h"
#include "support/Queue.h"

#include <memory>

namespace brimvale {

// Runs the camera for the mirror tab: asks for access, connects the default camera once, starts
// and stops the session on the camera queue, and keeps the preview mirrored as the setting says.
// A camera that fails while it runs (an error, or unplugged) ends `unavailable`, not `running`
// with no picture, and is connected afresh by the next start.
//
// Made with make() and held by std::shared_ptr: work on the camera queue and status updates hold
// the service weakly and do nothing once it is gone. start(), stop() and mirrorFlip are used on
// the main thread; `status` is assigned only there, in the order the updates were issued.
class CameraService : public std::enable_shared_from_this<CameraService> {
public:
    enum class Status { stopped, starting, running, denied, unavailable };

    static std::shared_ptr<CameraService> make(std::unique_ptr<CameraCapture> capture, Executor& mainQueue,
                                               Executor& cameraQueue);
    CameraService(const CameraService&) = delete;
    CameraService& operator=(const CameraService&) = delete;

    WillChangeSignal willChange;
    Published<Status> status;

    // Publishes `starting`, then asks for access if it was never given or refused, and runs the camera.
    void start();
    // Stops the session after every camera work issued before; the camera stays connected.
    void stop();
    // True when the user has allowed camera access.
    bool isAuthorized() const;

    bool mirrorFlip() const { return mirrorFlip_; }
    // Every assignment re-applies the mirroring, also of an unchanged value.
    void setMirrorFlip(bool mirrorFlip);

    // Where the live picture is drawn; null for nowhere. See CameraCapture::attachPreview.
    void attachPreview(CameraPreviewSurface* surface);

private:
    CameraService(std::unique_ptr<CameraCapture> capture, Executor& mainQueue, Executor& cameraQueue);

    void configureAndRun();
    // Camera queue.
    void cameraFailed();
    void setStatus(Status status);
    void applyMirroring();

    std::unique_ptr<CameraCapture> capture_;
    Executor& mainQueue_;
    Executor& cameraQueue_;
    // Camera queue only: true once the camera is connected, so later starts only restart the session.
    bool isConfigured_ = false;
    // Camera queue only: between a start that ran the session and the next stop.
    bool isStarted_ = false;
    bool mirrorFlip_ = true;
};

} // namespace brimvale
