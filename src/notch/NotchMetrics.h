#pragma once

#include "model/HoverDefaults.h"
#include "notch/ScreenDescription.h"
#include "support/Geometry.h"

namespace brimvale {

// The geometry of a display's camera notch: the size of the closed island, which equals the
// notch, the area in which the pointer counts as being at the notch, and the overlay panel's
// fixed size. Only static members; nothing is stored.
class NotchMetrics {
public:
    NotchMetrics() = delete;

    // The overlay panel always has this size.
    static constexpr Size maxPanelSize{760, 320};
    static constexpr double defaultTriggerPadding = hoverDefaults::triggerPadding;

    // The size of the closed island on `screen`, or the fallback size when there is none (null).
    // Whole points.
    static Size closedNotchSize(const ScreenDescription* screen);

    // The notch widened by `padding` on each side and extended `padding` downwards, flush with the
    // top edge of `screen`. Not rounded.
    static Rect triggerRect(const ScreenDescription& screen, double padding = defaultTriggerPadding);
};

} // namespace brimvale
