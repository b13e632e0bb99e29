/*
 * Turns each player request into script text, runs it through one runner and blocks until the run
 * ends. Reads hand the printed output to the parser; a Music read then takes a second step that
 * replaces the parsed database ID with a cover location. Commands and seeks drop the runner's
 * result, so the caller is not told when one fails.
 */
#include "media/ScriptPlayerBackend.h"

#include "media/NowPlayingParser.h"
#include "media/PlayerScripts.h"

namespace brimvale {

// runner_ is declared before artwork_ in the class and is therefore built first; artwork_ is
// handed it here, so that order must stay.
ScriptPlayerBackend::ScriptPlayerBackend(SystemLog& log, std::string executable, std::string artworkPrefix,
                                         std::chrono::milliseconds scriptTimeout)
    : runner_(log, std::move(executable), scriptTimeout)
    , artwork_(runner_, std::move(artworkPrefix))
{
}

std::string_view ScriptPlayerBackend::targetName(PlayerRole role)
{
    return role == PlayerRole::spotify ? "Spotify" : "Music";
}

std::string_view ScriptPlayerBackend::commandText(PlayerCommand command)
{
    switch (command) {
    case PlayerCommand::playPause: return "playpause";
    case PlayerCommand::nextTrack: return "next track";
    case PlayerCommand::previousTrack: return "previous track";
    }
    // Reached by a value that is none of the enumerators.
    return "playpause";
}

std::optional<MediaTrack> ScriptPlayerBackend::readTrack(PlayerRole role)
{
    if (role == PlayerRole::music) return readMusic();
    const auto output = runner_.run(PlayerScripts::spotifyRead());
    return output ? NowPlayingParser::parse(*output) : std::nullopt;
}

std::optional<MediaTrack> ScriptPlayerBackend::readMusic()
{
    const auto output = runner_.run(PlayerScripts::musicRead());
    if (!output) return std::nullopt;
    auto track = NowPlayingParser::parse(*output);
    if (!track) return std::nullopt;
    // For Music the sixth field is the database ID, which only names the exported cover file.
    const std::string databaseID = track->artworkLocation.value_or("");
    // The ID was copied out above because this assignment overwrites the field it came from; a
    // track without one passes an empty ID.
    track->artworkLocation = artwork_.artworkPathForMusic(databaseID, track->title, track->artist);
    return track;
}

void ScriptPlayerBackend::sendCommand(PlayerRole role, PlayerCommand command)
{
    (void)runner_.run(PlayerScripts::command(targetName(role), commandText(command)));
}

void ScriptPlayerBackend::seek(PlayerRole role, double seconds)
{
    (void)runner_.run(PlayerScripts::seek(targetName(role), seconds));
}

void ScriptPlayerBackend::discardArtwork()
{
    artwork_.removeAll();
}

} // namespace brimvale
