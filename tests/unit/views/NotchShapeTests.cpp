/*
 * Checks the two corner radii that a notch outline really gets in a given rectangle, and the path
 * built from them. A table of shapes and sizes runs through one parameterised test, while the
 * plain tests compare a whole path, a rectangle given backwards and the shape chosen for each
 * island state. The expected numbers are literals, so changing a named shape or the cap of 9 on
 * the top radius shows up here.
 */
#include "views/NotchShape.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace brimvale {
namespace {

struct RadiusCase {
    // Becomes part of the test's name, so it has to be unique in its table and made of letters and
    // digits.
    std::string name;
    NotchShape shape;
    Size size;
    double top;
    double bottom;

    // Failures name the row rather than dumping its bytes.
    friend void PrintTo(const RadiusCase& c, std::ostream* os) { *os << c.name; }
};

class NotchShapeRadii : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(NotchShapeRadii, EffectiveRadii)
{
    const RadiusCase& c = GetParam();
    EXPECT_DOUBLE_EQ(c.shape.effectiveTopRadius(c.size), c.top);
    EXPECT_DOUBLE_EQ(c.shape.effectiveBottomRadius(c.size), c.bottom);
}

// The top radius is settled first, and the bottom gets what remains: at 20 wide, 20 / 2 − 6 = 4;
// at 10 high, 10 − 9 = 1.
INSTANTIATE_TEST_SUITE_P(
    Table, NotchShapeRadii,
    ::testing::Values(
        RadiusCase{"ExpandedIslandCapsTheTopRadiusAtNine", expandedNotchShape, {450, 240}, 9, 24},
        RadiusCase{"CollapsedNotchKeepsBothRadii", collapsedNotchShape, {185, 32}, 6, 14},
        RadiusCase{"NarrowRectangleGivesTheBottomWhatTheShouldersLeave", collapsedNotchShape, {20, 32}, 6, 4},
        RadiusCase{"LowRectangleGivesTheBottomWhatIsLeftBelowTheShoulders", expandedNotchShape, {100, 10}, 9, 1},
        RadiusCase{"TinyRectangleLimitsTheTopToItsHeightAndLeavesNoBottom", expandedNotchShape, {10, 4}, 4, 0},
        RadiusCase{"HalfwayThroughOpeningTheTopIsAlreadyAtItsCap", NotchShape{12, 19}, {300, 100}, 9, 19},
        RadiusCase{"EmptyRectangleHasNoRadii", expandedNotchShape, {0, 0}, 0, 0},
        RadiusCase{"NegativeRadiiDrawSquareCorners", NotchShape{-5, -3}, {100, 100}, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(NotchShape, OutlineRunsShoulderSideBottomSideShoulder)
{
    using Kind = PathElement::Kind;
    // T = 9, B = 24 in a rectangle from (10, 5) to (460, 245).
    const auto path = expandedNotchShape.path(Rect(10, 5, 450, 240));
    // Each element holds its end point, then its control point: the bottom left curve starts at
    // 245 − 24 = 221 and ends at 19 + 24 = 43.
    const std::vector<PathElement> expected{
        {Kind::moveTo, {10, 5}, {}},    {Kind::quadTo, {19, 14}, {19, 5}},
        {Kind::lineTo, {19, 221}, {}},  {Kind::quadTo, {43, 245}, {19, 245}},
        {Kind::lineTo, {427, 245}, {}}, {Kind::quadTo, {451, 221}, {451, 245}},
        {Kind::lineTo, {451, 14}, {}},  {Kind::quadTo, {460, 5}, {451, 5}},
        {Kind::close, {}, {}},
    };
    EXPECT_EQ(std::vector<PathElement>(path.begin(), path.end()), expected);
}

TEST(NotchShape, RectangleOfNegativeSizeIsReadStandardised)
{
    // Going back 185 from 195 and 32 from 32 gives the corner (10, 0).
    EXPECT_EQ(collapsedNotchShape.path(Rect(195, 32, -185, -32)), collapsedNotchShape.path(Rect(10, 0, 185, 32)));
}

TEST(NotchShape, OutlineFollowsTheIslandState)
{
    // The shape keeps its nominal 18; the cap applies only once a size is known.
    EXPECT_EQ(islandOutline(true), (NotchShape{18, 24}));
    EXPECT_EQ(islandOutline(false), (NotchShape{6, 14}));
}

} // namespace
} // namespace brimvale
