/*
 * Converts between seconds held as doubles, nanosecond durations and UTC text, and reads the wall
 * clock into a Timestamp through its Unix-seconds conversion.
 */
#include "support/Time.h"

#include <cmath>
#include <ctime>

namespace brimvale {

Duration durationFromSeconds(double seconds)
{
    constexpr double maxSeconds = 100.0 * 365 * 24 * 3600;
    if (!std::isfinite(seconds) || seconds <= 0) return Duration::zero();
    // The cap is 3,153,600,000 s, or about 3.15e18 ns, below the 9.22e18 that a signed 64-bit
    // count holds.
    if (seconds > maxSeconds) seconds = maxSeconds;
    return Duration(static_cast<Duration::rep>(std::llround(seconds * 1e9)));
}

double secondsFromDuration(Duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

std::string compactUtcStamp(Timestamp time)
{
    // Rounds down before 1970 too: -0.5 becomes -1, where a bare cast would give 0.
    const auto unixSeconds = static_cast<std::time_t>(std::floor(time.unixSeconds()));
    std::tm parts{};
    if (!gmtime_r(&unixSeconds, &parts)) return "unknown-time";
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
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
