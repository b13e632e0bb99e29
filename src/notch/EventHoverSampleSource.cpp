#include "notch/EventHoverSampleSource.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace brimvale {

struct EventHoverSampleSource::State : std::enable_shared_from_this<State> {
    State(Executor& mainQueue, const Clock& clock)
        : mainQueue(mainQueue)
        , clock(clock)
    {
    }

    void request()
    {
        if (!sample || samplePosted) return;
        samplePosted = true;
        mainQueue.post([weak = weak_from_this()] {
            auto self = weak.lock();
            if (!self) return;
            self->samplePosted = false;
            if (self->sample) self->sample();
        });
    }

    void armCountdown(Timestamp dueAt)
    {
        // A timer may fire a hair early against the clock (rounding of virtual time, a real clock
        // adjusted meanwhile); sampling then would find the countdown not yet due and, since
        // nothing else wakes us, leave the island open. So the timer checks and re-arms instead.
        // The floor keeps a re-arm from spinning on a remainder too small to move the clock.
        constexpr Duration floor = std::chrono::microseconds(1);
        const Duration remaining = std::chrono::ceil<Duration>(std::chrono::duration<double>(dueAt - clock.now()));
        countdown = mainQueue.postAfter(std::max(remaining, floor), [weak = weak_from_this(), dueAt] {
            auto self = weak.lock();
            if (!self || !self->sample) return;
            if (self->clock.now() < dueAt) {
                self->armCountdown(dueAt);
                return;
            }
            self->sample();
        });
    }

    Executor& mainQueue;
    const Clock& clock;
    std::function<void()> sample;
    bool samplePosted = false;
    // Kept while stopped: the monitor keeps its countdown across a stop and does not tell it
    // again, so a restart must arm it anew.
    std::optional<Timestamp> countdownDue;
    TaskHandle countdown;
};

EventHoverSampleSource::EventHoverSampleSource(Executor& mainQueue, const Clock& clock)
    : state_(std::make_shared<State>(mainQueue, clock))
{
}

EventHoverSampleSource::~EventHoverSampleSource() = default;

Subscription EventHoverSampleSource::start(std::function<void()> sample)
{
    state_->sample = std::move(sample);
    // The first sample finds out where the pointer is before it has moved at all.
    state_->request();
    if (state_->countdownDue) state_->armCountdown(*state_->countdownDue);
    return Subscription([weak = std::weak_ptr<State>(state_)] {
        if (auto state = weak.lock()) {
            state->sample = nullptr;
            state->countdown.cancel();
        }
    });
}

void EventHoverSampleSource::collapseCountdownChanged(std::optional<Timestamp> dueAt)
{
    state_->countdownDue = dueAt;
    state_->countdown.cancel();
    if (dueAt && state_->sample) state_->armCountdown(*dueAt);
}

void EventHoverSampleSource::requestSample()
{
    state_->request();
}

std::function<void()> EventHoverSampleSource::requester() const
{
    return [weak = std::weak_ptr<State>(state_)] {
        if (auto state = weak.lock()) state->request();
    };
}

} // namespace brimvale
