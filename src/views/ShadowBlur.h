#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace brimvale {

// How a drop shadow's blur radius becomes pixels: a Gaussian whose standard deviation is half the
// radius (the radius is the distance over which the edge fades, about two deviations), drawn as
// three box blurs in a row, which come within a few per cent of the Gaussian and cost the same
// whatever the radius.
struct ShadowBlur {
    static double standardDeviation(double radius) { return radius / 2; }
    // How far past the shape the blurred edge still shows: three deviations.
    static double extent(double radius) { return 3 * standardDeviation(radius); }
    // The three odd box widths whose succession has the Gaussian's variance.
    static std::array<int, 3> boxWidths(double deviation);
    // Blurs a coverage image (one byte a pixel, rows of `width`) in place; outside is empty.
    static void blur(std::vector<std::uint8_t>& coverage, int width, int height, double deviation);
};

} // namespace brimvale
