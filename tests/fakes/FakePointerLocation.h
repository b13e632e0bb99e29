#pragma once

#include "notch/PointerLocation.h"

namespace brimvale {

// The pointer is wherever the test puts it; counts how often it was read.
class FakePointerLocation final : public PointerLocation {
public:
    Point at{100, 100};
    mutable int reads = 0;
    Point current() const override
    {
        ++reads;
        return at;
    }
};

} // namespace brimvale
