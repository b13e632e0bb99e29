#pragma once

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <mutex>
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

// Where work on another thread hands its result to an object of the main thread that may be gone
// by then. The object holds the address and closes it as it goes: a call posted before that is
// dropped by Qt together with the object, and one posted after reaches nobody.
template <class Receiver> class QtReturnAddress {
    struct Box {
        std::mutex mutex;
        Receiver* receiver = nullptr;
    };

public:
    // What another thread keeps, to reach the receiver.
    class Sender {
    public:
        // Runs `reply(receiver)` on the receiver's thread, if the receiver is there then.
        template <class Reply> void post(Reply reply) const
        {
            const std::lock_guard lock(box_->mutex);
            Receiver* receiver = box_->receiver;
            if (!receiver) return;
            invokeQueued(
                receiver, [receiver, reply = std::move(reply)]() mutable { reply(*receiver); }, Qt::QueuedConnection);
        }

    private:
        friend class QtReturnAddress;
        std::shared_ptr<Box> box_;
    };

    explicit QtReturnAddress(Receiver* receiver)
        : box_(std::make_shared<Box>())
    {
        box_->receiver = receiver;
    }
    ~QtReturnAddress()
    {
        const std::lock_guard lock(box_->mutex);
        box_->receiver = nullptr;
    }
    QtReturnAddress(const QtReturnAddress&) = delete;
    QtReturnAddress& operator=(const QtReturnAddress&) = delete;

    Sender sender() const
    {
        Sender sender;
        sender.box_ = box_;
        return sender;
    }

private:
    std::shared_ptr<Box> box_;
};

} // namespace brimvale
