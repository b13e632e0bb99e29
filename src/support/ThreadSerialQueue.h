#pragma once

#include "support/Queue.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>

namespace brimvale {

// A serial queue backed by one thread of its own: the media, artwork and camera queues of the
// running program. Tasks run one at a time in due order. Destroying the queue waits for the
// running task, drops the rest and joins the thread.
class ThreadSerialQueue final : public Executor {
public:
    explicit ThreadSerialQueue(std::string label);
    ~ThreadSerialQueue() override;
    ThreadSerialQueue(const ThreadSerialQueue&) = delete;
    ThreadSerialQueue& operator=(const ThreadSerialQueue&) = delete;

    void post(Task task) override;
    TaskHandle postAfter(Duration delay, Task task) override;
    TaskHandle repeatEvery(Duration interval, Task task) override;

    const std::string& label() const { return label_; }

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    struct Entry {
        Task task;
        std::shared_ptr<std::atomic<bool>> cancelled;
        Duration interval;
    };

    void schedule(TimePoint due, Entry entry);
    void run();

    std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::tuple<TimePoint, std::uint64_t>, Entry> tasks_;
    std::uint64_t sequence_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace brimvale
