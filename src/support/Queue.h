#pragma once

#include "support/Time.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace brimvale {

// A move-only handle of a delayed task or a repeating timer. Cancelling it, or destroying it,
// makes sure the task does not run (again); a task already running finishes. Safe to cancel
// from any thread.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<std::atomic<bool>> cancelled) : cancelled_(std::move(cancelled)) {}
    TaskHandle(const TaskHandle&) = delete;
    TaskHandle& operator=(const TaskHandle&) = delete;
    TaskHandle(TaskHandle&& other) noexcept = default;
    TaskHandle& operator=(TaskHandle&& other) noexcept
    {
        if (this != &other) {
            cancel();
            cancelled_ = std::move(other.cancelled_);
        }
        return *this;
    }
    ~TaskHandle() { cancel(); }

    void cancel()
    {
        if (cancelled_) cancelled_->store(true);
        cancelled_.reset();
    }
    // True while the handle refers to a task that may still run.
    bool isPending() const { return cancelled_ && !cancelled_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

// A serial executor: tasks run one at a time, in the order they fall due (posting order for
// equal times). The main queue and the media, artwork and camera queues are all executors.
// Every call may come from any thread; tasks run on the executor's own thread.
class Executor {
public:
    using Task = std::function<void()>;

    virtual ~Executor() = default;

    // Runs `task` soon, after the tasks already due.
    virtual void post(Task task) = 0;
    // Runs `task` once after `delay`, unless the handle is cancelled or dropped first.
    [[nodiscard]] virtual TaskHandle postAfter(Duration delay, Task task) = 0;
    // Runs `task` every `interval`, first one interval from now, until the handle is cancelled or dropped.
    [[nodiscard]] virtual TaskHandle repeatEvery(Duration interval, Task task) = 0;

protected:
    static std::shared_ptr<std::atomic<bool>> newCancelFlag() { return std::make_shared<std::atomic<bool>>(false); }
};

} // namespace brimvale
