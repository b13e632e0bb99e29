#pragma once

#include <functional>

namespace brimvale {

// Where the live picture is drawn: the mirror tab's view makes one of the platform's kind and
// hands it to the capture, which draws into it and tells it how to mirror. Main thread only.
class CameraPreviewSurface {
public:
    virtual ~CameraPreviewSurface() = default;
    // Shows the picture flipped horizontally, or as the camera delivers it.
    virtual void setMirrored(bool mirrored) = 0;
};

// The camera hardware behind the camera service: one capture session, reused for every start,
// and the live preview the mirror tab shows.
//
// The camera service owns its capture and calls it from two places only. authorization(),
// requestAccess(), canMirrorPreview(), setPreviewMirrored(), attachPreview() and
// setFailureHandler() are called on the main thread;
// connectDefaultCamera(), isRunning(), startRunning() and stopRunning() on the camera queue, one at
// a time, and may block it while the hardware answers. Destroying the capture stops the session
// and releases the camera; it happens after the last camera-queue call has returned.
class CameraCapture {
public:
    enum class Authorization { notDetermined, authorized, denied, restricted };

    virtual ~CameraCapture() = default;

    // Whether the user has allowed this program to use the camera.
    virtual Authorization authorization() const = 0;
    // Asks the user once; `completion` gets the answer exactly once, on any thread.
    virtual void requestAccess(std::function<void(bool granted)> completion) = 0;

    // Connects the default video camera to the session. False, with the session left as it was,
    // when there is no camera or it cannot be connected.
    virtual bool connectDefaultCamera() = 0;
    virtual bool isRunning() const = 0;
    virtual void startRunning() = 0;
    virtual void stopRunning() = 0;

    // Whether the preview can be mirrored at all (it has a picture source that supports it).
    virtual bool canMirrorPreview() const = 0;
    // Mirrors the preview horizontally, or shows it as the camera delivers it.
    virtual void setPreviewMirrored(bool mirrored) = 0;
    // Draws the picture into `surface` from now on, and into nothing when it is null; a surface
    // of another platform's kind is treated as null. The surface must stay until it is replaced.
    virtual void attachPreview(CameraPreviewSurface* surface) = 0;

    // `handler` hears, on any thread, that the connected camera stopped working on its own (it
    // reported an error or was unplugged); the session is then no use until connected again.
    virtual void setFailureHandler(std::function<void()> handler) = 0;
};

// A machine without a camera: access is not in question and no camera ever connects.
class NullCameraCapture final : public CameraCapture {
public:
    Authorization authorization() const override { return Authorization::authorized; }
    void requestAccess(std::function<void(bool)> completion) override { completion(true); }
    bool connectDefaultCamera() override { return false; }
    bool isRunning() const override { return false; }
    void startRunning() override {}
    void stopRunning() override {}
    bool canMirrorPreview() const override { return false; }
    void setPreviewMirrored(bool) override {}
    void attachPreview(CameraPreviewSurface*) override {}
    void setFailureHandler(std::function<void()>) override {}
};

} // namespace brimvale
