/*
 * Queues turn posts, delays and timers into entries of one ordered map, keyed by due time and then
 * by a sequence number. The queues hold no tasks themselves; they share the scheduler's map and
 * its virtual clock. The run and advance methods drain that map through runNext, which also moves
 * the clock, so a task sees its own due time as the present.
 */
#include "support/ManualScheduler.h"

#include <utility>

namespace brimvale {

class ManualScheduler::Queue final : public Executor {
public:
    Queue(ManualScheduler& scheduler, std::string label)
        : scheduler_(scheduler)
        , label_(std::move(label))
    {
    }

    void post(Task task) override
    {
        // The null flag marks a task that cannot be cancelled.
        scheduler_.schedule(scheduler_.elapsed_, {std::move(task), nullptr, Duration::zero(), label_});
    }

    TaskHandle postAfter(Duration delay, Task task) override
    {
        auto flag = newCancelFlag();
        scheduler_.schedule(scheduler_.elapsed_ + std::max(delay, Duration::zero()),
                            {std::move(task), flag, Duration::zero(), label_});
        return TaskHandle(flag);
    }

    TaskHandle repeatEvery(Duration interval, Task task) override
    {
        // A zero interval would fire forever at one instant; one nanosecond keeps time moving.
        interval = std::max(interval, Duration(1));
        auto flag = newCancelFlag();
        scheduler_.schedule(scheduler_.elapsed_ + interval, {std::move(task), flag, interval, label_});
        return TaskHandle(flag);
    }

private:
    ManualScheduler& scheduler_;
    std::string label_;
};

ManualScheduler::ManualScheduler(Timestamp start)
    : start_(start)
    , mainQueue_(std::make_unique<Queue>(*this, "main"))
{
}

ManualScheduler::~ManualScheduler() = default;

Executor& ManualScheduler::mainQueue()
{
    return *mainQueue_;
}

Timestamp ManualScheduler::now() const
{
    return start_ + secondsFromDuration(elapsed_);
}

Executor& ManualScheduler::makeQueue(std::string label)
{
    // The vector holds pointers, so references returned earlier stay valid when it grows.
    return *queues_.emplace_back(std::make_unique<Queue>(*this, std::move(label)));
}

void ManualScheduler::schedule(Duration due, Entry entry)
{
    // The sequence number makes each key unique, so entries with equal due times all stay and run
    // in posting order.
    tasks_.emplace(Key{due, sequence_++}, std::move(entry));
}

bool ManualScheduler::runNext(Duration limit)
{
    while (!tasks_.empty()) {
        auto first = tasks_.begin();
        const Duration due = std::get<0>(first->first);
        if (due > limit) return false;
        // The entry leaves the map before its task runs, because the task may itself schedule or
        // run others.
        Entry entry = std::move(first->second);
        tasks_.erase(first);
        // A cancelled entry is dropped without moving the clock, and the search goes on.
        if (entry.cancelled && entry.cancelled->load()) continue;
        elapsed_ = std::max(elapsed_, due);
        if (entry.interval > Duration::zero()) {
            // Re-arm before running, so that the task may cancel its own timer.
            schedule(due + entry.interval, entry);
        }
        entry.task();
        return true;
    }
    return false;
}

void ManualScheduler::runReady()
{
    while (runNext(elapsed_)) {}
}

void ManualScheduler::advanceBy(Duration delta)
{
    // The target is fixed before any task runs. With a 10 ns timer armed at 0, advancing by 35
    // fires it at 10, 20 and 30, then leaves the clock at 35.
    const Duration target = elapsed_ + std::max(delta, Duration::zero());
    while (runNext(target)) {}
    elapsed_ = target;
}

void ManualScheduler::advanceBySeconds(double seconds)
{
    advanceBy(durationFromSeconds(seconds));
}

bool ManualScheduler::advanceToNextTask()
{
    for (auto it = tasks_.begin(); it != tasks_.end(); it = tasks_.erase(it)) {
        if (!it->second.cancelled || !it->second.cancelled->load()) {
            // Advancing by exactly the gap also runs other tasks due at that instant.
            advanceBy(std::get<0>(it->first) - elapsed_);
            return true;
        }
    }
    return false;
}

std::size_t ManualScheduler::pendingCount() const
{
    std::size_t count = 0;
    for (const auto& [key, entry] : tasks_) {
        if (!entry.cancelled || !entry.cancelled->load()) ++count;
    }
    return count;
}

} // namespace brimvale
