#pragma once

#include "notch/HoverInputRegion.h"
#include "support/Geometry.h"

namespace brimvale {

// Where a window that shows only part of the panel must reach, on a desktop that gives a window
// input over all of its bounds and ignores any input shape (GNOME's XWayland): over the input
// region, so that the pointer is seen there, and over the island as it is drawn and as it will be
// drawn once its animation ends, its shadow included while it is open or changing, so that nothing
// of it is cut off. While the island grows or shrinks the window never shrinks: it would move
// under the drawing on every frame. Everything else of the panel is left to the windows below.
struct IslandWindowBounds {
    // How far the open island's shadow reaches past its outline, left, right, above and below.
    static Rect withShadow(const Rect& island);

    // `drawn`: the island's frame as drawn now; `target`: where its animation ends; `open`: whether
    // the island is open; `current`: the window's bounds now (null before the first); all clipped to
    // `panel`. Screen coordinates. Null when nothing of the panel needs a window, which a caller
    // shows as a window of one point at the top centre of the panel.
    static Rect of(const HoverInputRegion& region, const Rect& drawn, const Rect& target, bool open,
                   const Rect& current, const Rect& panel);
};

} // namespace brimvale
