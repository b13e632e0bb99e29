#pragma once

#include "notch/HoverInputRegion.h"
#include "notch/PointerLocation.h"

namespace brimvale {

// Where the pointer is, for a panel that sees it only over its own input region: the point of the
// panel's last enter or motion event while the pointer is over the region, and once it has left,
// a point straight below the region that stands for "elsewhere" (see HoverInputRegion).
//
// Main thread only. The platform feeds it from the panel's events and gives it each new region.
class RegionPointerLocation final : public PointerLocation {
public:
    Point current() const override { return over_ ? last_ : region_.outsideBelow(last_); }

    // The pointer entered the region or moved over it, to `point` (screen coordinates).
    void moved(Point point)
    {
        last_ = point;
        over_ = true;
    }
    // The pointer left the region.
    void left() { over_ = false; }
    // The region changed; a pointer over the old one counts as over the new one until it leaves,
    // as the panel's events will say.
    void setRegion(HoverInputRegion region) { region_ = std::move(region); }

private:
    HoverInputRegion region_;
    Point last_;
    bool over_ = false;
};

} // namespace brimvale
