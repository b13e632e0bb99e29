#pragma once

#include "notch/PointerLocation.h"

namespace brimvale {

// Where the pointer is, from QCursor::pos(), as the centre of the logical pixel under it.
//
// Needs a QGuiApplication; called on the GUI thread. Holds nothing, so it may go at any time.
// On X11 every read is a round trip to the server whose reply libxcb allocates: sample on events
// (EventHoverSampleSource), not on a timer, so that a resting pointer costs nothing.
class QtPointerLocation final : public PointerLocation {
public:
    Point current() const override;
};

} // namespace brimvale
