#pragma once

#include "support/Geometry.h"

namespace brimvale {

// Port: where the pointer is on the desktop right now.
//
// Called on the main thread, up to twice per hover sample, so a read must be cheap and must not
// allocate. The position is in screen coordinates (points, y upwards). A platform that counts
// whole pixels reports the pixel's centre, so that a pointer pushed against the top edge of a
// screen lies inside that screen and inside the notch's trigger area, whose top edge is open.
// The owner of the hover monitor owns the implementation and keeps it alive longer than the monitor.
class PointerLocation {
public:
    virtual ~PointerLocation() = default;
    virtual Point current() const = 0;
};

// Where no pointer can be read: always the origin.
class NullPointerLocation final : public PointerLocation {
public:
    Point current() const override { return {}; }
};

} // namespace brimvale
