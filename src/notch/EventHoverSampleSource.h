#pragma once

#include "notch/HoverSampleSource.h"
#include "support/Queue.h"
#include "support/Time.h"

#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// Samples only when something that can change the hover decision happened, so that a resting
// pointer costs no wake-ups at all: once at start, whenever a sample is requested (the pointer
// moved, the island's frame or the screens changed), and when the collapse countdown falls due.
// Requests that arrive between two turns of the main queue make one sample.
//
// Main thread only. The hover monitor owns the source; whoever feeds it requests holds a
// requester() instead, which does nothing once the source is gone. Destroying the source, or
// ending the sampling token, cancels the pending sample and the countdown timer. The main queue
// and the clock must outlive the source.
class EventHoverSampleSource final : public HoverSampleSource {
public:
    EventHoverSampleSource(Executor& mainQueue, const Clock& clock);
    ~EventHoverSampleSource() override;
    EventHoverSampleSource(const EventHoverSampleSource&) = delete;
    EventHoverSampleSource& operator=(const EventHoverSampleSource&) = delete;

    Subscription start(std::function<void()> sample) override;
    void collapseCountdownChanged(std::optional<Timestamp> dueAt) override;

    // Asks for one sample soon. Does nothing while not started.
    void requestSample();
    // A requestSample() that may be kept, copied and called after the source is gone.
    std::function<void()> requester() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace brimvale
