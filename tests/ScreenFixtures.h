#pragma once

#include "notch/ScreenDescription.h"

#include <cstdint>

namespace brimvale {

// A 1512 × 982 laptop display whose left edge is at `x`, with a camera housing that makes a
// 192 × 32 notch (menu-bar strips of 662 points either side, a 32-point top inset). At x = 0 the
// notch spans x 660..852 and y 950..982.
inline ScreenDescription notchedLaptop(std::uint64_t id = 1, double x = 0)
{
    ScreenDescription screen;
    screen.id = id;
    screen.frame = Rect(x, 0, 1512, 982);
    screen.visibleFrame = Rect(x, 0, 1512, 945);
    screen.safeAreaTopInset = 32;
    screen.auxiliaryTopLeftArea = Rect(x, 945, 662, 37);
    screen.auxiliaryTopRightArea = Rect(x + 850, 945, 662, 37);
    return screen;
}

// Where the pointer and the island are around that laptop's notch (at x = 0). The trigger area
// with the default padding is x 648..864, y 938..982; opened on the media tab the island is 480 × 180.
namespace onLaptop {
inline constexpr Point atNotch{756, 970};
inline constexpr Point farAway{100, 100};
inline constexpr Rect closedIsland(660, 950, 192, 32);
inline constexpr Rect openMediaIsland(516, 802, 480, 180);
} // namespace onLaptop

} // namespace brimvale
