/*
 * Maps a track to a cover file and has the Music player write that file when it is missing. The
 * track's key is sanitized and placed between the prefix and ".jpg"; an existing file is reused,
 * otherwise the export script runs and the file's presence afterwards decides the result. The path
 * list runs from least to most recently used, and both trimming and removeAll() delete only files
 * listed in it.
 */
#include "media/MusicArtworkStore.h"

#include "media/PlayerScripts.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace brimvale {

namespace {

bool isLetterMarkOrDigit(UChar32 scalar)
{
    return (U_GET_GC_MASK(scalar) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool fileExists(const std::string& path)
{
    // The error_code overload does not throw; a failed query simply counts as no file.
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

void removeFile(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

MusicArtworkStore::MusicArtworkStore(const ScriptRunner& runner, std::string prefix)
    : runner_(runner)
    , prefix_(std::move(prefix))
{
}

std::string MusicArtworkStore::key(std::string_view databaseID, std::string_view title, std::string_view artist)
{
    if (!databaseID.empty()) return std::string(databaseID);
    std::string key;
    key.reserve(title.size() + 1 + artist.size());
    key += title;
    key += '-';
    key += artist;
    return key;
}

std::string MusicArtworkStore::sanitized(std::string_view key)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(key.data());
    const auto length = static_cast<std::int64_t>(key.size());
    std::string result;
    result.reserve(key.size());
    std::int64_t i = 0;
    while (i < length) {
        const std::int64_t begin = i;
        UChar32 scalar;
        // U8_NEXT moves i past one whole sequence and makes scalar negative when it is malformed.
        // The original bytes are copied, so accented letters survive: "AC/DC-Café" becomes
        // "AC_DC_Café". Slashes and double quotes are replaced too, so a title can neither add a
        // folder to the path nor end the quoted path in the export script.
        U8_NEXT(bytes, i, length, scalar);
        if (scalar >= 0 && isLetterMarkOrDigit(scalar)) {
            result.append(key.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(i - begin)));
        } else {
            result += '_';
        }
    }
    return result;
}

std::string MusicArtworkStore::pathFor(std::string_view sanitizedKey) const
{
    return prefix_ + std::string(sanitizedKey) + ".jpg";
}

std::optional<std::string> MusicArtworkStore::artworkPathForMusic(std::string_view databaseID, std::string_view title,
                                                                  std::string_view artist)
{
    const std::string path = pathFor(sanitized(key(databaseID, title, artist)));

    // A file already on disk but not yet listed is adopted here, so removeAll() will delete it as
    // well.
    if (fileExists(path)) {
        // Reuse: the file becomes the most recently used; nothing is exported or deleted.
        markMostRecent(path);
        return path;
    }

    (void)runner_.run(PlayerScripts::artworkExport(path));
    if (!fileExists(path)) return std::nullopt; // no artwork, or the player refused: tried again next poll

    // A file that vanished (a temporary-folder cleaner) and was exported again is still listed
    // from before; listed twice, trimming the older entry would delete the file now in use.
    markMostRecent(path);
    if (artworkPaths_.size() > maxArtworkFiles) {
        // With six paths listed the surplus is 6 - 5 = 1, and the oldest goes. The current path
        // was just moved to the end, so it is never among those deleted.
        const auto surplus = static_cast<std::ptrdiff_t>(artworkPaths_.size() - maxArtworkFiles);
        std::for_each(artworkPaths_.begin(), artworkPaths_.begin() + surplus, removeFile);
        artworkPaths_.erase(artworkPaths_.begin(), artworkPaths_.begin() + surplus);
    }
    return path;
}

void MusicArtworkStore::markMostRecent(const std::string& path)
{
    if (auto it = std::find(artworkPaths_.begin(), artworkPaths_.end(), path); it != artworkPaths_.end()) {
        artworkPaths_.erase(it);
    }
    artworkPaths_.push_back(path);
}

void MusicArtworkStore::removeAll()
{
    std::for_each(artworkPaths_.begin(), artworkPaths_.end(), removeFile);
    artworkPaths_.clear();
}

} // namespace brimvale
