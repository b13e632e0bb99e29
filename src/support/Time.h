#pragma once

#include <chrono>
#include <compare>
#include <string>

namespace brimvale {

// Durations of queues and timers. Integral nanoseconds keep virtual time exact.
using Duration = std::chrono::nanoseconds;

// Converts seconds from a setting or a player into a duration. A negative, not-a-number or
// infinite value (a hand-edited settings file can hold one) counts as zero, and values beyond
// a century are capped so that the conversion can never overflow.
Duration durationFromSeconds(double seconds);

double secondsFromDuration(Duration duration);

// A point in time: seconds since 2001-01-01 00:00:00 UTC, with fractions.
struct Timestamp {
    double secondsSinceReferenceDate = 0;

    // Seconds between 1970-01-01 and 2001-01-01, both UTC.
    static constexpr double unixOffset = 978307200.0;

    static Timestamp fromUnixSeconds(double unixSeconds) { return {unixSeconds - unixOffset}; }
    double unixSeconds() const { return secondsSinceReferenceDate + unixOffset; }

    Timestamp operator+(double seconds) const { return {secondsSinceReferenceDate + seconds}; }
    Timestamp operator-(double seconds) const { return {secondsSinceReferenceDate - seconds}; }
    // Seconds from `other` to this.
    double operator-(Timestamp other) const { return secondsSinceReferenceDate - other.secondsSinceReferenceDate; }

    friend bool operator==(Timestamp, Timestamp) = default;
    friend auto operator<=>(Timestamp, Timestamp) = default;
};

// "20261215T103000Z": the instant in UTC to the whole second, as the names of things kept aside
// carry it.
std::string compactUtcStamp(Timestamp time);

// The source of "now". The core never reads the wall clock by itself; it is handed a clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Timestamp now() const = 0;
};

// The wall clock.
class SystemClock final : public Clock {
public:
    Timestamp now() const override;
    static const SystemClock& shared();
};

} // namespace brimvale
