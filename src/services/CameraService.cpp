#include "services/CameraService.h"

#include <utility>

namespace brimvale {

CameraService::CameraService(std::unique_ptr<CameraCapture> capture, Executor& mainQueue, Executor& cameraQueue)
    : status(Status::stopped, &willChange)
    , capture_(capture ? std::move(capture) : std::make_unique<NullCameraCapture>())
    , mainQueue_(mainQueue)
    , cameraQueue_(cameraQueue)
{
}

std::shared_ptr<CameraService> CameraService::make(std::unique_ptr<CameraCapture> capture, Executor& mainQueue,
                                                   Executor& cameraQueue)
{
    auto service = std::shared_ptr<CameraService>(new CameraService(std::move(capture), mainQueue, cameraQueue));
    // Straight onto the camera queue, so that the service is never held on the capture's thread and
    // the failure falls between the starts and stops around it.
    service->capture_->setFailureHandler([weak = std::weak_ptr<CameraService>(service), &cameraQueue] {
        cameraQueue.post([weak] {
            if (const auto self = weak.lock()) self->cameraFailed();
        });
    });
    return service;
}

void CameraService::start()
{
    setStatus(Status::starting);
    switch (capture_->authorization()) {
    case CameraCapture::Authorization::notDetermined: {
        std::weak_ptr<CameraService> weak = weak_from_this();
        capture_->requestAccess([weak](bool granted) {
            const auto self = weak.lock();
            if (!self) return;
            if (granted) {
                self->configureAndRun();
            } else {
                self->setStatus(Status::denied);
            }
        });
        break;
    }
    case CameraCapture::Authorization::authorized: configureAndRun(); break;
    case CameraCapture::Authorization::restricted:
    case CameraCapture::Authorization::denied: setStatus(Status::denied); break;
    }
}

void CameraService::configureAndRun()
{
    cameraQueue_.post([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self) return;
        if (!self->isConfigured_) {
            // A failed connection leaves the service unconfigured, so the next start tries again.
            if (!self->capture_->connectDefaultCamera()) {
                self->setStatus(Status::unavailable);
                return;
            }
            self->isConfigured_ = true;
        }
        if (!self->capture_->isRunning()) self->capture_->startRunning();
        self->isStarted_ = true;
        self->applyMirroring();
        self->setStatus(Status::running);
    });
}

void CameraService::stop()
{
    cameraQueue_.post([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self) return;
        if (self->capture_->isRunning()) self->capture_->stopRunning();
        self->isStarted_ = false;
        self->setStatus(Status::stopped);
    });
}

void CameraService::cameraFailed()
{
    // Connected afresh next time: the camera may be another one by then, or none.
    isConfigured_ = false;
    // A camera that fails while stopped is found out by the next start.
    if (!std::exchange(isStarted_, false)) return;
    if (capture_->isRunning()) capture_->stopRunning();
    setStatus(Status::unavailable);
}

bool CameraService::isAuthorized() const
{
    return capture_->authorization() == CameraCapture::Authorization::authorized;
}

void CameraService::setMirrorFlip(bool mirrorFlip)
{
    mirrorFlip_ = mirrorFlip;
    applyMirroring();
}

void CameraService::attachPreview(CameraPreviewSurface* surface)
{
    capture_->attachPreview(surface);
}

void CameraService::setStatus(Status newStatus)
{
    mainQueue_.post([weak = weak_from_this(), newStatus] {
        if (const auto self = weak.lock()) self->status.set(newStatus);
    });
}

void CameraService::applyMirroring()
{
    // Reads the flag when it runs, so the latest assignment wins.
    mainQueue_.post([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self) return;
        if (self->capture_->canMirrorPreview()) self->capture_->setPreviewMirrored(self->mirrorFlip_);
    });
}

} // namespace brimvale
