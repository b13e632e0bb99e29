/*
 * Reads and replaces whole files with plain POSIX calls, so that results come back as values and
 * not as exceptions from the streams. Reading opens first and then checks the open descriptor, so
 * the file that was checked is the one that is read. Replacing makes the folder, fills a temporary
 * file and renames it over the target. Paths that fail after an open close the descriptor, and a
 * failed replacement also unlinks its temporary file.
 */
#include "platform/linux/PosixFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace brimvale {

namespace {

// One write may take only part of the content: of 10 bytes it may take 4, and the next call then
// starts at offset 4 with 6 left. A signal before anything was written just repeats the call.
// Empty content succeeds without a call.
bool writeAll(int fd, std::string_view content)
{
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string errorText(int error)
{
    return std::strerror(error);
}

std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes, ReadFailure* failure)
{
    const auto fail = [failure](int error, std::string text) -> std::optional<std::string> {
        if (failure) *failure = {error, std::move(text)};
        return std::nullopt;
    };
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(errno, errorText(errno));
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        // Kept before close, which may set errno itself.
        const int error = errno;
        ::close(fd);
        return fail(error, errorText(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(status.st_mode) ? EISDIR : EINVAL, "not a regular file");
    }
    const auto tooLarge = [&] { return fail(EFBIG, "larger than " + std::to_string(maxBytes) + " bytes"); };
    // The limit is inclusive: a file of exactly maxBytes is read.
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge();
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return fail(error, errorText(error));
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (content.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return tooLarge();
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

bool makeDirectories(const std::filesystem::path& dir)
{
    std::error_code error;
    if (dir.empty() || std::filesystem::is_directory(dir, error)) return true;
    // Recursion ends at the first folder that exists, at an empty path or at the root, which is
    // its own parent. For /a/b/c with only /a present, /a/b is made before c.
    if (dir.has_parent_path() && dir.parent_path() != dir && !makeDirectories(dir.parent_path())) return false;
    // EEXIST covers another process making the folder since the check above.
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

std::filesystem::path configHome()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') return config;
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') return std::filesystem::path(home) / ".config";
    return std::filesystem::current_path() / ".config";
}

std::optional<std::string> replaceFile(const std::filesystem::path& file, std::string_view content, mode_t mode)
{
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    if (!makeDirectories(dir)) return dir.string() + ": " + errorText(errno);

    // Beside the target, since rename cannot cross file systems.
    std::string temporary = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // created with mode 0600
    if (fd < 0) return dir.string() + ": " + errorText(errno);
    // The fsync must come before the rename, or a crash could leave the new name on content that
    // never reached the disk.
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, content) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return file.string() + ": " + errorText(error);
    }
    ::close(fd);
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return file.string() + ": " + errorText(error);
    }
    // Make the rename itself durable.
    if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}

} // namespace brimvale
