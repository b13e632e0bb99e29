#pragma once

#include "notch/HoverInputRegion.h"
#include "support/Geometry.h"

namespace brimvale {

// Where a window that shows only part of the panel must reach, on a desktop that gives a window
// input over all of its bounds and ignores any input shape (GNOME's XWayland): over the input
// region, so that the pointer is seen there, and over the island as it is drawn and as it will be
// drawn once its animation ends, its shadow included while it is open or changing, so that nothing
// of it is cut off. While the island is open the window also reaches a margin beyond it, to the
// sides and below: XWayland reports no leaving onto a Wayland window, so the pointer must be seen
// moving through that margin on its way out. While the island grows or shrinks the window never
// shrinks: it would move under the drawing on every frame. Everything else is left to the windows
// below.
struct IslandWindowBounds {
    // How far beyond the open island the window reaches: a pointer that leaves faster than this in
    // one step is not seen leaving.
    static constexpr double exitMargin = 64;

    // How far the open island's shadow reaches past its outline, left, right, above and below.
    static Rect withShadow(const Rect& island);

    // `drawn`: the island's frame as drawn now; `target`: where its animation ends; `open`: whether
    // the island is open; `current`: the window's bounds now (null before the first); all within
    // `panel` and the exit margin around it below the top edge. Screen coordinates. Null when nothing of the panel needs a window, which a caller
    // shows as a window of one point at the top centre of the panel.
    static Rect of(const HoverInputRegion& region, const Rect& drawn, const Rect& target, bool open,
                   const Rect& current, const Rect& panel);
};

} // namespace brimvale
