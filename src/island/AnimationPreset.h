#pragma once

#include <array>
#include <string_view>

namespace brimvale {

// The island's four named animations. The view model records which one each change belongs to,
// and the views animate the change with it.
enum class IslandAnimation { islandResize, islandContent, islandSnappy, islandQuick };

inline constexpr std::array<IslandAnimation, 4> allIslandAnimations{
    IslandAnimation::islandResize, IslandAnimation::islandContent, IslandAnimation::islandSnappy,
    IslandAnimation::islandQuick};

std::string_view name(IslandAnimation animation);

// A spring animation of a unit mass at rest, described the way designers tune it: the response
// (the period, in seconds, the undamped spring would swing with) and the damping fraction
// (1 is critically damped: the fastest approach without overshoot; below 1 it overshoots).
struct AnimationPreset {
    double response = 0.5;
    double dampingFraction = 1;
    double blendDuration = 0;

    // The spring constants of the same spring, for animation engines that take those.
    double stiffness() const;
    double damping() const;

    // How far the animated value has got from its start (0) to its target (1) after `seconds`.
    // It starts at 0 with zero speed, may overshoot 1 when underdamped, and settles at 1.
    // Before the start it is 0; a response that is not positive and finite jumps straight to 1.
    double progress(double seconds) const;

    // The time after which the value stays within `tolerance` of its target, from the decay of the
    // swing; engines that need a fixed duration run the curve this long.
    double settlingTime(double tolerance = 0.001) const;

    friend bool operator==(const AnimationPreset&, const AnimationPreset&) = default;
};

// islandResize 0.46 / 0.86, islandContent 0.36 / 0.94, islandSnappy 0.28 / 0.81, islandQuick 0.30 / 1.0;
// all blend over 0 seconds.
AnimationPreset preset(IslandAnimation animation);

} // namespace brimvale
