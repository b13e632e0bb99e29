#pragma once

#include "views/ViewStyle.h"

#include <cstddef>
#include <string>

namespace brimvale {

// The pieces the clipboard, shelf, notes and mirror tabs share.

// The header of a tab that lists things: its title on the left, the number of things on the right
// in the secondary style, and the list or the empty state below it.
struct TabHeaderStyle {
    static constexpr FontStyle titleFont{15, FontWeight::bold};
    static constexpr FontStyle countFont{11, FontWeight::bold};
    static constexpr Color countColor = secondaryLabelColor;
    // Between the header's items: the system's standard gap.
    static constexpr double itemSpacing = 8;
    // Between the header and what is below it.
    static constexpr double spacingBelow = 8;

    // The number of things, as the header shows it: a plain decimal integer.
    static std::string countText(std::size_t count) { return std::to_string(count); }
};

// A small capsule button: a symbol and a label on a faint white fill, no bezel. The label and the
// symbol take the label colour around them.
struct PillButtonStyle {
    static constexpr FontStyle font{10, FontWeight::semibold};
    // Between the symbol and the label.
    static constexpr double spacing = 4;
    static constexpr double horizontalPadding = 9;
    static constexpr double verticalPadding = 5;
    static constexpr double defaultBackgroundOpacity = 0.14;

    // The fill at `opacity`; the capsule is drawn with radius height / 2.
    static constexpr Color background(double opacity = defaultBackgroundOpacity)
    {
        return standardColors::white.withOpacity(opacity);
    }
};

// The placeholder of a tab with nothing to list: a symbol above a caption, both in the secondary
// colour, centred in all the room the tab has.
struct EmptyStateStyle {
    static constexpr FontStyle iconFont{24, FontWeight::semibold};
    static constexpr FontStyle titleFont{12, FontWeight::semibold};
    static constexpr double spacing = 8;
    static constexpr Color color = secondaryLabelColor;
};

} // namespace brimvale
