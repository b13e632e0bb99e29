#pragma once

#include "media/ScriptRunner.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimvale {

// The Music player's cover files: where each track's file lives, exporting it when missing, and
// keeping only the five most recently used files on disk.
//
// Used only on the media queue, inside a poll or the stop work item; it holds no lock.
class MusicArtworkStore {
public:
    static constexpr std::size_t maxArtworkFiles = 5;
    static constexpr std::string_view defaultPrefix = "/tmp/brimvale-art-";

    // `runner` must outlive the store. `prefix` is the start of every file path; tests point it
    // into their own folder. It is part of the export script, so it must not hold a double quote.
    explicit MusicArtworkStore(const ScriptRunner& runner, std::string prefix = std::string(defaultPrefix));

    // The key of a track: its database ID when there is one, else title + "-" + artist.
    static std::string key(std::string_view databaseID, std::string_view title, std::string_view artist);
    // Every Unicode scalar that is not a letter, mark or digit (of any script) becomes "_";
    // a byte that is not valid UTF-8 does as well.
    static std::string sanitized(std::string_view key);

    std::string pathFor(std::string_view sanitizedKey) const;

    // The path of an existing cover file for the track, exporting it first if needed; absent
    // when the player wrote none.
    std::optional<std::string> artworkPathForMusic(std::string_view databaseID, std::string_view title,
                                                   std::string_view artist);

    // Deletes every listed file, ignoring failures, and forgets them.
    void removeAll();

    // Least recently used first.
    const std::vector<std::string>& artworkPaths() const { return artworkPaths_; }

private:
    // Lists `path` once, as the most recently used.
    void markMostRecent(const std::string& path);

    const ScriptRunner& runner_;
    std::string prefix_;
    std::vector<std::string> artworkPaths_;
};

} // namespace brimvale
