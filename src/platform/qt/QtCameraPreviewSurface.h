#pragma once

#include "services/CameraCapture.h"

class QVideoSink;

namespace brimvale {

// A preview surface that Qt Multimedia can draw into: the video sink of a view's video output.
class QtCameraPreviewSurface : public CameraPreviewSurface {
public:
    // Null while the view has no video output.
    virtual QVideoSink* videoSink() const = 0;
};

} // namespace brimvale
