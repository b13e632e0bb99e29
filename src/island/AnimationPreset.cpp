#include "island/AnimationPreset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace brimvale {

std::string_view name(IslandAnimation animation)
{
    switch (animation) {
    case IslandAnimation::islandResize: return "islandResize";
    case IslandAnimation::islandContent: return "islandContent";
    case IslandAnimation::islandSnappy: return "islandSnappy";
    case IslandAnimation::islandQuick: return "islandQuick";
    }
    return "islandResize";
}

AnimationPreset preset(IslandAnimation animation)
{
    switch (animation) {
    case IslandAnimation::islandResize: return {0.46, 0.86, 0};
    case IslandAnimation::islandContent: return {0.36, 0.94, 0};
    case IslandAnimation::islandSnappy: return {0.28, 0.81, 0};
    case IslandAnimation::islandQuick: return {0.30, 1.0, 0};
    }
    return {0.46, 0.86, 0};
}

namespace {

bool isUsable(const AnimationPreset& spring)
{
    return std::isfinite(spring.response) && spring.response > 0 && std::isfinite(spring.dampingFraction) &&
           spring.dampingFraction >= 0;
}

double naturalFrequency(const AnimationPreset& spring)
{
    return 2 * std::numbers::pi / spring.response;
}

} // namespace

double AnimationPreset::stiffness() const
{
    const double omega = naturalFrequency(*this);
    return omega * omega;
}

double AnimationPreset::damping() const
{
    return 2 * dampingFraction * naturalFrequency(*this);
}

double AnimationPreset::progress(double seconds) const
{
    if (!isUsable(*this)) return 1;
    if (!(seconds > 0)) return 0;
    if (std::isinf(seconds)) return 1;
    const double omega = naturalFrequency(*this);
    const double zeta = dampingFraction;
    const double t = seconds;
    if (zeta < 1) {
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        return 1 - std::exp(-zeta * omega * t) * (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t));
    }
    if (zeta == 1) return 1 - std::exp(-omega * t) * (1 + omega * t);
    // Overdamped: two real decay rates, slow and fast.
    const double root = std::sqrt(zeta * zeta - 1);
    const double slow = omega * (zeta - root);
    const double fast = omega * (zeta + root);
    return 1 - (fast * std::exp(-slow * t) - slow * std::exp(-fast * t)) / (fast - slow);
}

double AnimationPreset::settlingTime(double tolerance) const
{
    if (!isUsable(*this) || !(tolerance > 0) || tolerance >= 1) return 0;
    const double omega = naturalFrequency(*this);
    const double zeta = dampingFraction;
    if (zeta < 1) {
        // The swing stays inside an envelope of exp(-zeta omega t) / sqrt(1 - zeta^2).
        if (zeta == 0) return std::numeric_limits<double>::infinity();
        const double amplitude = 1 / std::sqrt(1 - zeta * zeta);
        return std::max(0.0, std::log(amplitude / tolerance) / (zeta * omega));
    }
    if (zeta == 1) {
        // Solve exp(-x)(1 + x) = tolerance for x = omega t by Newton's method from a safe start.
        double x = -std::log(tolerance) + 1;
        for (int i = 0; i < 50; ++i) {
            const double f = std::exp(-x) * (1 + x) - tolerance;
            const double slope = -x * std::exp(-x);
            const double step = f / slope;
            x -= step;
            if (std::abs(step) < 1e-12) break;
        }
        return x / omega;
    }
    // Overdamped: the slow term dominates and bounds the distance from above.
    const double root = std::sqrt(zeta * zeta - 1);
    const double slow = omega * (zeta - root);
    const double fast = omega * (zeta + root);
    return std::max(0.0, std::log(fast / (fast - slow) / tolerance) / slow);
}

} // namespace brimvale
