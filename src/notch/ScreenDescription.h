#pragma once

#include "support/Geometry.h"

#include <cstdint>
#include <optional>

namespace brimvale {

// What the island needs to know about one display, in screen coordinates (points, y upwards).
// A plain value with no heap storage, so copying it on every pointer sample costs nothing.
struct ScreenDescription {
    // Identifies the display for as long as the platform keeps it; two descriptions with the same
    // identifier are the same screen even if its geometry changed in between.
    std::uint64_t id = 0;
    // The whole display.
    Rect frame;
    // The display minus the menu bar (or desktop panel) at its top and any dock.
    Rect visibleFrame;
    // How far the camera housing reaches down from the top edge; 0 on displays without one.
    double safeAreaTopInset = 0;
    // The usable strips of the menu bar left and right of the camera housing; both absent on
    // displays without one.
    std::optional<Rect> auxiliaryTopLeftArea;
    std::optional<Rect> auxiliaryTopRightArea;

    friend bool operator==(const ScreenDescription&, const ScreenDescription&) = default;
};

} // namespace brimvale
