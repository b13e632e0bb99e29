#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace brimvale::testing {

// A program the tests run beside themselves (xdotool, xclip, mpv, playerctl), started with
// posix_spawn in the test's environment.
//
// Not QProcess: Qt 6.4 starts children with clone(CLONE_VM | CLONE_VFORK), which the
// ThreadSanitizer runtime of GCC 12 takes for a fork of the whole multi-threaded test; from then on
// it checks nothing in that test, or ends it.
class ChildProcess {
public:
    enum class Output { captured, discarded };

    // Starts `command`, looked up in PATH, with `input` as its standard input (none: /dev/null).
    // Captured, its standard error is the test's. Discarded, both go to /dev/null: that suits a
    // program that leaves a child behind, which would hold our pipe, or the test runner's, open.
    explicit ChildProcess(const std::vector<std::string>& command, Output output = Output::captured,
                          std::optional<std::string_view> input = std::nullopt)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int inputFile = -1;
        if (input) {
            // A memory file rather than a pipe: the whole input is there before the program reads.
            inputFile = memfd_create("input", MFD_CLOEXEC);
            if (inputFile < 0 || ::write(inputFile, input->data(), input->size()) != ssize_t(input->size()) ||
                ::lseek(inputFile, 0, SEEK_SET) != 0) {
                throw std::runtime_error("could not hold the input of " + command.front());
            }
            posix_spawn_file_actions_adddup2(&actions, inputFile, STDIN_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        }
        int pipe[2] = {-1, -1};
        if (output == Output::captured) {
            // Only our end reads without blocking; the program writes as to any pipe.
            if (::pipe2(pipe, O_CLOEXEC) != 0 || ::fcntl(pipe[0], F_SETFL, O_NONBLOCK) != 0) {
                throw std::runtime_error("could not make a pipe for " + command.front());
            }
            posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        }

        std::vector<char*> argv;
        for (const std::string& argument : command)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const int failed = posix_spawnp(&pid_, argv.front(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (inputFile >= 0) ::close(inputFile);
        if (pipe[1] >= 0) ::close(pipe[1]);
        output_ = pipe[0];
        if (failed != 0) {
            if (output_ >= 0) ::close(output_);
            throw std::runtime_error("could not start " + command.front());
        }
    }
    ~ChildProcess()
    {
        if (running()) {
            kill();
            wait();
        }
        if (output_ >= 0) ::close(output_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs `command` to its end; its exit code.
    static int run(const std::vector<std::string>& command, Output output = Output::discarded)
    {
        return ChildProcess(command, output).wait();
    }

    pid_t pid() const { return pid_; }

    // Takes in what it wrote meanwhile, so that it never waits for a full pipe, and notes its end.
    bool running()
    {
        drain();
        if (exitCode_) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        drain();
        return false;
    }

    // Waits for its end, at most `bound`; its exit code (-1 when a signal ended it), or nothing
    // when it is still running.
    std::optional<int> waitFor(std::chrono::milliseconds bound)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (running()) {
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            pollfd readable{output_, POLLIN, 0};
            ::poll(&readable, output_ >= 0 ? 1 : 0, 5);
        }
        return exitCode_;
    }
    int wait() { return *waitFor(std::chrono::hours(24)); }

    void terminate() { ::kill(pid_, SIGTERM); }
    void kill() { ::kill(pid_, SIGKILL); }

    // Everything it has written to its standard output so far.
    const std::string& output()
    {
        drain();
        return written_;
    }

private:
    void drain()
    {
        if (output_ < 0) return;
        char buffer[4096];
        ssize_t count;
        while ((count = ::read(output_, buffer, sizeof buffer)) > 0)
            written_.append(buffer, static_cast<std::size_t>(count));
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::string written_;
    std::optional<int> exitCode_;
};

} // namespace brimvale::testing
