#include "views/IslandWindowBounds.h"

#include "views/IslandRootLayout.h"
#include "views/ShadowBlur.h"

#include <cmath>

namespace brimvale {

Rect IslandWindowBounds::withShadow(const Rect& island)
{
    if (island.isNull()) return island;
    const Shadow& shadow = ExpandedIslandBackground::shadow;
    const double extent = ShadowBlur::extent(shadow.radius);
    // The shadow's offset is y-down; screen coordinates are y-up.
    const Rect cast(island.minX() + shadow.offset.x, island.minY() - shadow.offset.y, island.width(), island.height());
    return island.unionWith(cast.insetBy(-extent, -extent));
}

Rect IslandWindowBounds::of(const HoverInputRegion& region, const Rect& drawn, const Rect& target, bool open,
                            const Rect& current, const Rect& panel)
{
    // Within a pixel: the drawn frame comes in whole pixels, grown outwards.
    const auto same = [](const Rect& a, const Rect& b) {
        if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
        return std::abs(a.minX() - b.minX()) <= 1 && std::abs(a.minY() - b.minY()) <= 1 &&
               std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
    };
    const bool moving = !same(drawn, target);
    // The shadow fades out with the island as it closes.
    const bool shadowed = open || moving;
    const auto painted = [&](const Rect& island) { return shadowed ? withShadow(island) : island.standardized(); };
    Rect bounds = region.bounds().unionWith(painted(drawn)).unionWith(painted(target));
    if (open) bounds = bounds.unionWith(target.insetBy(-exitMargin, -exitMargin));
    if (moving) bounds = bounds.unionWith(current);
    // Nothing above the top edge, where the panel lies.
    const Rect reach(panel.minX() - exitMargin, panel.minY() - exitMargin, panel.width() + 2 * exitMargin,
                     panel.height() + exitMargin);
    return bounds.intersection(reach);
}

} // namespace brimvale
