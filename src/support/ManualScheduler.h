#pragma once

#include "support/Queue.h"
#include "support/Time.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace brimvale {

// Runs every queue of a test in virtual time on the calling thread, deterministically.
//
// All executors made here share one timeline: tasks run in order of due time, then of posting.
// Time moves only when the test says so, and the scheduler is also the clock, so timestamps and
// timers agree. Nothing runs until the test calls runReady() or advanceBy().
class ManualScheduler final : public Clock {
public:
    explicit ManualScheduler(Timestamp start = Timestamp{800'000'000.0});
    ~ManualScheduler() override;
    ManualScheduler(const ManualScheduler&) = delete;
    ManualScheduler& operator=(const ManualScheduler&) = delete;

    Timestamp now() const override;
    Duration elapsed() const { return elapsed_; }

    // The main queue, and further serial queues, all driven by this scheduler.
    Executor& mainQueue();
    // The scheduler owns the queues it makes; they live as long as it does.
    Executor& makeQueue(std::string label);

    // Runs every task that is due now, including ones those tasks post for now.
    void runReady();
    // Moves time forward by `delta`, running each task when its due time is reached.
    void advanceBy(Duration delta);
    void advanceBySeconds(double seconds);
    // Moves time to the next pending task and runs what is due then; false when nothing is pending.
    bool advanceToNextTask();

    // Tasks and timers waiting to run (cancelled ones are not counted).
    std::size_t pendingCount() const;

private:
    class Queue;
    struct Entry {
        std::function<void()> task;
        std::shared_ptr<std::atomic<bool>> cancelled;
        Duration interval; // zero for one-shot tasks
        std::string queue;
    };
    using Key = std::tuple<Duration, std::uint64_t>;

    void schedule(Duration due, Entry entry);
    // Runs the earliest task due at or before `limit`; false when there is none.
    bool runNext(Duration limit);

    Timestamp start_;
    Duration elapsed_{0};
    std::uint64_t sequence_ = 0;
    std::map<Key, Entry> tasks_;
    std::unique_ptr<Queue> mainQueue_;
    std::vector<std::unique_ptr<Queue>> queues_;
};

} // namespace brimvale
