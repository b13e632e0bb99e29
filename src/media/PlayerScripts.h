#pragma once

#include <string>
#include <string_view>

namespace brimvale {

// The exact script texts sent to the players. Only the player name, a fixed command text, a
// position printed here and a sanitised artwork path ever enter a script; nothing a player
// reports is pasted into one.
namespace PlayerScripts {

// Reads the Music player's current track (447 bytes).
const std::string& musicRead();
// Reads the Spotify player's current track (387 bytes).
const std::string& spotifyRead();

// `tell application "<target>" to <command>`, guarded so that a player that is not running is
// not launched. `target` is "Music" or "Spotify"; `command` one of the fixed command texts.
std::string command(std::string_view target, std::string_view command);

// Moves the target player to `seconds`, which the caller has already clamped to be >= 0.
std::string seek(std::string_view target, double seconds);

// The shortest decimal text that reads back as the same double, with a point and at least one
// digit after it: 42 → "42.0", 83.25 → "83.25".
std::string positionText(double seconds);

// Writes the current Music track's first artwork to `path`, which holds only letters, marks,
// digits, "_", "/", "-" and "." and so needs no escaping.
std::string artworkExport(std::string_view path);

} // namespace PlayerScripts

} // namespace brimvale
