#pragma once

namespace brimvale {

// A colour in the sRGB colour space; components normally lie in 0…1 but are kept unclamped.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // The same colour drawn at `fraction` of its opacity, as "teal at 28 %" reads.
    constexpr Color withOpacity(double fraction) const { return {red, green, blue, alpha * fraction}; }

    friend bool operator==(const Color&, const Color&) = default;
};

// The standard named colours drawn for the accent presets and the artwork placeholder. They are the
// system palette of the desktop the island was designed for (its light appearance), as sRGB components:
//   teal   #30B0C7   blue   #007AFF   purple #AF52DE   indigo #5856D6
//   pink   #FF2D55   orange #FF9500   green  #34C759
namespace standardColors {
inline constexpr Color teal{48 / 255.0, 176 / 255.0, 199 / 255.0, 1};
inline constexpr Color blue{0 / 255.0, 122 / 255.0, 255 / 255.0, 1};
inline constexpr Color purple{175 / 255.0, 82 / 255.0, 222 / 255.0, 1};
inline constexpr Color indigo{88 / 255.0, 86 / 255.0, 214 / 255.0, 1};
inline constexpr Color pink{255 / 255.0, 45 / 255.0, 85 / 255.0, 1};
inline constexpr Color orange{255 / 255.0, 149 / 255.0, 0 / 255.0, 1};
inline constexpr Color green{52 / 255.0, 199 / 255.0, 89 / 255.0, 1};
inline constexpr Color graphite{0.7, 0.7, 0.7, 1};
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
} // namespace standardColors

} // namespace brimvale
