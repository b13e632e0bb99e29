/*
 * Checks the island's spring presets against the physics they stand for. The constants are
 * compared with a table, then each curve is tested by finite differences as a solution of the
 * damped spring equation, along with its settling time and its behaviour when redirected in
 * flight. An extra overdamped spring joins the presets, so underdamped, critical and overdamped
 * motion are all covered. Progress runs from 0 at rest to the target 1, and a motion maps that
 * onto real start and end values.
 */
#include "island/AnimationPreset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace brimvale {
namespace {

TEST(AnimationPreset, FourNamedSpringsWithoutBlending)
{
    struct Row {
        IslandAnimation animation;
        const char* name;
        double response;
        double dampingFraction;
    };
    const Row rows[] = {{IslandAnimation::islandResize, "islandResize", 0.46, 0.86},
                        {IslandAnimation::islandContent, "islandContent", 0.36, 0.94},
                        {IslandAnimation::islandSnappy, "islandSnappy", 0.28, 0.81},
                        {IslandAnimation::islandQuick, "islandQuick", 0.30, 1.0}};
    // Fails as soon as an animation is added to the list without a row here.
    ASSERT_EQ(std::size(rows), allIslandAnimations.size());
    for (const auto& row : rows) {
        EXPECT_EQ(name(row.animation), row.name);
        EXPECT_EQ(preset(row.animation), (AnimationPreset{row.response, row.dampingFraction, 0})) << row.name;
    }
}

// The springs' own constants next to the designers' terms: a unit mass swinging with the
// response as its undamped period.
TEST(AnimationPreset, SpringConstantsMatchResponseAndDamping)
{
    // omega is 2 pi / 0.5 = 12.57 per second, so the stiffness is about 157.9 and the damping 2 *
    // 0.8 * 12.57 = 20.1.
    const AnimationPreset spring{0.5, 0.8};
    const double omega = 2 * std::numbers::pi / 0.5;
    EXPECT_NEAR(spring.stiffness(), omega * omega, 1e-9);
    EXPECT_NEAR(spring.damping(), 2 * 0.8 * omega, 1e-9);
}

class SpringCurve : public ::testing::TestWithParam<AnimationPreset> {};

// The curve must be the motion of the damped spring: x'' + c x' + k (x - 1) = 0, starting at rest
// at 0. Checked with finite differences, independently of how the closed form is written.
TEST_P(SpringCurve, SolvesTheSpringEquationFromRest)
{
    const AnimationPreset spring = GetParam();
    const double h = 1e-4;
    EXPECT_EQ(spring.progress(0), 0);
    // At rest at 0, pulled towards 1 with the full spring force: x(h) = k h^2 / 2 to first order.
    EXPECT_NEAR(spring.progress(h) / (h * h), spring.stiffness() / 2, spring.stiffness() * 0.01);
    // Starting at 0.01 keeps t - h above zero. Before the start progress is held at 0, and a
    // difference taken across that kink would not match the equation.
    for (double t = 0.01; t < 1.5; t += 0.037) {
        const double x = spring.progress(t);
        const double speed = (spring.progress(t + h) - spring.progress(t - h)) / (2 * h);
        const double acceleration = (spring.progress(t + h) - 2 * x + spring.progress(t - h)) / (h * h);
        const double residual = acceleration + spring.damping() * speed + spring.stiffness() * (x - 1);
        // Dividing by the stiffness turns the residual into a displacement error, so one tolerance
        // fits soft and stiff springs.
        EXPECT_NEAR(residual / spring.stiffness(), 0, 1e-4) << "t = " << t;
    }
}

TEST_P(SpringCurve, StaysWithinToleranceAfterItsSettlingTime)
{
    const AnimationPreset spring = GetParam();
    const double settle = spring.settlingTime(0.001);
    ASSERT_GT(settle, 0);
    // Bounded from above as well, since a settling time that is far too long would pass the loop
    // below.
    ASSERT_LT(settle, 5 * spring.response);
    for (double t = settle; t < settle + 2; t += 0.001) {
        ASSERT_LE(std::abs(spring.progress(t) - 1), 0.001 + 1e-12) << "t = " << t;
    }
}

// A motion redirected on its way: the same spring equation from the place and speed it had, so
// that neither jumps, checked with finite differences; it settles on the new target.
TEST_P(SpringCurve, ARedirectedMotionGoesOnFromItsPlaceAndSpeed)
{
    const AnimationPreset spring = GetParam();
    // From 37 to 300, a distance of 263; without a fourth value the motion starts at rest.
    const SpringMotion opening{spring, 37, 300};
    EXPECT_NEAR(opening.valueAt(0.1), 37 + 263 * spring.progress(0.1), 1e-9) << "from rest it is the preset's curve";
    EXPECT_EQ(opening.settlingTime(), spring.settlingTime());

    // Its clock restarts, so its time 0 is the opening's 0.1 s.
    const SpringMotion closing = opening.redirected(0.1, 37);
    EXPECT_DOUBLE_EQ(closing.valueAt(0), opening.valueAt(0.1));
    EXPECT_NEAR(closing.initialVelocity, opening.velocityAt(0.1), 1e-9);
    EXPECT_GT(closing.initialVelocity, 0) << "still moving out as it turns back";
    const double h = 1e-4;
    for (double t = 0.01; t < 1.5; t += 0.037) {
        const double x = closing.valueAt(t);
        const double speed = (closing.valueAt(t + h) - closing.valueAt(t - h)) / (2 * h);
        EXPECT_NEAR(speed, closing.velocityAt(t), std::abs(closing.initialVelocity) * 1e-4 + 1e-6) << "t = " << t;
        const double acceleration = (closing.valueAt(t + h) - 2 * x + closing.valueAt(t - h)) / (h * h);
        const double residual = acceleration + spring.damping() * speed + spring.stiffness() * (x - 37);
        EXPECT_NEAR(residual / spring.stiffness(), 0, 1e-3) << "t = " << t;
    }
    const double settle = closing.settlingTime();
    ASSERT_GT(settle, 0);
    ASSERT_LT(settle, 10);
    // The tolerance is a thousandth of the way back from the turning place, not of the full 263.
    for (double t = settle; t < settle + 1; t += 0.001)
        ASSERT_LE(std::abs(closing.valueAt(t) - 37), 0.001 * std::abs(closing.from - 37) + 1e-9) << "t = " << t;

    // Start and target are equal, so a settling time worked out from the distance alone would be
    // zero although the speed of 100 still carries it away.
    const SpringMotion pushed{spring, 5, 5, 100}; // at its target, but moving
    EXPECT_GT(pushed.settlingTime(), 0);
    EXPECT_GT(pushed.valueAt(0.01), 5);
}

INSTANTIATE_TEST_SUITE_P(Presets, SpringCurve,
                         ::testing::Values(preset(IslandAnimation::islandResize),
                                           preset(IslandAnimation::islandContent),
                                           preset(IslandAnimation::islandSnappy), preset(IslandAnimation::islandQuick),
                                           AnimationPreset{0.4, 1.6}),
                         [](const auto& info) {
                             // Names go by position, so the values above have to follow the order
                             // of allIslandAnimations; the index past its end is the extra spring.
                             return info.index < allIslandAnimations.size()
                                        ? std::string(name(allIslandAnimations[info.index]))
                                        : std::string("overdamped");
                         });

TEST(SpringCurve, UnderdampedOvershootsByTheTextbookAmountAndCriticalNeverDoes)
{
    // An underdamped spring from rest peaks at half its damped period, exp(-zeta pi / sqrt(1 - zeta^2)) past 1.
    const AnimationPreset resize = preset(IslandAnimation::islandResize);
    // With a damping fraction of 0.86 and a response of 0.46 s, the peak comes at about 0.45 s and
    // lies about 0.5 % above 1.
    const double zeta = resize.dampingFraction;
    const double dampedOmega = 2 * std::numbers::pi / resize.response * std::sqrt(1 - zeta * zeta);
    const double peakTime = std::numbers::pi / dampedOmega;
    const double overshoot = std::exp(-zeta * std::numbers::pi / std::sqrt(1 - zeta * zeta));
    EXPECT_NEAR(resize.progress(peakTime), 1 + overshoot, 1e-9);
    EXPECT_LT(resize.progress(peakTime - 0.01), resize.progress(peakTime));
    EXPECT_LT(resize.progress(peakTime + 0.01), resize.progress(peakTime));

    // Critically damped, it has to climb without passing 1, so each sample is compared with the
    // one a millisecond before.
    const AnimationPreset quick = preset(IslandAnimation::islandQuick);
    double previous = 0;
    for (double t = 0.001; t < 2; t += 0.001) {
        const double x = quick.progress(t);
        ASSERT_GE(x, previous) << "t = " << t;
        ASSERT_LE(x, 1.0) << "t = " << t;
        previous = x;
    }
}

// A time before the start or NaN counts as the start, and infinity as the end. A response of zero
// or NaN yields no usable frequency, so progress is at the target straight away.
TEST(SpringCurve, OutOfRangeInputsGiveTheEnds)
{
    const AnimationPreset spring = preset(IslandAnimation::islandResize);
    EXPECT_EQ(spring.progress(-1), 0);
    EXPECT_EQ(spring.progress(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(spring.progress(std::numeric_limits<double>::infinity()), 1);
    EXPECT_EQ((AnimationPreset{0, 0.8}.progress(0.1)), 1) << "no response: jump to the target";
    EXPECT_EQ((AnimationPreset{std::numeric_limits<double>::quiet_NaN(), 0.8}.progress(0.1)), 1);
    EXPECT_EQ((AnimationPreset{0, 0.8}.settlingTime()), 0);
}

} // namespace
} // namespace brimvale
