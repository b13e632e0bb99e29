/*
 * Builds the island's outline from a rectangle and two radii. The top radius is limited first and
 * the bottom one gets what it leaves, so the curves cannot overlap on a small rectangle.
 */
#include "views/NotchShape.h"

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

// A negative radius, possible only from a caller's own arithmetic, would fold the outline over
// itself; it draws square corners instead.
double nonNegative(double value)
{
    return std::max(value, 0.0);
}

} // namespace

double NotchShape::effectiveTopRadius(Size size) const
{
    const double width = std::abs(size.width);
    const double height = std::abs(size.height);
    return nonNegative(std::min({maxTopRadius, topCornerRadius, width / 2, height}));
}

double NotchShape::effectiveBottomRadius(Size size) const
{
    const double width = std::abs(size.width);
    const double height = std::abs(size.height);
    const double top = effectiveTopRadius(size);
    // For radii 18 and 24 on a 100 × 32 rectangle, top is 9 and this gives min(24, 41, 23) = 23.
    return nonNegative(std::min({bottomCornerRadius, (width - 2 * top) / 2, height - top}));
}

std::array<PathElement, 9> NotchShape::path(const Rect& rect) const
{
    using Kind = PathElement::Kind;
    const double t = effectiveTopRadius(rect.size);
    const double b = effectiveBottomRadius(rect.size);
    const double minX = rect.minX();
    const double maxX = rect.maxX();
    const double minY = rect.minY();
    const double maxY = rect.maxY();
    // Runs down the left side, along the bottom and up the right; close draws the top edge. A zero
    // radius leaves the curve in place with no extent, so the element count stays fixed.
    return {{
        {Kind::moveTo, {minX, minY}, {}},
        {Kind::quadTo, {minX + t, minY + t}, {minX + t, minY}},
        {Kind::lineTo, {minX + t, maxY - b}, {}},
        {Kind::quadTo, {minX + t + b, maxY}, {minX + t, maxY}},
        {Kind::lineTo, {maxX - t - b, maxY}, {}},
        {Kind::quadTo, {maxX - t, maxY - b}, {maxX - t, maxY}},
        {Kind::lineTo, {maxX - t, minY + t}, {}},
        {Kind::quadTo, {maxX, minY}, {maxX - t, minY}},
        {Kind::close, {}, {}},
    }};
}

} // namespace brimvale
