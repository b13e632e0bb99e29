#pragma once

#include "support/Queue.h"

#include <QObject>
#include <QPointer>

namespace brimvale {

// The main queue of the running program: tasks run on the Qt main thread's event loop.
// Callable from any thread. Tasks still pending when the queue is destroyed are dropped.
class QtMainQueue final : public Executor {
public:
    QtMainQueue();
    ~QtMainQueue() override;
    QtMainQueue(const QtMainQueue&) = delete;
    QtMainQueue& operator=(const QtMainQueue&) = delete;

    void post(Task task) override;
    TaskHandle postAfter(Duration delay, Task task) override;
    TaskHandle repeatEvery(Duration interval, Task task) override;

private:
    // Lives on the main thread; tasks and timers are its children, so they end with it.
    QObject* context_;
};

} // namespace brimvale
