#pragma once

#include "views/ViewStyle.h"

#include <string>

namespace brimvale {

// The playback position as text: whole minutes and seconds ("%d:%02d"), rounded to the nearest
// second with halves away from zero; minutes are not folded into hours (3725 s → "62:05").
// Negative, infinite and not-a-number values show "0:00".
std::string timeString(double seconds);

// The scrubber of the media tab: a thin track with a fill and a knob, dragged to seek, above the
// elapsed and total times. The value holds what the view keeps between its rebuilds (the drag)
// and what it is given at each rebuild (position and duration); every drawn number comes from it.
// Widths are those of the bar inside its horizontal padding; x positions are in the bar's own
// coordinates.
struct MediaScrubber {
    // Given at each rebuild: the playing position (interpolated between polls) and the track length.
    double position = 0;
    double duration = 0;
    // Kept across rebuilds.
    bool isDragging = false;
    double dragFraction = 0;

    // The scrubber is shown only for a track with a length: a finite, positive duration. (A live
    // stream's infinite length could neither be drawn nor sought in.)
    static bool isShown(double duration);
    // The position is rebuilt this often, so a playing track's elapsed time advances between polls.
    static constexpr double rebuildInterval = 0.25;

    static constexpr double trackHeight = 5;
    static constexpr double hitHeight = 20;
    static constexpr double horizontalPadding = 6;
    // Between the bar and the time row.
    static constexpr double spacing = 3;
    static constexpr Color trackColor = standardColors::white.withOpacity(0.22);
    static constexpr Color fillColor = standardColors::white.withOpacity(0.9);
    static constexpr Color knobColor = standardColors::white;
    static constexpr Shadow knobShadow{standardColors::black.withOpacity(0.35), 2, {0, 1}};
    static constexpr double knobDiameterDragging = 14;
    static constexpr double knobDiameterResting = 11;
    // The knob grows and the fill follows the pointer with this animation when a drag starts or ends.
    static constexpr EaseOut dragChange{0.12};
    static constexpr FontStyle timeFont{9, FontWeight::semibold, true, true};
    static constexpr Color timeColor = standardColors::white.withOpacity(0.6);

    // The bar's width inside the padding, for a scrubber `totalWidth` wide.
    static double barWidth(double totalWidth);
    // The fraction of the bar shown filled: the drag while dragging; otherwise the position over the
    // duration, within 0…1 (a position beyond the end fills the bar), or 0 without a duration.
    double shownFraction() const;
    // shownFraction × width, within 0…width.
    double fillWidth(double width) const;
    double knobDiameter() const { return isDragging ? knobDiameterDragging : knobDiameterResting; }
    // The knob's x offset from the bar's leading edge, which puts its centre on the fill's end.
    double knobOffset(double width) const { return fillWidth(width) - knobDiameter() / 2; }
    // The elapsed label follows the pointer while dragging.
    std::string elapsedText() const;
    std::string durationText() const { return timeString(duration); }
    // What a screen reader is told, the scrubber being a slider from 0 to the duration: its value
    // in seconds (the elapsed time shown, within 0…duration) and the same as text ("0:50 of 3:20").
    double accessibleValue() const;
    std::string accessibleValueText() const { return elapsedText() + " of " + durationText(); }

    // The pointer's x over the bar's width, within 0…1; 0 for a bar without width.
    static double fractionAt(double x, double width);
    // Every move of a drag (a press counts as the first) follows the pointer.
    void dragChanged(double x, double width);
    // The drag ends where the pointer is released: returns the position to seek to
    // (duration × fraction), which the caller hands to the view model's seek.
    double dragEnded(double x, double width);

    // The keyboard's Left (-1) and Right (+1) on the focused scrubber seek this far back or on.
    static constexpr double keyStep = 5;
    // The position a key press seeks to: `step` key steps from the position shown, within the track.
    double keySeekTarget(int step) const;
};

} // namespace brimvale
