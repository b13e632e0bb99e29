#pragma once

#include "notch/HoverSampleSource.h"
#include "support/Queue.h"

namespace brimvale {

// Samples on a repeating timer of the main queue, 60 times a second unless told otherwise.
// The main queue must outlive this source.
class TimerHoverSampleSource final : public HoverSampleSource {
public:
    static constexpr double defaultIntervalSeconds = 1.0 / 60.0;

    explicit TimerHoverSampleSource(Executor& mainQueue,
                                    Duration interval = durationFromSeconds(defaultIntervalSeconds));

    Subscription start(std::function<void()> sample) override;

private:
    Executor& mainQueue_;
    Duration interval_;
};

} // namespace brimvale
