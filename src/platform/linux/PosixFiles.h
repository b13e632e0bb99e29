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

// The whole file; nullopt with errno set when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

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
