#include "media/ScriptRunner.h"

#include "support/Text.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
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

std::string errorText(int error)
{
    return std::strerror(error);
}

// Writes the script and reads the output at the same time, so that neither side can wait for
// the other whatever the sizes; the output is still read to its end before the child is waited for.
void exchange(int input, int output, std::string_view script, std::string& printed, FileDescriptor& inputOwner)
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
        if (::poll(fds.data(), count, -1) < 0) {
            if (errno == EINTR) continue;
            return;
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
}

} // namespace

ScriptRunner::ScriptRunner(SystemLog& log, std::string executable)
    : log_(log)
    , executable_(std::move(executable))
{
}

std::optional<std::string> ScriptRunner::run(std::string_view script) const
{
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
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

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

    std::string printed;
    exchange(inputOurs.get(), outputOurs.get(), script, printed, inputOurs);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}

    if (!isValidUtf8(printed)) return std::nullopt;
    if (!printed.empty() && printed.back() == '\n') printed.pop_back();
    return printed;
}

} // namespace brimvale
