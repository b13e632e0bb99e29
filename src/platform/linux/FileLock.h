#pragma once

#include <filesystem>
#include <optional>

namespace brimvale {

// An exclusive advisory lock (flock) on a file, held for as long as this object lives, and let go
// by the system when the process ends however it ends. The file is made if need be and never
// removed: a removed lock file lets the next two processes lock two different files of one name.
// Other processes that take the lock the same way see it; within one process, each acquisition
// is separate too.
class FileLock {
public:
    // The lock, or nullopt with errno set: EWOULDBLOCK when another holder has it.
    static std::optional<FileLock> tryAcquire(const std::filesystem::path& path);

    // A lock of nothing, for a process that goes on without one.
    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    ~FileLock();

private:
    explicit FileLock(int fd)
        : fd_(fd)
    {
    }

    int fd_ = -1;
};

} // namespace brimvale
