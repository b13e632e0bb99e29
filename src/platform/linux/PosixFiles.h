#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

// The file work the Linux stores share: each call is synchronous and leaves errno as the failing
// system call set it.

// The system's description of `error` ("Permission denied").
std::string errorText(int error);

// Why readFile gave no content: the errno of the failure (ENOENT when nothing is at the path)
// and the failure in words.
struct ReadFailure {
    int error = 0;
    std::string text;
};

// The whole of the regular file at `path` (a symbolic link is followed) when it holds at most
// `maxBytes`. Anything else is refused before a byte is read, so that a FIFO cannot hang the
// caller and a device cannot flood it: a folder, a device, a FIFO, a socket, a larger file.
// nullopt then, with `failure` (when given) saying why.
std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes,
                                    ReadFailure* failure = nullptr);

// Creates the folder and its parents, private to the user (0700) where we create them.
bool makeDirectories(const std::filesystem::path& dir);

// $XDG_CONFIG_HOME, or ~/.config when the variable is unset or relative.
std::filesystem::path configHome();

// Replaces `file` with `content` in one step (a temporary file beside it, fsync, rename), making
// its folder first, so that a crash leaves the old file or the new one, never a torn one. Nothing
// on success; on failure the path that failed and why ("/x/autostart: Permission denied"), with
// no temporary file left behind.
std::optional<std::string> replaceFile(const std::filesystem::path& file, std::string_view content, mode_t mode);

} // namespace brimvale
