#include "media/ScriptRunner.h"

#include "support/Text.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

extern char** environ;

namespace brimvale {

namespace {

// Closes a descriptor once, whichever way the call ends.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd)
        : fd_(fd)
    {
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    int get() const { return fd_; }
    void close()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

using Clock = std::chrono::steady_clock;

std::string errorText(int error)
{
    return std::strerror(error);
}

// What is left of the run for poll, rounded up so that a wake-up never comes before the deadline.
int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left, 0, INT_MAX));
}

// Waits until the process behind `exitWatch` has exited; false when the deadline came first.
bool waitForExit(int exitWatch, Clock::time_point deadline)
{
    pollfd fd{exitWatch, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&fd, 1, millisecondsUntil(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// Writes the script and reads the output at the same time, so that neither side can wait for
// the other whatever the sizes; the output is still read to its end before the child is waited for.
// False when the deadline came before the end of the output.
bool exchange(int input, int output, std::string_view script, std::string& printed, FileDescriptor& inputOwner,
              Clock::time_point deadline)
{
    std::size_t written = 0;
    if (script.empty()) inputOwner.close();
    std::array<char, 16384> buffer{};
    bool outputOpen = true;
    while (outputOpen) {
        std::array<pollfd, 2> fds{};
        nfds_t count = 0;
        fds[count++] = {output, POLLIN, 0};
        const bool writing = inputOwner.get() >= 0;
        if (writing) fds[count++] = {input, POLLOUT, 0};
        const int ready = ::poll(fds.data(), count, millisecondsUntil(deadline));
        if (ready == 0) return false;
        if (ready < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (writing && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            // MSG_NOSIGNAL: a child that exits without reading its input must not kill us by SIGPIPE.
            // MSG_DONTWAIT: a blocking send would wait for the whole rest, not just what fits.
            const ssize_t n =
                ::send(input, script.data() + written, script.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) written += static_cast<std::size_t>(n);
            if (written == script.size() || (n < 0 && errno != EINTR && errno != EAGAIN)) inputOwner.close();
        }
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            const ssize_t n = ::read(output, buffer.data(), buffer.size());
            if (n > 0) {
                printed.append(buffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                outputOpen = false;
            }
        }
    }
    inputOwner.close();
    return true;
}

} // namespace

ScriptRunner::ScriptRunner(SystemLog& log, std::string executable, std::chrono::milliseconds timeout)
    : log_(log)
    , executable_(std::move(executable))
    , timeout_(timeout)
{
}

std::optional<std::string> ScriptRunner::run(std::string_view script) const
{
    const auto deadline = Clock::now() + timeout_;
    // Standard input is one end of a socket pair rather than a pipe so that writing can use
    // MSG_NOSIGNAL; to the child it reads like any other input. Close-on-exec keeps these ends
    // out of children that other threads start meanwhile.
    int inputPair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputPair) != 0) {
        log_.write("osascript launch failed: " + errorText(errno));
        return std::nullopt;
    }
    FileDescriptor inputOurs(inputPair[0]);
    FileDescriptor inputChild(inputPair[1]);
    ::shutdown(inputOurs.get(), SHUT_RD);
    int outputPipe[2];
    if (::pipe2(outputPipe, O_CLOEXEC) != 0) {
        log_.write("osascript launch failed: " + errorText(errno));
        return std::nullopt;
    }
    FileDescriptor outputOurs(outputPipe[0]);
    FileDescriptor outputChild(outputPipe[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputChild.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputChild.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // The child starts with default signal handling and an empty mask, whatever this thread has.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipeOnly);
    // A process group of its own, so that a time-out kills whatever the child started as well:
    // a helper left behind would keep the output pipe open for the next run to trip over.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::string path = executable_;
    char* argv[] = {path.data(), nullptr};
    pid_t child = -1;
    const int spawnError = ::posix_spawn(&child, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawnError != 0) {
        log_.write("osascript launch failed: " + errorText(spawnError));
        return std::nullopt;
    }
    inputChild.close();
    outputChild.close();

    // The child is not reaped before the waitpid below, so its process id (and group id) cannot be
    // reused meanwhile. Without a process descriptor (a kernel older than 5.3) the wait that
    // follows the end of the output is the only unbounded step left.
    // The system call is made directly: glibc 2.36 declares pidfd_open without C linkage for C++.
    const FileDescriptor exitWatch(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));

    std::string printed;
    const bool outputEnded = exchange(inputOurs.get(), outputOurs.get(), script, printed, inputOurs, deadline);
    const bool exited = outputEnded && (exitWatch.get() < 0 || waitForExit(exitWatch.get(), deadline));
    if (!exited) ::kill(-child, SIGKILL);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}

    if (!exited || !isValidUtf8(printed)) return std::nullopt;
    if (!printed.empty() && printed.back() == '\n') printed.pop_back();
    return printed;
}

} // namespace brimvale
