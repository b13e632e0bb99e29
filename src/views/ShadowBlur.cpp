/*
 * Softens a byte image with successive box blurs sized from a Gaussian's deviation. Each box runs
 * along the rows into a scratch buffer, then down the columns back into the image, so the result
 * always ends up in the caller's buffer.
 */
#include "views/ShadowBlur.h"

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

constexpr int boxCount = 3;

// One box pass along a line of `count` values `stride` apart, with a running sum.
void boxPass(const std::uint8_t* in, std::uint8_t* out, int count, int stride, int boxWidth)
{
    const int reach = boxWidth / 2;
    int sum = 0;
    // Sums the first window except its right end, which the loop adds.
    for (int i = 0; i < std::min(reach, count); ++i)
        sum += in[i * stride];
    for (int i = 0; i < count; ++i) {
        if (i + reach < count) sum += in[(i + reach) * stride];
        // The value leaving must still be unblurred, so `in` and `out` cannot be the same buffer.
        // Places past either end add nothing while the divisor stays `boxWidth`, so coverage fades
        // at the borders.
        if (i - reach - 1 >= 0) sum -= in[(i - reach - 1) * stride];
        out[i * stride] = static_cast<std::uint8_t>((sum + boxWidth / 2) / boxWidth);
    }
}

} // namespace

std::array<int, 3> ShadowBlur::boxWidths(double deviation)
{
    // The widths wl and wl + 2 (both odd) mixed so that the variances, (w² − 1) / 12 each, add up
    // to the Gaussian's.
    const double variance = deviation * deviation;
    // Deviation 2 gives variance 4 and a root of 4.12, so `lower` drops from 4 to 3; `lowerCount`
    // is 1.5, rounded to 2, and the widths are 3, 3, 5.
    int lower = static_cast<int>(std::floor(std::sqrt(12 * variance / boxCount + 1)));
    if (lower % 2 == 0) --lower;
    const double lowerCount =
        (12 * variance - boxCount * lower * lower - 4.0 * boxCount * lower - 3.0 * boxCount) / (-4.0 * lower - 4);
    const int lowerBoxes = std::clamp(static_cast<int>(std::lround(lowerCount)), 0, boxCount);
    std::array<int, 3> widths{};
    for (int i = 0; i < boxCount; ++i)
        widths[static_cast<std::size_t>(i)] = i < lowerBoxes ? lower : lower + 2;
    return widths;
}

void ShadowBlur::blur(std::vector<std::uint8_t>& coverage, int width, int height, double deviation)
{
    if (deviation <= 0 || width <= 0 || height <= 0) return;
    std::vector<std::uint8_t> scratch(coverage.size());
    for (int box : boxWidths(deviation)) {
        if (box <= 1) continue;
        for (int y = 0; y < height; ++y)
            boxPass(&coverage[static_cast<std::size_t>(y) * width], &scratch[static_cast<std::size_t>(y) * width],
                    width, 1, box);
        for (int x = 0; x < width; ++x)
            boxPass(&scratch[static_cast<std::size_t>(x)], &coverage[static_cast<std::size_t>(x)], height, width, box);
    }
}

} // namespace brimvale
