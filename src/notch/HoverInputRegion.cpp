#include "notch/HoverInputRegion.h"

#include "notch/NotchHoverMonitor.h"

#include <algorithm>

namespace brimvale {

HoverInputRegion HoverInputRegion::of(const Rect& triggerRect, const std::optional<Rect>& openIsland)
{
    HoverInputRegion region;
    if (!triggerRect.isEmpty()) region.rects.push_back(triggerRect.standardized());
    if (openIsland) {
        const double margin = NotchHoverMonitor::islandMargin;
        const Rect island = openIsland->insetBy(-margin, -margin);
        if (!island.isEmpty()) region.rects.push_back(island);
    }
    return region;
}

bool HoverInputRegion::contains(Point point) const
{
    return std::any_of(rects.begin(), rects.end(), [&](const Rect& rect) { return rect.contains(point); });
}

Rect HoverInputRegion::bounds() const
{
    Rect bounds = Rect::null();
    for (const Rect& rect : rects) bounds = bounds.unionWith(rect);
    return bounds;
}

Point HoverInputRegion::outsideBelow(Point last) const
{
    const Rect all = bounds();
    if (all.isNull()) return last;
    // Below the lowest edge (rectangles include their minimum edge) by more than the margin in
    // which a press still counts as one on the island: a press reported from elsewhere (a click
    // into another window, seen only as the keyboard going there) then closes the open island.
    return {last.x, all.minY() - NotchHoverMonitor::clickMarginVertical - 1};
}

} // namespace brimvale
