#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace brimvale {

// The island's four named animations. The view model records which one each change belongs to,
// and the views animate the change with it.
enum class IslandAnimation { islandResize, islandContent, islandSnappy, islandQuick };

inline constexpr std::array<IslandAnimation, 4> allIslandAnimations{
    IslandAnimation::islandResize, IslandAnimation::islandContent, IslandAnimation::islandSnappy,
    IslandAnimation::islandQuick};

std::string_view name(IslandAnimation animation);
// The animation of that name; nothing for any other text.
std::optional<IslandAnimation> islandAnimationNamed(std::string_view name);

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

// A value moving on a preset's spring from where it is, at the speed it has, to its target. A
// motion sent elsewhere on its way goes on from the place and the speed it has then, so that the
// island turns back smoothly rather than stopping and starting again.
struct SpringMotion {
    AnimationPreset spring;
    double from = 0;
    double to = 0;
    // In units of the value per second.
    double initialVelocity = 0;

    // Where the value is, and how fast it moves, `seconds` after the start; at the target and
    // still for a spring that is no use (it jumps). Past settlingTime() both are within its
    // tolerance: an engine then puts the value on the target and stops.
    double valueAt(double seconds) const;
    double velocityAt(double seconds) const;
    // When the value comes within `tolerance` × the distance it starts from (or one unit's
    // `tolerance`, starting at the target) and stays there. From rest this is the preset's own.
    double settlingTime(double tolerance = 0.001) const;
    // The motion to `target` that takes over `seconds` after this one's start.
    SpringMotion redirected(double seconds, double target) const;
};

// islandResize 0.46 / 0.86, islandContent 0.36 / 0.94, islandSnappy 0.28 / 0.81, islandQuick 0.30 / 1.0;
// all blend over 0 seconds.
AnimationPreset preset(IslandAnimation animation);

} // namespace brimvale
