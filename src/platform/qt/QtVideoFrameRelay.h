#pragma once

#include <QObject>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>

#include <mutex>

namespace brimvale {

// Hands the frames another thread draws to whichever video sink the main thread shows now. Only
// the newest frame waits for the main thread, so a busy main thread skips frames rather than
// queueing them; and the main thread changes where frames go without waiting for the thread that
// draws them.
//
// Made, retargeted and destroyed on the main thread; post() from any thread, until destruction.
class QtVideoFrameRelay final : public QObject {
public:
    // Any thread: `frame` replaces a frame not yet delivered.
    void post(const QVideoFrame& frame);
    // Where frames go from the next delivery on; null for nowhere. Held weakly.
    void setTarget(QVideoSink* sink) { target_ = sink; }

private:
    void deliver();

    std::mutex mutex_;
    QVideoFrame latest_;
    // Whether a delivery is queued on the main thread.
    bool pending_ = false;
    QPointer<QVideoSink> target_;
};

} // namespace brimvale
