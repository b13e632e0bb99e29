#include "support/ThreadSerialQueue.h"

#include <pthread.h>

#include <utility>

namespace brimvale {

ThreadSerialQueue::ThreadSerialQueue(std::string label)
    : label_(std::move(label))
    , state_(std::make_shared<State>())
{
    // Linux limits thread names to 15 characters; the end of the label is the telling part.
    std::string name = label_.size() > 15 ? label_.substr(label_.size() - 15) : label_;
    thread_ = std::thread([state = state_, name = std::move(name)] { run(state, name); });
}

ThreadSerialQueue::~ThreadSerialQueue()
{
    finish(Phase::stopped, destructionTimeout);
}

void ThreadSerialQueue::post(Task task)
{
    schedule(std::chrono::steady_clock::now(), {std::move(task), nullptr, Duration::zero()});
}

TaskHandle ThreadSerialQueue::postAfter(Duration delay, Task task)
{
    auto flag = newCancelFlag();
    schedule(std::chrono::steady_clock::now() + std::max(delay, Duration::zero()),
             {std::move(task), flag, Duration::zero()});
    return TaskHandle(flag);
}

TaskHandle ThreadSerialQueue::repeatEvery(Duration interval, Task task)
{
    interval = std::max(interval, Duration(std::chrono::microseconds(100)));
    auto flag = newCancelFlag();
    schedule(std::chrono::steady_clock::now() + interval, {std::move(task), flag, interval});
    return TaskHandle(flag);
}

bool ThreadSerialQueue::stop(Duration timeout)
{
    return finish(Phase::draining, timeout);
}

void ThreadSerialQueue::schedule(TimePoint due, Entry entry)
{
    {
        std::lock_guard lock(state_->mutex);
        switch (state_->phase) {
        case Phase::running: break;
        // While draining only work for now is still taken: a task may hand its last step on.
        case Phase::draining:
            if (entry.interval > Duration::zero() || due > std::chrono::steady_clock::now()) return;
            break;
        case Phase::stopped: return;
        }
        state_->tasks.emplace(std::tuple{due, state_->sequence++}, std::move(entry));
        // Woken under the lock: once it is released the task may run and end this queue, and with
        // the last thread gone its state, so nothing here may be touched after that.
        state_->wake.notify_one();
    }
}

bool ThreadSerialQueue::finish(Phase phase, Duration timeout)
{
    if (!thread_.joinable()) return true;
    if (std::this_thread::get_id() == thread_.get_id()) {
        // Joining from the queue's own thread would never return.
        std::lock_guard lock(state_->mutex);
        state_->phase = Phase::stopped;
        thread_.detach();
        return false;
    }
    // Dropped tasks are destroyed outside the lock: what they captured may post on its way out.
    decltype(State::tasks) dropped;
    std::unique_lock lock(state_->mutex);
    if (state_->phase == Phase::running) {
        state_->phase = phase;
        const TimePoint now = std::chrono::steady_clock::now();
        for (auto it = state_->tasks.begin(); it != state_->tasks.end();) {
            const auto current = it++;
            const bool keep = phase == Phase::draining && current->second.interval == Duration::zero() &&
                              std::get<0>(current->first) <= now;
            if (!keep) dropped.insert(state_->tasks.extract(current));
        }
    } else {
        state_->phase = Phase::stopped;
        dropped.swap(state_->tasks);
    }
    state_->wake.notify_all();
    lock.unlock();
    dropped.clear();
    lock.lock();
    const bool done = state_->finished.wait_for(lock, timeout, [&] { return state_->threadDone; });
    lock.unlock();
    if (done) {
        thread_.join();
    } else {
        thread_.detach();
    }
    return done;
}

void ThreadSerialQueue::run(const std::shared_ptr<State>& state, const std::string& name)
{
    pthread_setname_np(pthread_self(), name.c_str());

    std::unique_lock lock(state->mutex);
    while (state->phase != Phase::stopped) {
        if (state->tasks.empty()) {
            if (state->phase == Phase::draining) break;
            state->wake.wait(lock);
            continue;
        }
        auto first = state->tasks.begin();
        const TimePoint due = std::get<0>(first->first);
        if (due > std::chrono::steady_clock::now()) {
            state->wake.wait_until(lock, due);
            continue;
        }
        Entry entry = std::move(first->second);
        state->tasks.erase(first);
        if (entry.cancelled && entry.cancelled->load()) continue;
        if (entry.interval > Duration::zero()) {
            // Timers keep their cadence; firings missed while a task ran long are not made up.
            const TimePoint next = std::max(due + entry.interval, std::chrono::steady_clock::now());
            state->tasks.emplace(std::tuple{next, state->sequence++}, entry);
        }
        lock.unlock();
        entry.task();
        // The task is destroyed here, outside the lock: what it captured may post on its way out.
        entry = {};
        lock.lock();
    }
    auto dropped = std::move(state->tasks);
    state->tasks.clear();
    lock.unlock();
    dropped.clear();
    lock.lock();
    state->threadDone = true;
    state->finished.notify_all();
}

} // namespace brimvale
