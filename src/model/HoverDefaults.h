#pragma once

namespace brimvale::hoverDefaults {

// How the island answers the pointer when the user has changed nothing: the settings start from
// these, and the hover monitor falls back to them once the settings are out of reach.

// Points around the notch (left, right and below) in which the pointer opens the island.
inline constexpr double triggerPadding = 12;
// Seconds after the pointer has left before the island closes.
inline constexpr double collapseDelay = 0.16;

} // namespace brimvale::hoverDefaults
