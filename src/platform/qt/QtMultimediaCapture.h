#pragma once

#include "platform/qt/QtCameraPreviewSurface.h"
#include "platform/qt/QtVideoFrameRelay.h"
#include "services/CameraCapture.h"

#include <QThread>

#include <functional>

class QCamera;
class QMediaCaptureSession;
class QTimer;
class QObject;

namespace brimvale {

// The camera of a Linux desktop through Qt Multimedia: the default video input, in one capture
// session while it runs and out of it, its device closed, while it is stopped; the session's
// picture goes to the video sink of the preview surface the mirror tab attaches. A camera error,
// or the camera leaving the list of video inputs, is reported as a failure.
//
// The Qt camera objects live on a thread of their own with its own event loop, so the camera
// queue's calls never wait for the main thread; each such call blocks the camera queue until the
// camera thread has done it. The main thread never waits for the camera thread, which a slow or
// wedged webcam may hold for seconds: the session draws into a sink of its own there, and its
// frames are relayed to the attached surface. Linux has no permission prompt, so access always counts as authorized.
// Mirroring is left to the view, which flips the picture as its surface is told.
// Made and destroyed on the main thread; destruction stops the camera and ends its thread.
class QtMultimediaCapture final : public CameraCapture {
public:
    QtMultimediaCapture();
    ~QtMultimediaCapture() override;
    QtMultimediaCapture(const QtMultimediaCapture&) = delete;
    QtMultimediaCapture& operator=(const QtMultimediaCapture&) = delete;

    Authorization authorization() const override { return Authorization::authorized; }
    void requestAccess(std::function<void(bool granted)> completion) override { completion(true); }

    bool connectDefaultCamera() override;
    bool isRunning() const override;
    void startRunning() override;
    void stopRunning() override;

    bool canMirrorPreview() const override { return true; }
    void setPreviewMirrored(bool mirrored) override;
    void attachPreview(CameraPreviewSurface* surface) override;
    void setFailureHandler(std::function<void()> handler) override;

private:
    // Runs `work` on the camera thread and waits for it.
    void onCameraThread(const std::function<void()>& work) const;
    // Camera thread.
    void reportFailure();

    QThread thread_;
    // Lives on the camera thread; parent of the session and the camera.
    QObject* context_;
    // Camera thread, from the first connection on.
    QMediaCaptureSession* session_ = nullptr;
    QCamera* camera_ = nullptr;
    // Camera thread: while the camera runs, looks now and then whether it is still plugged in. A
    // QMediaDevices would tell at once, but it starts Qt Multimedia's own PulseAudio connection,
    // which Qt then tears down at exit while its thread still runs, now and then with an abort.
    QTimer* unplugCheck_ = nullptr;
    // Set before the first camera is connected; called on the camera thread.
    std::function<void()> failureHandler_;
    // Main thread, but for the frames posted to it.
    QtVideoFrameRelay frames_;
    // Main thread.
    QtCameraPreviewSurface* preview_ = nullptr;
    bool previewMirrored_ = false;
};

} // namespace brimvale
