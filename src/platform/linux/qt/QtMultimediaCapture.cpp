/*
 * Keeps a camera and its capture session on a thread with its own event loop, and turns each
 * camera call into a hand-over that blocks until that thread has done it. Connecting must succeed
 * before starting or stopping has an effect; until then the running query answers false. The
 * mirroring flag and its handler bypass the hand-over and are used on the caller's thread.
 */
#include "platform/linux/qt/QtMultimediaCapture.h"

#include "platform/qt/QtQueuedCall.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoSink>

namespace brimvale {

QtMultimediaCapture::QtMultimediaCapture()
    : context_(new QObject)
{
    thread_.setObjectName(QStringLiteral("camera"));
    context_->moveToThread(&thread_);
    thread_.start();
    // The session must be made on the thread its parent lives on, so this follows moveToThread()
    // and start().
    onCameraThread([this] { session_ = new QMediaCaptureSession(context_); });
}

QtMultimediaCapture::~QtMultimediaCapture()
{
    // This comes before quit(), because the blocking call needs the event loop still running.
    onCameraThread([this] {
        if (camera_) camera_->stop();
        delete context_; // and with it the session and the camera
    });
    thread_.quit();
    thread_.wait();
}

void QtMultimediaCapture::onCameraThread(const std::function<void()>& work) const
{
    // A blocking queued call from the camera thread to itself would deadlock, so the work runs
    // directly there.
    if (QThread::currentThread() == &thread_) {
        work();
    } else {
        invokeQueued(context_, work, Qt::BlockingQueuedConnection);
    }
}

bool QtMultimediaCapture::connectDefaultCamera()
{
    bool connected = false;
    onCameraThread([this, &connected] {
        // Asked afresh each time, so a camera plugged in since the last try is found.
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        // Either early return answers false and leaves an earlier camera_ connected.
        if (device.isNull()) return;
        auto* camera = new QCamera(device, context_);
        if (!camera->isAvailable()) {
            delete camera;
            return;
        }
        camera_ = camera;
        session_->setCamera(camera_);
        connected = true;
    });
    return connected;
}

bool QtMultimediaCapture::isRunning() const
{
    bool running = false;
    onCameraThread([this, &running] { running = camera_ && camera_->isActive(); });
    return running;
}

void QtMultimediaCapture::startRunning()
{
    onCameraThread([this] {
        if (camera_) camera_->start();
    });
}

void QtMultimediaCapture::stopRunning()
{
    onCameraThread([this] {
        if (camera_) camera_->stop();
    });
}

void QtMultimediaCapture::setPreviewMirrored(bool mirrored)
{
    // Stored first, so a handler that reads previewMirrored() sees the new value.
    previewMirrored_ = mirrored;
    if (previewMirroredHandler_) previewMirroredHandler_(mirrored);
}

void QtMultimediaCapture::setVideoSink(QVideoSink* sink)
{
    QPointer<QVideoSink> guarded(sink);
    onCameraThread([this, guarded] { session_->setVideoSink(guarded.data()); });
}

void QtMultimediaCapture::setPreviewMirroredHandler(std::function<void(bool)> handler)
{
    previewMirroredHandler_ = std::move(handler);
}

} // namespace brimvale
