#include "views/IslandRootLayout.h"

#include <algorithm>

namespace brimvale {

EdgeInsets expandedContentInsets(IslandMode mode)
{
    const bool media = mode == IslandMode::media;
    const double side = media ? 16 : 24;
    return {.top = 2, .leading = side, .bottom = media ? 12.0 : 16.0, .trailing = side};
}

double DropIndicator::topInset(Size notchSize)
{
    return std::max(notchSize.height - 7, 6.0);
}

CompactStripLayout compactStripLayout(Size notchSize, bool showEqualizer)
{
    CompactStripLayout layout;
    // The cover stays legible on a very low notch, and leaves 4 points above and below otherwise.
    layout.artworkSide = std::max(notchSize.height - 8, 20.0);
    layout.cameraGap = notchSize.width;
    // A frame of negative height does not exist; a notch under 8 points gets flat bars instead.
    if (showEqualizer)
        layout.barsFrame = Size{CompactStripLayout::barsWidth, std::clamp(notchSize.height - 8, 0.0, 14.0)};
    return layout;
}

std::string nowPlayingAccessibleName(std::string_view title, std::string_view artist)
{
    std::string name = "Now playing";
    const char* separator = ": ";
    for (const std::string_view part : {title, artist}) {
        if (part.empty()) continue;
        name += separator;
        name += part;
        separator = ", ";
    }
    return name;
}

} // namespace brimvale
