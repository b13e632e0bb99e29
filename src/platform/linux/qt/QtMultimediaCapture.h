#pragma once

#include "services/CameraCapture.h"

#include <QThread>

#include <functional>

class QCamera;
class QMediaCaptureSession;
class QObject;
class QVideoSink;

namespace brimvale {

// The camera of a Linux desktop through Qt Multimedia: the default video input connected to one
// capture session, whose picture goes to the video sink the mirror tab hands in.
//
// The Qt camera objects live on a thread of their own with its own event loop, so the camera
// queue's calls never wait for the main thread; each such call blocks the camera queue until the
// camera thread has done it. Linux has no permission prompt, so access always counts as authorized.
// Mirroring is left to the view, which flips the picture as previewMirrored() says.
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

    // Main thread: where the live picture goes (a video output's sink); null detaches it.
    void setVideoSink(QVideoSink* sink);
    // Main thread: whether the view shows the picture mirrored, and who hears of each change.
    bool previewMirrored() const { return previewMirrored_; }
    void setPreviewMirroredHandler(std::function<void(bool mirrored)> handler);

private:
    // Runs `work` on the camera thread and waits for it.
    void onCameraThread(const std::function<void()>& work) const;

    QThread thread_;
    // Lives on the camera thread; parent of the session and the camera.
    QObject* context_;
    QMediaCaptureSession* session_ = nullptr;
    QCamera* camera_ = nullptr;
    bool previewMirrored_ = false;
    std::function<void(bool)> previewMirroredHandler_;
};

} // namespace brimvale
