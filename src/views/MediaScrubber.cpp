/*
 * Turns position and duration into the scrubber's drawn numbers, and a pointer or key into a
 * position in seconds. A drag overrides playback: dragChanged sets the flag and fraction, which
 * the fill, elapsed label and accessible value then read until dragEnded clears the flag. Nothing
 * here performs the seek.
 */
#include "views/MediaScrubber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brimvale {

std::string timeString(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0) return "0:00";
    // std::round rounds halves away from zero. Kept in doubles so that no length can overflow.
    const double total = std::round(seconds);
    // Splitting after rounding carries into the minutes: 59.6 becomes 60, giving "1:00" and not
    // "0:60".
    const double rest = std::fmod(total, 60);
    const double minutes = (total - rest) / 60;
    char text[400];
    std::snprintf(text, sizeof text, "%.0f:%02.0f", minutes, rest);
    return text;
}

bool MediaScrubber::isShown(double duration)
{
    return std::isfinite(duration) && duration > 0;
}

double MediaScrubber::barWidth(double totalWidth)
{
    return std::max(totalWidth - 2 * horizontalPadding, 0.0);
}

double MediaScrubber::shownFraction() const
{
    if (isDragging) return dragFraction;
    // Negated so that a NaN duration gives 0 too.
    if (!(duration > 0)) return 0;
    const double fraction = position / duration;
    // A position that is not a number shows an empty bar rather than none.
    return std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
}

double MediaScrubber::fillWidth(double width) const
{
    if (!(width > 0)) return 0;
    const double fill = shownFraction() * width;
    // An infinite width times an empty fraction is NaN, which clamp would not bring into range.
    return std::isnan(fill) ? 0 : std::clamp(fill, 0.0, width);
}

std::string MediaScrubber::elapsedText() const
{
    return timeString(isDragging ? dragFraction * duration : position);
}

double MediaScrubber::accessibleValue() const
{
    const double seconds = isDragging ? dragFraction * duration : position;
    const double end = duration > 0 ? duration : 0;
    return std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, end);
}

double MediaScrubber::fractionAt(double x, double width)
{
    if (!(width > 0)) return 0;
    const double fraction = x / width;
    return std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
}

void MediaScrubber::dragChanged(double x, double width)
{
    isDragging = true;
    dragFraction = fractionAt(x, width);
}

double MediaScrubber::keySeekTarget(int step) const
{
    const double end = duration > 0 ? duration : 0;
    // At 198 of 200 seconds, step 1 asks for 203 and gets 200.
    return std::clamp(accessibleValue() + step * keyStep, 0.0, end);
}

double MediaScrubber::dragEnded(double x, double width)
{
    // Taken afresh from the release point, so the last dragChanged does not decide the result.
    dragFraction = fractionAt(x, width);
    isDragging = false;
    return duration * dragFraction;
}

} // namespace brimvale
