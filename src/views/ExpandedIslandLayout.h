#pragma once

#include "island/AnimationPreset.h"
#include "model/ModelTypes.h"
#include "views/ViewStyle.h"

#include <string_view>

namespace brimvale {

// The drawing rules of the open island: the spacing between the tab bar and the tab, where the tab
// starts below the notch, and the look of the tab buttons. The tooltip of a tab button is
// label(mode) ("Media", "Calendar", …).

// The gap between the tab bar and the tab's content: tight on the media tab, whose cover row is
// tall, a little more on the calendar's grid, more on the others.
double expandedIslandSpacing(IslandMode mode);

// How far the tab's content is pushed down to clear a notch taller than the tab bar's row, plus a
// little breathing room on every tab but media: 8 on the media tab and 10 elsewhere on a 32-point notch.
double expandedContentTopInset(IslandMode mode, Size notchSize);

// The SF Symbols name of each tab's icon.
std::string_view tabIconName(IslandMode mode);

// One button of the tab bar: an icon in a pill, with a hit area larger than the pill.
struct IslandTabButtonStyle {
    static constexpr FontStyle iconFont{12, FontWeight::semibold};
    // The pill around the icon.
    static constexpr Size pillSize{28, 24};
    static constexpr double horizontalInset = 4;
    static constexpr double verticalInset = 6;
    // The pill with both insets: the area that takes clicks.
    static constexpr Size hitSize{pillSize.width + 2 * horizontalInset, pillSize.height + 2 * verticalInset};
    static constexpr double selectedBackgroundOpacity = 0.22;
    static constexpr Color unselectedIconColor = standardColors::white;
    // Selecting a tab animates with this preset; it does not go through IslandViewModel::setMode.
    static constexpr IslandAnimation selectionAnimation = IslandAnimation::islandSnappy;

    static Color iconColor(bool isSelected, Color accent);
    static Color background(bool isSelected, Color accent);
};

} // namespace brimvale
