/*
 * Maps a tab's mode, the notch size or the selection state to a spacing, inset, icon name or
 * colour, keeping no state between calls.
 */
#include "views/ExpandedIslandLayout.h"

#include <algorithm>

namespace brimvale {

double expandedIslandSpacing(IslandMode mode)
{
    switch (mode) {
    case IslandMode::media: return 5;
    case IslandMode::calendar: return 7;
    default: return 12;
    }
}

double expandedContentTopInset(IslandMode mode, Size notchSize)
{
    // The difference stops at zero for a notch of 24 points or less: height 20 gives 0 on media
    // and 2 elsewhere, not -4 and -2.
    return std::max(notchSize.height - 24, 0.0) + (mode == IslandMode::media ? 0 : 2);
}

std::string_view tabIconName(IslandMode mode)
{
    switch (mode) {
    case IslandMode::media: return "music.note";
    case IslandMode::calendar: return "calendar";
    case IslandMode::mirror: return "person.crop.square";
    case IslandMode::shelf: return "tray.full";
    case IslandMode::notes: return "note.text";
    case IslandMode::clipboard: return "doc.on.clipboard";
    }
    // Only a value that no case names gets here.
    return "music.note";
}

Color IslandTabButtonStyle::iconColor(bool isSelected, Color accent)
{
    return isSelected ? accent : unselectedIconColor;
}

Color IslandTabButtonStyle::background(bool isSelected, Color accent)
{
    return isSelected ? accent.withOpacity(selectedBackgroundOpacity) : standardColors::clear;
}

} // namespace brimvale
