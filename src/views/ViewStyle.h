#pragma once

#include "model/Color.h"
#include "support/Geometry.h"

#include <array>

namespace brimvale {

// The small value types in which the island views' drawing rules are written, so that the views
// only bind to numbers and never choose one. View coordinates: points, y grows downwards.

enum class FontWeight { regular, medium, semibold, bold, heavy };

// A system font: its size in points, weight, and the variants the time labels ask for.
struct FontStyle {
    double pointSize = 13;
    FontWeight weight = FontWeight::regular;
    // The rounded design of the system font.
    bool rounded = false;
    // Digits of equal width, so a running time does not jitter.
    bool monospacedDigits = false;

    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// A symbol drawn in `font` takes about one and a fifth of its size, as a glyph of the font would
// with its ascender and descender: a square of that side holds it.
constexpr double symbolSide(const FontStyle& font)
{
    return font.pointSize * 1.2;
}

// The island is black whatever the desktop's appearance, so its texts take the label colours of a
// dark appearance: white, and white dimmed for the secondary style.
inline constexpr Color primaryLabelColor = standardColors::white;
inline constexpr Color secondaryLabelColor = standardColors::white.withOpacity(0.6);

// The ring around the control that has the keyboard's focus in the open island, drawn in the
// accent colour just outside the control's own shape, so that it reads on black and on any fill.
struct FocusRingStyle {
    static constexpr double lineWidth = 2;
    static constexpr double outset = 2;
};

// Insets from each edge; leading is the left edge in the island's left-to-right layout.
struct EdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// A drop shadow: its colour, blur radius and offset (positive y is downwards).
struct Shadow {
    Color color;
    double radius = 0;
    Point offset;

    friend bool operator==(const Shadow&, const Shadow&) = default;
};

// An ease-out of the given length. The curve is the standard cubic ease-out, the Bézier through
// (0, 0), (0, 0), (0.58, 1), (1, 1), which animation engines take as two control points.
struct EaseOut {
    double duration = 0;
    static constexpr std::array<Point, 2> controlPoints{Point{0, 0}, Point{0.58, 1}};
};

} // namespace brimvale
