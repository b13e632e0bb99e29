/*
 * Checks a blur made of three box passes that stands in for a Gaussian, first through its box
 * widths and then on small images of one byte per pixel, stored row by row. The images are a block
 * in the middle and a half-filled strip, whose symmetry tells what to expect without fixing exact
 * pixel values.
 */
#include "views/ShadowBlur.h"

#include <gtest/gtest.h>

#include <numeric>

namespace brimvale {
namespace {

TEST(ShadowBlur, TheThreeBoxesHaveTheGaussiansVariance)
{
    for (double deviation : {0.5, 1.0, 3.0, 6.5, 13.0, 19.5}) {
        SCOPED_TRACE(deviation);
        double variance = 0;
        for (int width : ShadowBlur::boxWidths(deviation)) {
            EXPECT_EQ(width % 2, 1) << "a box must be centred";
            // A box of odd width w has the variance (w² − 1) / 12, and variances add up over
            // successive passes. For a deviation of 3, widths 5, 5 and 7 would give 2 + 2 + 4 = 8,
            // within the 1.4 allowed around 9.
            variance += (width * width - 1) / 12.0;
        }
        // Odd widths come in steps of two, so the match is close, not exact.
        EXPECT_NEAR(variance, deviation * deviation, 0.1 * deviation * deviation + 0.5);
    }
    // The deviation is half the radius, and the extent is three deviations.
    EXPECT_EQ(ShadowBlur::standardDeviation(13), 6.5);
    EXPECT_EQ(ShadowBlur::extent(13), 19.5);
}

TEST(ShadowBlur, SpreadsAPointEvenlyAndKeepsItsWeight)
{
    constexpr int side = 61;
    std::vector<std::uint8_t> image(side * side, 0);
    // A 3 × 3 block, so that rounding in each pass does not wipe it out.
    for (int y = 29; y <= 31; ++y)
        for (int x = 29; x <= 31; ++x)
            image[y * side + x] = 255;
    // Summed as an int: 9 × 255 = 2295 would not fit in a byte.
    const int before = std::accumulate(image.begin(), image.end(), 0);

    ShadowBlur::blur(image, side, side, 2.5);

    const auto at = [&](int x, int y) { return image[y * side + x]; };
    EXPECT_LT(at(30, 30), 255);
    EXPECT_GT(at(30, 30), at(33, 30));
    EXPECT_GT(at(33, 30), at(36, 30));
    EXPECT_EQ(at(36, 30), at(24, 30)) << "left and right alike";
    EXPECT_EQ(at(30, 36), at(36, 30)) << "rows and columns alike";
    EXPECT_EQ(at(0, 0), 0) << "nothing reaches far away";
    EXPECT_NEAR(std::accumulate(image.begin(), image.end(), 0), before, before * 0.05);
}

TEST(ShadowBlur, FadesAnEdgeHalfWayAcrossItAndNothingWithoutARadius)
{
    constexpr int width = 80, height = 4;
    std::vector<std::uint8_t> image(width * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 40; ++x)
            image[y * width + x] = 255;
    std::vector<std::uint8_t> unblurred = image;
    ShadowBlur::blur(unblurred, width, height, 0);
    EXPECT_EQ(unblurred, image) << "no radius, no blur";

    // Only the fading across the edge is looked at, along one row.
    ShadowBlur::blur(image, width, height, 4);
    const auto row = [&](int x) { return image[width + x]; };
    EXPECT_GT(row(10), row(39));
    EXPECT_GT(row(40), row(50));
    EXPECT_EQ(row(79), 0);
    // Columns 39 and 40 mirror each other across the edge, so what one loses the other gains.
    EXPECT_NEAR(row(39) + row(40), row(10), 8) << "the edge lies half-way";
}

} // namespace
} // namespace brimvale
