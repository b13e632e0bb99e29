/*
 * Computes spring curves in closed form, so the value at a given time needs no stepping through
 * earlier ones. A preset describes the curve from 0 to 1 from rest; a motion applies the same
 * spring to its own start, target and speed by working on the distance left to the target. Both
 * turn the response into an angular frequency, then choose a formula by whether the damping
 * fraction is below, at or above 1. Springs the formulas cannot handle are turned away first.
 */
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

std::optional<IslandAnimation> islandAnimationNamed(std::string_view text)
{
    // Searching through name() keeps the two directions in step; the match is exact, including
    // case.
    for (IslandAnimation animation : allIslandAnimations)
        if (name(animation) == text) return animation;
    return std::nullopt;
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

// A zero or infinite response would break the frequency division. A damping fraction of 0 is
// accepted: such a spring swings for ever.
bool isUsable(const AnimationPreset& spring)
{
    return std::isfinite(spring.response) && spring.response > 0 && std::isfinite(spring.dampingFraction) &&
           spring.dampingFraction >= 0;
}

// In radians per second: a response of 0.46 s gives 2π / 0.46, about 13.66.
double naturalFrequency(const AnimationPreset& spring)
{
    return 2 * std::numbers::pi / spring.response;
}

} // namespace

// For a unit mass the stiffness is the frequency squared: islandResize gives about 186.6, and its
// damping is 2 × 0.86 × 13.66, about 23.5.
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
    // Written as a negation so that a time that is not a number also counts as before the start.
    if (!(seconds > 0)) return 0;
    // The formulas below would multiply zero by an infinity or by the cosine of one, which is not
    // a number.
    if (std::isinf(seconds)) return 1;
    const double omega = naturalFrequency(*this);
    const double zeta = dampingFraction;
    const double t = seconds;
    if (zeta < 1) {
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        return 1 - std::exp(-zeta * omega * t) * (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t));
    }
    // Exactly 1 needs its own formula: omegaD and fast - slow are both zero here, and the other
    // two branches divide by them.
    if (zeta == 1) return 1 - std::exp(-omega * t) * (1 + omega * t);
    // Overdamped: two real decay rates, slow and fast.
    const double root = std::sqrt(zeta * zeta - 1);
    const double slow = omega * (zeta - root);
    const double fast = omega * (zeta + root);
    return 1 - (fast * std::exp(-slow * t) - slow * std::exp(-fast * t)) / (fast - slow);
}

namespace {

// The distance from the target after `t` of a spring that starts `x0` away at speed `v0`, and its
// speed; also an upper bound of the distance, falling from the time it is first reached on.
struct Swing {
    double distance;
    double speed;
    double bound;
};

// `x0` is signed, start minus target, and so is the returned distance; a change of sign means the
// value has crossed the target. Callers check the spring with isUsable() first.
Swing swing(const AnimationPreset& spring, double x0, double v0, double t)
{
    const double omega = naturalFrequency(spring);
    const double zeta = spring.dampingFraction;
    if (zeta < 1) {
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        // `b` is chosen so that the speed at t = 0 comes out as `v0`. The cosine and sine parts
        // together never exceed hypot(x0, b), which gives the bound.
        const double b = (v0 + zeta * omega * x0) / omegaD;
        const double decay = std::exp(-zeta * omega * t);
        const double c = std::cos(omegaD * t);
        const double s = std::sin(omegaD * t);
        return {decay * (x0 * c + b * s), decay * (v0 * c - (zeta * omega * v0 + omega * omega * x0) / omegaD * s),
                decay * std::hypot(x0, b)};
    }
    if (zeta == 1) {
        const double b = v0 + omega * x0;
        const double decay = std::exp(-omega * t);
        return {decay * (x0 + b * t), decay * (v0 - omega * b * t), decay * (std::abs(x0) + std::abs(b) * t)};
    }
    const double root = std::sqrt(zeta * zeta - 1);
    const double slow = omega * (zeta - root);
    const double fast = omega * (zeta + root);
    // The weights of the two decays solve c1 + c2 = x0 and -slow c1 - fast c2 = v0, the place and
    // the speed at t = 0.
    const double c1 = (v0 + fast * x0) / (fast - slow);
    const double c2 = x0 - c1;
    const double e1 = std::exp(-slow * t);
    const double e2 = std::exp(-fast * t);
    return {c1 * e1 + c2 * e2, -slow * c1 * e1 - fast * c2 * e2, std::abs(c1) * e1 + std::abs(c2) * e2};
}

// The longest a motion runs, whatever speed it was given.
constexpr double longestMotion = 10;

} // namespace

double SpringMotion::valueAt(double seconds) const
{
    if (!isUsable(spring) || std::isinf(seconds)) return to;
    if (!(seconds > 0)) return from;
    return to + swing(spring, from - to, initialVelocity, seconds).distance;
}

double SpringMotion::velocityAt(double seconds) const
{
    if (!isUsable(spring) || std::isinf(seconds)) return 0;
    return swing(spring, from - to, initialVelocity, std::max(seconds, 0.0)).speed;
}

double SpringMotion::settlingTime(double tolerance) const
{
    if (!isUsable(spring) || !(tolerance > 0) || tolerance >= 1) return 0;
    const double x0 = from - to;
    // From rest the curve is the preset's own, scaled by the distance, so a relative tolerance
    // gives the same time for every distance.
    if (initialVelocity == 0) return x0 == 0 ? 0 : spring.settlingTime(tolerance);
    // Starting 200 away with a tolerance of 0.001, the limit is 0.2.
    const double limit = tolerance * (x0 == 0 ? 1 : std::abs(x0));
    // The bound may rise before it falls for good: the millisecond after it is last above the limit.
    double settled = 0;
    // Scans the whole span rather than stopping at the first time under the limit, since the bound
    // may climb above it again. A motion still above it at the end reports about ten seconds.
    for (double t = 0; t < longestMotion; t += 0.001)
        if (swing(spring, x0, initialVelocity, t).bound > limit) settled = t + 0.001;
    return settled;
}

// Time in the new motion counts from zero at the moment of the turn, so `seconds` must not be
// added to later queries.
SpringMotion SpringMotion::redirected(double seconds, double target) const
{
    return {spring, valueAt(seconds), target, velocityAt(seconds)};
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
        // The time at which the envelope has shrunk to the tolerance: for islandResize at 0.001,
        // ln(1.96 / 0.001) / 11.75, about 0.65 s.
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
    // A damping fraction of 1.25 and a response of 0.5 give slow = 6.28 and fast = 25.13, so at
    // 0.001 the result is ln(1333) / 6.28, about 1.15 s.
    return std::max(0.0, std::log(fast / (fast - slow) / tolerance) / slow);
}

} // namespace brimvale
