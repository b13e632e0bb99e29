#include "support/Time.h"

#include <cmath>

namespace brimvale {

Duration durationFromSeconds(double seconds)
{
    constexpr double maxSeconds = 100.0 * 365 * 24 * 3600;
    if (!std::isfinite(seconds) || seconds <= 0) return Duration::zero();
    if (seconds > maxSeconds) seconds = maxSeconds;
    return Duration(static_cast<Duration::rep>(std::llround(seconds * 1e9)));
}

double secondsFromDuration(Duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

Timestamp SystemClock::now() const
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Timestamp::fromUnixSeconds(std::chrono::duration<double>(sinceEpoch).count());
}

const SystemClock& SystemClock::shared()
{
    static const SystemClock clock;
    return clock;
}

} // namespace brimvale
