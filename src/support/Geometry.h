#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace brimvale {

// Geometry in screen coordinates: points, with y growing upwards, so a screen's top edge is its
// frame's maximum y. The rectangle operations follow the usual desktop-graphics rules: a
// rectangle with a negative width or height is read as its standardised form, and "null" (the
// result of an inset that leaves nothing, or an empty intersection) contains and meets nothing.

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(Point, Point) = default;
};

struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(Size, Size) = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point origin, Size size)
        : origin(origin)
        , size(size)
    {
    }
    constexpr Rect(double x, double y, double width, double height)
        : origin{x, y}
        , size{width, height}
    {
    }

    // The rectangle that stands for "nothing": its origin is infinite.
    static constexpr Rect null()
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        return Rect(inf, inf, 0, 0);
    }
    bool isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }
    // Null, or without area.
    bool isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

    // An unreadable (not-a-number) size makes the far edge unreadable too, rather than hiding it.
    double minX() const { return size.width < 0 ? origin.x + size.width : origin.x; }
    double maxX() const { return size.width < 0 ? origin.x : origin.x + size.width; }
    double midX() const { return origin.x + size.width / 2; }
    double minY() const { return size.height < 0 ? origin.y + size.height : origin.y; }
    double maxY() const { return size.height < 0 ? origin.y : origin.y + size.height; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return std::abs(size.width); }
    double height() const { return std::abs(size.height); }

    Rect standardized() const { return isNull() ? *this : Rect(minX(), minY(), width(), height()); }

    // Shrinks by dx on the left and right and dy at the top and bottom; negative values enlarge.
    // Null when nothing is left.
    Rect insetBy(double dx, double dy) const
    {
        if (isNull()) return *this;
        const Rect s = standardized();
        const Rect result(s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy);
        if (!(result.size.width >= 0) || !(result.size.height >= 0)) return null();
        return result;
    }

    // The point test of rectangle geometry: minimum edges included, maximum edges excluded.
    bool contains(Point p) const
    {
        if (isNull()) return false;
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }

    // The pointer test in y-up coordinates: the bottom edge is outside and the top edge inside,
    // so a pointer on the top row of a screen is on that screen.
    bool containsPointer(Point p) const
    {
        if (isNull()) return false;
        return p.x >= minX() && p.x < maxX() && p.y > minY() && p.y <= maxY();
    }

    // The smallest rectangle holding both; a null one adds nothing.
    Rect unionWith(const Rect& other) const
    {
        if (isNull()) return other.standardized();
        if (other.isNull()) return standardized();
        const double x = std::min(minX(), other.minX());
        const double y = std::min(minY(), other.minY());
        return Rect(x, y, std::max(maxX(), other.maxX()) - x, std::max(maxY(), other.maxY()) - y);
    }

    // The shared part; null when the rectangles do not overlap (touching edges do not overlap).
    Rect intersection(const Rect& other) const
    {
        if (isNull() || other.isNull()) return null();
        const double x = std::max(minX(), other.minX());
        const double y = std::max(minY(), other.minY());
        const double right = std::min(maxX(), other.maxX());
        const double top = std::min(maxY(), other.maxY());
        if (!(right > x) || !(top > y)) return null();
        return Rect(x, y, right - x, top - y);
    }

    bool intersects(const Rect& other) const { return !intersection(other).isNull(); }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace brimvale
