#include "platform/qt/QtMultimediaCapture.h"

#include "platform/qt/QtQueuedCall.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <chrono>

namespace brimvale {

namespace {

// How soon an unplugged camera's mirror says so; a camera that fails says so at once.
constexpr std::chrono::seconds unplugCheckInterval{2};

} // namespace

QtMultimediaCapture::QtMultimediaCapture()
    : context_(new QObject)
{
    thread_.setObjectName(QStringLiteral("camera"));
    context_->moveToThread(&thread_);
    thread_.start();
}

QtMultimediaCapture::~QtMultimediaCapture()
{
    onCameraThread([this] {
        if (camera_) camera_->stop();
        delete context_; // and with it the session and the camera
    });
    thread_.quit();
    thread_.wait();
}

void QtMultimediaCapture::onCameraThread(const std::function<void()>& work) const
{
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
        // Multimedia's backend (GStreamer, PulseAudio) starts only once the camera is first wanted,
        // not with the program.
        if (!session_) {
            session_ = new QMediaCaptureSession(context_);
            auto* sink = new QVideoSink(context_);
            QObject::connect(
                sink, &QVideoSink::videoFrameChanged, context_,
                [this](const QVideoFrame& frame) { frames_.post(frame); }, Qt::DirectConnection);
            session_->setVideoSink(sink);
            unplugCheck_ = new QTimer(context_);
            unplugCheck_->setInterval(unplugCheckInterval);
            QObject::connect(unplugCheck_, &QTimer::timeout, context_, [this] {
                if (camera_ && !QMediaDevices::videoInputs().contains(camera_->cameraDevice())) reportFailure();
            });
        }
        // Asked afresh each time, so a camera plugged in since the last try is found.
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull()) return;
        auto* camera = new QCamera(device, context_);
        if (!camera->isAvailable()) {
            delete camera;
            return;
        }
        // A camera connected before failed; this one takes its place.
        delete camera_;
        camera_ = camera;
        QObject::connect(camera_, &QCamera::errorOccurred, context_, [this](QCamera::Error error) {
            if (error != QCamera::NoError) reportFailure();
        });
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
        if (!camera_) return;
        // In the session, Qt's GStreamer backend keeps the device open and streaming, whatever
        // the camera's own start and stop say: the camera is in it only while it runs.
        session_->setCamera(camera_);
        camera_->start();
        unplugCheck_->start();
    });
}

void QtMultimediaCapture::stopRunning()
{
    onCameraThread([this] {
        if (unplugCheck_) unplugCheck_->stop();
        if (!camera_) return;
        camera_->stop();
        // Closes the device: its light goes out.
        session_->setCamera(nullptr);
    });
}

void QtMultimediaCapture::reportFailure()
{
    if (failureHandler_) failureHandler_();
}

void QtMultimediaCapture::setPreviewMirrored(bool mirrored)
{
    previewMirrored_ = mirrored;
    if (preview_) preview_->setMirrored(mirrored);
}

void QtMultimediaCapture::attachPreview(CameraPreviewSurface* surface)
{
    preview_ = dynamic_cast<QtCameraPreviewSurface*>(surface);
    frames_.setTarget(preview_ ? preview_->videoSink() : nullptr);
    if (preview_) preview_->setMirrored(previewMirrored_);
}

void QtMultimediaCapture::setFailureHandler(std::function<void()> handler)
{
    // Set before the first connection; the camera thread reads it only after a call handed to it
    // later, so no round trip to that thread is needed here, at start-up.
    failureHandler_ = std::move(handler);
}

} // namespace brimvale
