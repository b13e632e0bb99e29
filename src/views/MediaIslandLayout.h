#pragma once

#include "views/ViewStyle.h"

#include <string_view>

namespace brimvale {

// The drawing rules of the media tab: cover on the left; title, artist, scrubber and transport
// buttons on the right. Its texts and buttons take the system's primary label colour.
struct MediaIslandLayout {
    static constexpr Size artworkSize{97, 97};
    static constexpr double artworkCornerRadius = 16;
    // Between the cover and the column beside it.
    static constexpr double rowSpacing = 12;
    // Between the text block, the scrubber and the button row.
    static constexpr double columnSpacing = 6;
    // Between the title and the artist.
    static constexpr double titleSpacing = 2;
    // Between the titles and the spacer that ends the text block, and that spacer's minimum length.
    static constexpr double textBlockSpacing = 8;
    static constexpr double textBlockMinTrailingSpace = 6;
    static constexpr double buttonSpacing = 20;

    // Title and artist are cut to one line each; the artist is drawn in the secondary style.
    static constexpr FontStyle titleFont{13, FontWeight::bold};
    static constexpr FontStyle artistFont{11, FontWeight::semibold};

    // Transport buttons: a plain symbol, no bezel, in a square frame. Play/pause uses the large
    // control size.
    static constexpr FontStyle buttonFont{14, FontWeight::bold};
    static constexpr Size buttonSize{28, 28};
    static constexpr std::string_view backwardIconName = "backward.fill";
    static constexpr std::string_view forwardIconName = "forward.fill";

    static constexpr std::string_view playPauseIconName(bool isPlaying)
    {
        return isPlaying ? "pause.fill" : "play.fill";
    }
};

} // namespace brimvale
