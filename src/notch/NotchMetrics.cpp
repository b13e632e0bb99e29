/*
 * Works out the notch's size in whole points from a screen's reported geometry, holding odd
 * readings to fixed bounds, and derives the pointer area around it from that size. Coordinates run
 * upwards, so a top edge is a maxY.
 */
#include "notch/NotchMetrics.h"

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

constexpr double fallbackWidth = 210;
constexpr double fallbackHeightWithoutScreen = 34;
constexpr double fallbackHeight = 30;
constexpr double minWidth = 170;
constexpr double maxWidth = 260;
constexpr double minInsetHeight = 28;
constexpr double maxInsetHeight = 42;
constexpr double minMenuBarHeight = 30;
constexpr double maxMenuBarHeight = 36;
// A measured notch narrower than this is taken for a misreport.
constexpr double minPlausibleWidth = 120;
// The auxiliary areas stop a little short of the camera housing on either side.
constexpr double housingAllowance = 4;

// A positive inset wins and is held between 28 and 42. Otherwise a menu bar of 24 gives 30 and one
// of 33.4 gives 33. A not-a-number inset fails the first test and falls through to the menu bar.
double notchHeight(const ScreenDescription& screen)
{
    const double inset = screen.safeAreaTopInset;
    if (inset > 0) {
        if (inset > maxInsetHeight) return maxInsetHeight;
        if (inset >= minInsetHeight) return std::round(inset);
        return minInsetHeight;
    }
    // No camera housing: the menu bar sets the height.
    const double menuBar = screen.frame.maxY() - screen.visibleFrame.maxY();
    if (menuBar >= 0) {
        if (menuBar > maxMenuBarHeight) return maxMenuBarHeight;
        if (menuBar < minMenuBarHeight) return minMenuBarHeight;
        return std::round(menuBar);
    }
    return fallbackHeight; // negative or not a number
}

} // namespace

Size NotchMetrics::closedNotchSize(const ScreenDescription* screen)
{
    if (!screen) return {fallbackWidth, fallbackHeightWithoutScreen};

    double estimate = fallbackWidth;
    if (screen->auxiliaryTopLeftArea && screen->auxiliaryTopRightArea) {
        const double measured = screen->frame.width() - screen->auxiliaryTopLeftArea->width() -
                                screen->auxiliaryTopRightArea->width() + housingAllowance;
        // A frame 1500 wide with side areas of 650 each measures 204. A reading of 120 or less is
        // dropped for 210, while 130 is kept and raised to 170 below.
        if (std::isfinite(measured) && measured > minPlausibleWidth) estimate = measured;
    }

    const double width = estimate > maxWidth ? maxWidth : std::round(std::max(estimate, minWidth));
    return {width, notchHeight(*screen)};
}

Rect NotchMetrics::triggerRect(const ScreenDescription& screen, double padding)
{
    const Size notch = closedNotchSize(&screen);
    const double width = notch.width + 2 * padding;
    // Padding counts once here because the area stays flush with the top edge: a 210 by 30 notch
    // padded by 10 gives 230 by 40.
    const double height = notch.height + padding;
    return Rect(screen.frame.midX() - width / 2, screen.frame.maxY() - height, width, height);
}

} // namespace brimvale
