#pragma once

#include "support/Geometry.h"

#include <array>

namespace brimvale {

// One step of an outline in view coordinates (y grows downwards). `control` is used by quadTo only;
// `to` by every kind except close.
struct PathElement {
    enum class Kind { moveTo, lineTo, quadTo, close };

    Kind kind = Kind::moveTo;
    Point to;
    Point control;

    friend bool operator==(const PathElement&, const PathElement&) = default;
};

// The island's outline: the full width along the top edge, narrowing inwards through two concave
// shoulders of radius T, straight sides, and bottom corners rounded by B, so that it reads as the
// hardware notch continued downwards. The two radii are the shape's animatable pair.
struct NotchShape {
    double topCornerRadius = 0;
    double bottomCornerRadius = 0;

    // Larger shoulders would look like a tab hanging off the screen rather than a notch.
    static constexpr double maxTopRadius = 9;

    // T: the smallest of 9, the asked radius, half the width and the height.
    double effectiveTopRadius(Size size) const;
    // B: the smallest of the asked radius, what the two shoulders leave of the width (halved) and
    // what the top radius leaves of the height.
    double effectiveBottomRadius(Size size) const;

    // move, shoulder curve, left side, bottom-left curve, bottom, bottom-right curve, right side,
    // shoulder curve, close. A rectangle of negative size is read in its standardised form.
    std::array<PathElement, 9> path(const Rect& rect) const;

    friend bool operator==(const NotchShape&, const NotchShape&) = default;
};

// The outline of the open island and of the closed one (the bare notch or the compact strip).
inline constexpr NotchShape expandedNotchShape{18, 24};
inline constexpr NotchShape collapsedNotchShape{6, 14};

inline constexpr NotchShape islandOutline(bool isExpanded)
{
    return isExpanded ? expandedNotchShape : collapsedNotchShape;
}

} // namespace brimvale
