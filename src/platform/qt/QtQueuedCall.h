#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
#define BRIMVALE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BRIMVALE_THREAD_SANITIZER 1
#endif
#endif

#ifdef BRIMVALE_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>

#include <memory>
#endif

namespace brimvale {

#ifdef BRIMVALE_THREAD_SANITIZER
namespace detail {

// Work on its way through Qt's event queue, telling ThreadSanitizer the order Qt keeps there under
// locks the sanitizer cannot see (Qt is not built with it). Each copy synchronises on its own
// address, which the other side knows without reading the copy: the last move, into Qt's call
// object, comes before the run, and the run before the destruction on whichever thread Qt drops
// its last reference. A blocking caller learns of the run through `waiter`.
template <typename Work> class OrderedWork {
public:
    OrderedWork(Work work, void* waiter)
        : work_(std::move(work))
        , waiter_(waiter)
    {
    }
    OrderedWork(OrderedWork&& other) noexcept
        : work_(std::move(other.work_))
        , waiter_(other.waiter_)
    {
        __tsan_release(this);
    }
    OrderedWork(const OrderedWork& other)
        : work_(other.work_)
        , waiter_(other.waiter_)
    {
        __tsan_release(this);
    }
    OrderedWork& operator=(const OrderedWork&) = delete;
    ~OrderedWork() { __tsan_acquire(this); }

    void operator()()
    {
        __tsan_acquire(this);
        work_();
        // Read before the release: once released, Qt may destroy this copy on another thread.
        void* const waiter = waiter_;
        __tsan_release(this);
        if (waiter) __tsan_release(waiter);
    }

private:
    Work work_;
    void* waiter_;
};

} // namespace detail
#endif

// Runs `work` on the thread of `context` through Qt's event queue: later (Qt::QueuedConnection),
// or at once while the caller waits (Qt::BlockingQueuedConnection). What the caller did before
// happens before the work; with a blocking call the work happens before the return.
template <typename Work> void invokeQueued(QObject* context, Work work, Qt::ConnectionType type)
{
#ifdef BRIMVALE_THREAD_SANITIZER
    // A blocking caller waits on an address of its own, freed (and forgotten by the sanitizer)
    // after the call.
    const auto waiter = type == Qt::BlockingQueuedConnection ? std::make_unique<char>() : nullptr;
    QMetaObject::invokeMethod(context, detail::OrderedWork<Work>(std::move(work), waiter.get()), type);
    if (waiter) __tsan_acquire(waiter.get());
#else
    QMetaObject::invokeMethod(context, std::move(work), type);
#endif
}

} // namespace brimvale
