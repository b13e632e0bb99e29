#pragma once

#include "island/AnimationPreset.h"
#include "model/ModelTypes.h"
#include "views/ViewStyle.h"

#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

// The drawing rules of the island's root view: the insets and background of the open island,
// the drop indicator over the closed one, the compact now-playing strip, and which named animation
// each change of form gets. The island's sizes themselves come from IslandViewModel.

// Which named animation the root view gives each change it sees.
struct IslandRootAnimations {
    static constexpr IslandAnimation islandSize = IslandAnimation::islandResize;
    static constexpr IslandAnimation isExpanded = IslandAnimation::islandResize;
    static constexpr IslandAnimation mode = IslandAnimation::islandContent;
    static constexpr IslandAnimation shouldShowCompactPlayer = IslandAnimation::islandQuick;
};

// The black panel behind the open island's tabs.
struct ExpandedIslandBackground {
    static constexpr Color fill = standardColors::black;
    // A black strip along the top edge covers the rim there, so the island seems to come out of
    // the screen's edge rather than sit below a line.
    static constexpr double topCoverHeight = 1;
    static constexpr double topCoverSideInset = 18;
    static constexpr Color rimColor = standardColors::white.withOpacity(0.08);
    static constexpr double rimLineWidth = 0.8;
    static constexpr double rimMiterLimit = 10;
    static constexpr Shadow shadow{standardColors::black.withOpacity(0.62), 13, {0, 8}};
};

// The open island's tabs grow in from slightly smaller, anchored at the top centre, while fading in.
inline constexpr double expandedContentEntryScale = 0.96;

// The insets of the tab content inside the open island: the media tab's wide cover row gets more
// room at the sides.
EdgeInsets expandedContentInsets(IslandMode mode);

// The line shown on the closed island while files are dragged over it, so the user sees where to
// drop them.
struct DropIndicator {
    static constexpr Size size{72, 4};
    static constexpr Color fill = standardColors::teal.withOpacity(0.28);

    // Just inside the notch's lower edge: on a 32-point notch the capsule lies 25 to 29 below the top.
    static double topInset(Size notchSize);
};

// The closed island widened into the now-playing strip: cover on the left of the notch, level bars
// on its right, and the camera housing in between kept empty.
struct CompactStripLayout {
    static constexpr Color background = standardColors::black;
    static constexpr double artworkCornerRadius = 7;
    static constexpr double leadingInset = 11;
    static constexpr double trailingInset = 16;
    static constexpr double barsWidth = 18;
    // Without bars a clear item this wide keeps the trailing inset in place.
    static constexpr double placeholderWidth = 1;

    // The cover's side, S × S.
    double artworkSide = 0;
    // The spacer's minimum length: the notch's width.
    double cameraGap = 0;
    // The bars' frame; absent when the equalizer is switched off.
    std::optional<Size> barsFrame;

    // The width of the trailing item: the bars, or the clear placeholder.
    double trailingItemWidth() const { return barsFrame ? barsFrame->width : placeholderWidth; }

    friend bool operator==(const CompactStripLayout&, const CompactStripLayout&) = default;
};

CompactStripLayout compactStripLayout(Size notchSize, bool showEqualizer);

// What a screen reader says of the strip: "Now playing: <title>, <artist>", leaving out what the
// track does not have.
std::string nowPlayingAccessibleName(std::string_view title, std::string_view artist);

} // namespace brimvale
