/*
 * post() keeps the newest frame and queues one deliver() at a time, which empties the slot under
 * the mutex but calls the sink after releasing it.
 */
#include "platform/qt/QtVideoFrameRelay.h"

#include <utility>

namespace brimvale {

void QtVideoFrameRelay::post(const QVideoFrame& frame)
{
    {
        const std::lock_guard lock(mutex_);
        latest_ = frame;
        if (std::exchange(pending_, true)) return;
    }
    QMetaObject::invokeMethod(this, &QtVideoFrameRelay::deliver, Qt::QueuedConnection);
}

void QtVideoFrameRelay::deliver()
{
    QVideoFrame frame;
    {
        const std::lock_guard lock(mutex_);
        frame = std::exchange(latest_, QVideoFrame());
        pending_ = false;
    }
    if (target_) target_->setVideoFrame(frame);
}

} // namespace brimvale
