#pragma once

#include "support/Queue.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>

namespace brimvale {

// A serial queue backed by one thread of its own: the media, artwork and camera queues of the
// running program. Tasks run one at a time in due order.
//
// The queue is owned by the program's composition root, never by the services that post to it,
// so no task can end it from its own thread. The root stops it with stop() before the services
// go; destroying a queue that was not stopped drops what is pending and waits a bounded time for
// the running task. Every wait is bounded: a task that hangs (a peer that never answers) leaves
// its thread behind rather than hanging the program's exit.
class ThreadSerialQueue final : public Executor {
public:
    // How long destruction waits for a running task before leaving the thread behind.
    static constexpr std::chrono::seconds destructionTimeout{2};

    explicit ThreadSerialQueue(std::string label);
    ~ThreadSerialQueue() override;
    ThreadSerialQueue(const ThreadSerialQueue&) = delete;
    ThreadSerialQueue& operator=(const ThreadSerialQueue&) = delete;

    void post(Task task) override;
    TaskHandle postAfter(Duration delay, Task task) override;
    TaskHandle repeatEvery(Duration interval, Task task) override;

    // Finishes the work already asked for, then ends the thread: tasks due now run (and what they
    // post for now), delayed tasks and timers are dropped, and later posts are ignored. Waits at
    // most `timeout`. True when the thread has ended; false when a task was still running, which
    // is left to finish on its own: whatever that task uses must then be left alive. Called from
    // any thread but the queue's own; a second call answers at once.
    bool stop(Duration timeout);

    const std::string& label() const { return label_; }

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    struct Entry {
        Task task;
        std::shared_ptr<std::atomic<bool>> cancelled;
        Duration interval;
    };
    enum class Phase { running, draining, stopped };
    // Shared with the thread, so that a thread left behind never touches a destroyed queue.
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable finished;
        std::map<std::tuple<TimePoint, std::uint64_t>, Entry> tasks;
        std::uint64_t sequence = 0;
        Phase phase = Phase::running;
        bool threadDone = false;
    };

    void schedule(TimePoint due, Entry entry);
    bool finish(Phase phase, Duration timeout);
    static void run(const std::shared_ptr<State>& state, const std::string& name);

    std::string label_;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace brimvale
