#pragma once

#include "support/ManualScheduler.h"

namespace brimvale {

// A wall clock that the test can set apart from the scheduler's timers: ahead by the time a
// sleeping machine skipped (its timers do not count that time), behind when the clock was set back.
class OffsetClock final : public Clock {
public:
    explicit OffsetClock(const ManualScheduler& scheduler)
        : scheduler_(scheduler)
    {
    }
    double offset = 0;
    Timestamp now() const override { return scheduler_.now() + offset; }

private:
    const ManualScheduler& scheduler_;
};

} // namespace brimvale
