#include "views/AudioBars.h"

#include "views/IslandRootLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>

namespace brimvale {
namespace {

struct HeightCase {
    std::string name;
    int index;
    double t;
    double height;

    // Failures name the row rather than dumping its bytes.
    friend void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }
};

class AudioBarHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(AudioBarHeight, WhilePlaying)
{
    const HeightCase& c = GetParam();
    EXPECT_NEAR(AudioBars::barHeight(c.index, c.t, true), c.height, 1e-12);
}

// Worked out by hand from the two sines of each bar.
INSTANTIATE_TEST_SUITE_P(Table, AudioBarHeight,
                         ::testing::Values(
                             // Both sines of bar 0 start at 0: the middle of 3…13.
                             HeightCase{"FirstBarStartsHalfway", 0, 0, 8},
                             // a = sin(1.1), b = sin(2.2).
                             HeightCase{"SecondBarStartsFromItsPhase", 1, 0,
                                        8 + 3.5 * std::sin(1.1) + 1.5 * std::sin(2.2)},
                             // t · 2.7 = π/2: a = 1, b = sin(0.95 π) = sin(π/20).
                             HeightCase{"FirstBarAtThePeakOfItsMainWave", 0, std::numbers::pi / 5.4,
                                        11.5 + 1.5 * std::sin(std::numbers::pi / 20)},
                             // a = sin(3.1 + 1.8), b = sin(3.6 + 5.89).
                             HeightCase{"LastBarOneSecondIn", 4, 1, 8 + 3.5 * std::sin(4.9) + 1.5 * std::sin(9.49)}),
                         [](const auto& info) { return info.param.name; });

TEST(AudioBars, PlayingBarsStayBetweenThreeAndThirteenAndUseTheRange)
{
    // Around today's time stamps (about 7.6e8 s after 2001) as well as near the reference date.
    for (double start : {0.0, 7.6e8}) {
        double lowest = 100;
        double highest = -100;
        for (int step = 0; step < 20000; ++step) {
            const double t = start + step * 0.0137;
            for (int i = 0; i < AudioBars::barCount; ++i) {
                const double h = AudioBars::barHeight(i, t, true);
                lowest = std::min(lowest, h);
                highest = std::max(highest, h);
            }
        }
        EXPECT_GE(lowest, 3) << start;
        EXPECT_LE(highest, 13) << start;
        EXPECT_LT(lowest, 3.5) << start;
        EXPECT_GT(highest, 12.5) << start;
    }
}

TEST(AudioBars, PausedBarsLieFlatAndDimmed)
{
    for (int i = 0; i < AudioBars::barCount; ++i) {
        for (double t : {0.0, 1.3, 7.6e8})
            EXPECT_EQ(AudioBars::barHeight(i, t, false), 3) << i << " " << t;
    }
    const Color accent{0.2, 0.4, 0.6, 1};
    EXPECT_EQ(AudioBars::fill(accent, true), accent);
    EXPECT_EQ(AudioBars::fill(accent, false), (Color{0.2, 0.4, 0.6, 0.4}));
}

TEST(AudioBars, UnknownBarOrUnreadableTimeRests)
{
    EXPECT_EQ(AudioBars::barHeight(-1, 1, true), 3);
    EXPECT_EQ(AudioBars::barHeight(5, 1, true), 3);
    EXPECT_EQ(AudioBars::barHeight(0, std::numeric_limits<double>::quiet_NaN(), true), 3);
    EXPECT_EQ(AudioBars::barHeight(0, std::numeric_limits<double>::infinity(), true), 3);
}

TEST(AudioBars, FiveBarsFillTheCompactStripsBarFrame)
{
    EXPECT_EQ(AudioBars::contentWidth, CompactStripLayout::barsWidth);
}

} // namespace
} // namespace brimvale
