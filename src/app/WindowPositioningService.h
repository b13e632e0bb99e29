#pragma once

#include "support/Geometry.h"

namespace brimvale {

// Port: places the overlay panel at the top centre of the screen under the pointer (or the main
// screen), at launch, when the pointer moves to another screen and when the displays change. The
// platform implementation watches display changes itself for as long as it lives.
//
// Made by the application shell for one panel, which it holds weakly: once the panel is gone,
// positioning does nothing, and so it does when there is no screen at all. Called on the main
// thread only. Owned by the application delegate; destroying it stops watching the displays.
class WindowPositioningService {
public:
    virtual ~WindowPositioningService() = default;
    // Gives the panel `size` and centres it at the top of the target screen, rounded to whole points.
    virtual void reposition(Size size) = 0;
};

// Leaves the panel wherever it is.
class NullWindowPositioningService final : public WindowPositioningService {
public:
    void reposition(Size) override {}
};

} // namespace brimvale
