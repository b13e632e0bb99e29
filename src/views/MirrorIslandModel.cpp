/*
 * Picks the frame's placeholder from the camera status, and turns clicks and visibility changes
 * into camera calls. The model remembers only whether the tab is on screen; the status is read
 * from the service at each click.
 */
#include "views/MirrorIslandModel.h"

#include <utility>

namespace brimvale {

std::optional<MirrorMessage> MirrorIslandLayout::message(Status status, bool isAuthorized)
{
    switch (status) {
    case Status::stopped:
        if (isAuthorized) return MirrorMessage{"camera.fill", "Tap to enable camera", std::nullopt};
        return MirrorMessage{"camera.fill", "Tap to enable camera",
                             "Your desktop may ask for camera permission the first time."};
    case Status::starting: return MirrorMessage{"camera.fill", "Starting camera...", std::nullopt};
    case Status::running: return std::nullopt;
    case Status::denied:
        return MirrorMessage{"video.slash", "Camera access needed",
                             "Allow Brimvale to use the camera in your desktop's privacy settings."};
    case Status::unavailable: return MirrorMessage{"video.slash", "No camera available", std::nullopt};
    }
    return std::nullopt;
}

void MirrorIslandModel::setOnScreen(bool onScreen)
{
    // exchange stores the new value and returns the old one, so a repeated call ends here. Coming
    // on screen starts nothing; that takes a click.
    if (std::exchange(onScreen_, onScreen) == onScreen) return;
    if (!onScreen) camera_.stop();
}

void MirrorIslandModel::clickFrame()
{
    if (MirrorIslandLayout::startsOnClick(camera_.status.get())) camera_.start();
}

} // namespace brimvale
