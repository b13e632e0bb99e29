/*
 * Scales a region's rectangles to device pixels, rounding near edges down and far edges up.
 */
#include "platform/linux/x11/XcbRectangles.h"

#include <cmath>
#include <cstdint>

namespace brimvale {

std::vector<xcb_rectangle_t> xcbRectangles(const QRegion& region, qreal devicePixelRatio)
{
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& rect : region) {
        const auto x = static_cast<std::int16_t>(std::floor(rect.x() * devicePixelRatio));
        const auto y = static_cast<std::int16_t>(std::floor(rect.y() * devicePixelRatio));
        // Sizes come from the rounded edges: at ratio 1.5, x 1 and width 2 span pixels 1 to 5, so
        // 4, not 3.
        rectangles.push_back({x, y, static_cast<std::uint16_t>(std::ceil((rect.x() + rect.width()) * devicePixelRatio) - x),
                              static_cast<std::uint16_t>(std::ceil((rect.y() + rect.height()) * devicePixelRatio) - y)});
    }
    return rectangles;
}

} // namespace brimvale
