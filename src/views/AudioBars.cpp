/*
 * Computes each bar's height and colour from the arguments alone.
 */
#include "views/AudioBars.h"

#include <cmath>

namespace brimvale {

double AudioBars::barHeight(int index, double t, bool isPlaying)
{
    // Must come before the table lookups, which do no range check of their own.
    if (!isPlaying || index < 0 || index >= barCount || !std::isfinite(t)) return restingHeight;
    const double s = speeds[static_cast<std::size_t>(index)];
    const double p = phases[static_cast<std::size_t>(index)];
    const double a = std::sin(t * s + p);
    const double b = std::sin(2 * p + 1.9 * s * t);
    // 0.3 b + 0.7 a + 1 lies in 0…2, which maps onto restingHeight…maxHeight.
    return (0.3 * b + 0.7 * a + 1) * 0.5 * 10 + restingHeight;
}

Color AudioBars::fill(Color color, bool isPlaying)
{
    return isPlaying ? color : color.withOpacity(pausedOpacity);
}

} // namespace brimvale
