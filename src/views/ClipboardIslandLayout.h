#pragma once

#include "island/AnimationPreset.h"
#include "views/FeatureViews.h"
#include "views/ViewStyle.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace brimvale {

// The drawing rules of the clipboard tab: a header with the title, the number of entries and a
// Clear pill (in the shared header style), above either the list of entries or the empty state.
struct ClipboardIslandLayout {
    static constexpr std::string_view title = "Clipboard";

    static constexpr std::string_view clearIconName = "trash";
    static constexpr std::string_view clearLabel = "Clear";
    static constexpr std::string_view clearToolTip = "Clear clipboard history";
    static constexpr double clearBackgroundOpacity = PillButtonStyle::defaultBackgroundOpacity;
    // The rows, the count and the Clear pill change together in this animation.
    static constexpr IslandAnimation clearAnimation = IslandAnimation::islandSnappy;

    static constexpr std::string_view emptyIconName = "doc.on.clipboard";
    static constexpr std::string_view emptyTitle = "Copy text to build history";

    // Between rows, and to the right of them so that they stay clear of the scroll indicator.
    static constexpr double listSpacing = 6;
    static constexpr double listTrailingPadding = 14;
    // The scroll indicator: a thin capsule along the list's right edge, shown whenever the rows
    // are taller than the list.
    static constexpr double scrollIndicatorWidth = 5;
    static constexpr double scrollIndicatorInset = 2;
    static constexpr Color scrollIndicatorColor = standardColors::white.withOpacity(0.35);

    // Clearing an empty history would do nothing, so the pill is only there with something to clear.
    static constexpr bool showsClearButton(std::size_t count) { return count > 0; }
};

// One entry of the clipboard list: its text on one line, a flexible gap, and a Copy pill, on a
// faint rounded background.
struct ClipboardRowStyle {
    static constexpr FontStyle textFont{11, FontWeight::medium};
    static constexpr Color textColor = primaryLabelColor;
    static constexpr double spacing = 8;
    static constexpr double spacerMinLength = 4;
    static constexpr double padding = 8;
    static constexpr Color background = standardColors::white.withOpacity(0.08);
    static constexpr double cornerRadius = 8;

    // What the row's pill shows: Copy, or Copied for a moment after a press.
    struct CopyPill {
        std::string_view iconName;
        std::string_view label;
        double backgroundOpacity;
        friend bool operator==(const CopyPill&, const CopyPill&) = default;
    };
    static constexpr CopyPill copyPill(bool didCopy)
    {
        return didCopy ? CopyPill{"checkmark", "Copied", 0.22}
                       : CopyPill{"doc.on.doc", "Copy", PillButtonStyle::defaultBackgroundOpacity};
    }

    // A row never shows more than this many characters of its line: far more than its width holds
    // even of the narrowest glyphs, and few enough that an entry of megabytes costs nothing to lay out.
    static constexpr std::size_t displayedScalars = 256;
    // The row's one line: the entry's first line, at most `displayedScalars` of it, ending in an
    // ellipsis when any of the text is left out (further lines, or the rest of a long line). The
    // view cuts it further to the row's width. Reads no more of `text` than it shows.
    static std::string displayText(std::string_view text);

    // The widest the text may be in a row `rowWidth` wide whose pill is `pillWidth` wide: the row
    // less its padding, the pill, the spacer's minimum and the gaps on both sides of the spacer.
    // Never negative.
    static double maxTextWidth(double rowWidth, double pillWidth);
};

} // namespace brimvale
