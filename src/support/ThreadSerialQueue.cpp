#include "support/ThreadSerialQueue.h"

#include <pthread.h>

#include <utility>

namespace brimvale {

ThreadSerialQueue::ThreadSerialQueue(std::string label) : label_(std::move(label))
{
    thread_ = std::thread([this] { run(); });
}

ThreadSerialQueue::~ThreadSerialQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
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

void ThreadSerialQueue::schedule(TimePoint due, Entry entry)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.emplace(std::tuple{due, sequence_++}, std::move(entry));
    }
    wake_.notify_one();
}

void ThreadSerialQueue::run()
{
    // Linux limits thread names to 15 characters; the end of the label is the telling part.
    const std::string name = label_.size() > 15 ? label_.substr(label_.size() - 15) : label_;
    pthread_setname_np(pthread_self(), name.c_str());

    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = tasks_.begin();
        const TimePoint due = std::get<0>(first->first);
        if (due > std::chrono::steady_clock::now()) {
            wake_.wait_until(lock, due);
            continue;
        }
        Entry entry = std::move(first->second);
        tasks_.erase(first);
        if (entry.cancelled && entry.cancelled->load()) continue;
        if (entry.interval > Duration::zero()) {
            // Timers keep their cadence; firings missed while a task ran long are not made up.
            const TimePoint next = std::max(due + entry.interval, std::chrono::steady_clock::now());
            tasks_.emplace(std::tuple{next, sequence_++}, entry);
        }
        lock.unlock();
        entry.task();
        lock.lock();
    }
}

} // namespace brimvale
