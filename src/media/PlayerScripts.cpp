/*
 * Builds the AppleScript texts that read and control the players. The two read scripts are fixed
 * and return eight lines in the field order NowPlayingParser::parse expects, or an empty string,
 * which parse reports as no track, when the player is stopped or not running. The others are
 * assembled from their arguments, with seek() building on command(). Arguments are inserted
 * without escaping, so callers must pass text that is valid inside the script.
 */
#include "media/PlayerScripts.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace brimvale::PlayerScripts {

const std::string& musicRead()
{
    // Each "\n" here puts a real line feed inside a script string, and those line feeds separate
    // the returned fields. The running check comes first because a tell block would otherwise
    // launch the player. The inner try leaves tid empty when the database ID cannot be read, so
    // the sixth line is blank and the rest of the track still arrives.
    static const std::string script = "if application \"Music\" is running then\n"
                                      "  tell application \"Music\"\n"
                                      "    if player state is stopped then return \"\"\n"
                                      "    set tid to \"\"\n"
                                      "    try\n"
                                      "      set tid to (database ID of current track) as string\n"
                                      "    end try\n"
                                      "    return name of current track & \"\n"
                                      "\" & artist of current track & \"\n"
                                      "\" & album of current track & \"\n"
                                      "Apple Music\n"
                                      "\" & (player state is playing) & \"\n"
                                      "\" & tid & \"\n"
                                      "\" & player position & \"\n"
                                      "\" & duration of current track\n"
                                      "  end tell\n"
                                      "end if\n"
                                      "return \"\"";
    return script;
}

const std::string& spotifyRead()
{
    // Spotify reports the duration in milliseconds but the position in seconds, hence the
    // division: 215000 becomes 215. The sixth line holds the artwork URL where the Music script
    // has the database ID.
    static const std::string script = "if application \"Spotify\" is running then\n"
                                      "  tell application \"Spotify\"\n"
                                      "    if player state is stopped then return \"\"\n"
                                      "    return name of current track & \"\n"
                                      "\" & artist of current track & \"\n"
                                      "\" & album of current track & \"\n"
                                      "Spotify\n"
                                      "\" & (player state is playing) & \"\n"
                                      "\" & artwork url of current track & \"\n"
                                      "\" & player position & \"\n"
                                      "\" & ((duration of current track) / 1000)\n"
                                      "  end tell\n"
                                      "end if\n"
                                      "return \"\"";
    return script;
}

std::string command(std::string_view target, std::string_view command)
{
    std::string script;
    script.reserve(64 + 2 * target.size() + command.size());
    script += "if application \"";
    script += target;
    script += "\" is running then\n  tell application \"";
    script += target;
    // The one-line "tell … to" form takes a single statement and needs no "end tell", so a command
    // of several lines would not fit here.
    script += "\" to ";
    script += command;
    script += "\nend if";
    return script;
}

std::string seek(std::string_view target, double seconds)
{
    return command(target, "set player position to " + positionText(seconds));
}

std::string positionText(double seconds)
{
    // Callers clamp negatives and not-a-number; infinity would not read back as a position and
    // a negative zero would print its sign.
    if (!std::isfinite(seconds) || seconds == 0) seconds = 0;
    // Plain notation and the shortest form that round-trips; whole numbers gain ".0".
    char buffer[400];
    // Fixed format keeps exponents out of the script. The largest finite double has 309 digits
    // before the point, and the tiniest values need fewer than 400 characters in shortest form, so
    // the conversion cannot run out of room and result.ec needs no check.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    // Thus 90 gives "90.0", while 12.5 stays "12.5".
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string artworkExport(std::string_view path)
{
    // The file is opened only when the track has artwork, so a track without any creates no file,
    // which is how MusicArtworkStore learns there is none. Setting eof to 0 empties an existing
    // file first; otherwise a shorter cover would keep the tail of a longer one. The try block
    // swallows script errors, so the file and not the script's result tells the outcome.
    static constexpr std::string_view head = "if application \"Music\" is running then\n"
                                             "  tell application \"Music\"\n"
                                             "    try\n"
                                             "      if (count of artworks of current track) > 0 then\n"
                                             "        set artworkData to data of artwork 1 of current track\n"
                                             "        set artworkFile to open for access POSIX file \"";
    static constexpr std::string_view tail = "\" with write permission\n"
                                             "        set eof artworkFile to 0\n"
                                             "        write artworkData to artworkFile\n"
                                             "        close access artworkFile\n"
                                             "      end if\n"
                                             "    end try\n"
                                             "  end tell\n"
                                             "end if";
    std::string script;
    script.reserve(head.size() + path.size() + tail.size());
    script += head;
    script += path;
    script += tail;
    return script;
}

} // namespace brimvale::PlayerScripts
