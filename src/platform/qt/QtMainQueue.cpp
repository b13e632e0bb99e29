#include "platform/qt/QtMainQueue.h"

#include "platform/qt/QtQueuedCall.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace brimvale {

namespace {

std::chrono::milliseconds toTimerInterval(Duration duration)
{
    // QTimer counts whole milliseconds; round up so that nothing fires before it is due.
    return std::chrono::ceil<std::chrono::milliseconds>(std::max(duration, Duration::zero()));
}

} // namespace

QtMainQueue::QtMainQueue()
    : context_(new QObject)
{
    context_->moveToThread(QCoreApplication::instance()->thread());
}

QtMainQueue::~QtMainQueue()
{
    // Deleting from another thread than the main one would race with running timers.
    if (QThread::currentThread() == context_->thread()) {
        delete context_;
    } else {
        context_->deleteLater();
    }
}

void QtMainQueue::post(Task task)
{
    invokeQueued(context_, std::move(task), Qt::QueuedConnection);
}

TaskHandle QtMainQueue::postAfter(Duration delay, Task task)
{
    auto cancelled = newCancelFlag();
    const auto interval = toTimerInterval(delay);
    if (interval == std::chrono::milliseconds::zero()) {
        // A timer would put the task behind everything posted meanwhile; a task due now keeps its
        // place among the tasks posted now.
        invokeQueued(
            context_,
            [cancelled, task = std::move(task)] {
                if (!cancelled->load()) task();
            },
            Qt::QueuedConnection);
        return TaskHandle(cancelled);
    }
    invokeQueued(
        context_,
        [context = context_, cancelled, interval, task = std::move(task)]() mutable {
            if (cancelled->load()) return;
            QTimer::singleShot(interval, Qt::PreciseTimer, context, [cancelled, task = std::move(task)] {
                if (!cancelled->load()) task();
            });
        },
        Qt::QueuedConnection);
    return TaskHandle(cancelled);
}

TaskHandle QtMainQueue::repeatEvery(Duration interval, Task task)
{
    auto cancelled = newCancelFlag();
    const auto period = std::max(toTimerInterval(interval), std::chrono::milliseconds(1));
    invokeQueued(
        context_,
        [context = context_, cancelled, period, task = std::move(task)]() mutable {
            if (cancelled->load()) return;
            auto* timer = new QTimer(context);
            timer->setTimerType(Qt::PreciseTimer);
            timer->setInterval(period);
            QObject::connect(timer, &QTimer::timeout, timer, [timer, cancelled, task = std::move(task)] {
                if (cancelled->load()) {
                    timer->stop();
                    timer->deleteLater();
                    return;
                }
                task();
            });
            timer->start();
        },
        Qt::QueuedConnection);
    return TaskHandle(cancelled);
}

} // namespace brimvale
