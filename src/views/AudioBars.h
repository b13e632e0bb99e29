#pragma once

#include "model/Color.h"
#include "views/ViewStyle.h"

#include <array>

namespace brimvale {

// The five-bar level animation: a pure function of the time, so the view redraws every frame and
// keeps no state. The bars move while a track plays and lie flat and dimmed while it does not.
struct AudioBars {
    static constexpr int barCount = 5;
    // Each bar mixes two sines of its own speed and phase, so no two bars move in step.
    static constexpr std::array<double, barCount> speeds{2.7, 3.6, 2.1, 4.2, 3.1};
    static constexpr std::array<double, barCount> phases{0.0, 1.1, 2.3, 0.6, 1.8};
    static constexpr double barWidth = 2;
    static constexpr double spacing = 2;
    // The width the bars take: 18 points, the frame the compact strip gives them.
    static constexpr double contentWidth = barCount * barWidth + (barCount - 1) * spacing;
    static constexpr double restingHeight = 3;
    static constexpr double maxHeight = 13;
    static constexpr Color defaultColor = standardColors::white;
    static constexpr double pausedOpacity = 0.4;
    // Starting and stopping playback eases the heights over this time.
    static constexpr EaseOut playStateChange{0.08};

    // The height of bar `index` at `t` seconds since 2001-01-01 00:00:00 UTC: 3 to 13 points while
    // playing, 3 otherwise (also for an index outside 0…4 or a time that is not finite).
    static double barHeight(int index, double t, bool isPlaying);
    // The bars' fill: the colour itself while playing, dimmed to 40 % otherwise.
    static Color fill(Color color, bool isPlaying);
};

} // namespace brimvale
