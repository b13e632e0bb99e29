#pragma once

#include "support/Geometry.h"

#include <optional>
#include <vector>

namespace brimvale {

// Where a panel must take input when the desktop shows it the pointer only over its own input
// region (Wayland, and XWayland, which sees the pointer only over X11 windows): the notch's
// trigger area, and while the island is open the island with the hover monitor's margin. The
// panel's own enter, motion and leave events then tell the hover monitor all it needs: inside the
// region they say where the pointer is, and every point outside it gets the same decisions (the
// pointer is in neither the trigger area nor the open island), so any one of them can stand for
// "somewhere else". Clicks outside the region reach the windows below.
//
// Plain value; screen coordinates (points, y upwards).
struct HoverInputRegion {
    std::vector<Rect> rects;

    // `openIsland` is the island's frame while it is open, nothing while it is closed.
    static HoverInputRegion of(const Rect& triggerRect, const std::optional<Rect>& openIsland);

    bool contains(Point point) const;
    // The smallest rectangle holding the whole region; null for an empty region.
    Rect bounds() const;
    // Where to say the pointer is once it has left the region, having last been seen at `last`:
    // straight below the region, outside the open island's click margin too. Below, because the
    // region lies at the top edge of its screen, so the point stays on that screen and the hover
    // monitor does not move the island elsewhere.
    Point outsideBelow(Point last) const;

    friend bool operator==(const HoverInputRegion&, const HoverInputRegion&) = default;
};

} // namespace brimvale
