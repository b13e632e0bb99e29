#pragma once

#include "model/ModelTypes.h"

#include <optional>
#include <string_view>

namespace brimvale {

// Turns the line-oriented result of a player read script into a track.
namespace NowPlayingParser {

// Fields, in order: title, artist, album, source, playing ("true" anywhere, any case), artwork
// (Spotify's URL; for Music the database ID, which the caller replaces by the exported file),
// position, duration. Absent when the output is empty or has fewer than five fields. Fields are
// neither trimmed nor unescaped; a line feed inside a title shifts every later field.
// `sampledAt` is left for the caller to stamp.
std::optional<MediaTrack> parse(std::string_view output);

// A field read as a decimal number in the C locale, or 0 when the whole field is not one
// (empty, leading white space, anything left over).
double decimal(std::string_view field);

} // namespace NowPlayingParser

} // namespace brimvale
