#include "notch/TimerHoverSampleSource.h"

#include <memory>
#include <utility>

namespace brimvale {

TimerHoverSampleSource::TimerHoverSampleSource(Executor& mainQueue, Duration interval)
    : mainQueue_(mainQueue)
    , interval_(interval)
{
}

Subscription TimerHoverSampleSource::start(std::function<void()> sample)
{
    // The timer already fires on the main queue, so it samples directly rather than posting
    // another task for each sample.
    auto timer = std::make_shared<TaskHandle>(mainQueue_.repeatEvery(interval_, std::move(sample)));
    return Subscription([timer] { timer->cancel(); });
}

} // namespace brimvale
