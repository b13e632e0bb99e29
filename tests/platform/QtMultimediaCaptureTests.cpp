// The camera service on Qt Multimedia, on a machine without a camera, and the relay of its frames.
#include "RunUntil.h"
#include "platform/qt/QtMultimediaCapture.h"
#include "platform/qt/QtVideoFrameRelay.h"
#include "platform/qt/QtMainQueue.h"
#include "services/CameraService.h"
#include "support/ThreadSerialQueue.h"

#include <QCameraDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QThread>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace brimvale {
namespace {

using ::testing::ElementsAre;
using Status = CameraService::Status;

// These tests are about a machine without a camera, as the test machines are.
bool hasCamera()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

TEST(QtMultimediaCapture, WithoutACameraNothingConnectsAndNothingRuns)
{
    // With a camera present connectDefaultCamera() could succeed, so the test is skipped there
    // rather than failed.
    if (hasCamera()) GTEST_SKIP() << "this machine has a camera";
    QtMultimediaCapture capture;
    // A missing camera shows only in connectDefaultCamera(), not here: being allowed to use
    // cameras and having one are separate answers.
    EXPECT_EQ(capture.authorization(), CameraCapture::Authorization::authorized);
    EXPECT_FALSE(capture.connectDefaultCamera());
    // Asked twice, because a failed connect must not leave something behind that makes the next
    // one report success.
    EXPECT_FALSE(capture.connectDefaultCamera());
    capture.startRunning();
    EXPECT_FALSE(capture.isRunning());
    capture.stopRunning();
}

TEST(QtMultimediaCapture, StartEndsUnavailableAndALaterStartTriesAgain)
{
    if (hasCamera()) GTEST_SKIP() << "this machine has a camera";
    QtMainQueue mainQueue;
    ThreadSerialQueue cameraQueue("brimvale.camera");
    // The queues are declared before the service, so they are destroyed after it. The subscription
    // comes last and goes first, before the list its callback writes to.
    auto service = CameraService::make(std::make_unique<QtMultimediaCapture>(), mainQueue, cameraQueue);
    std::vector<Status> statuses;
    const auto subscription = service->status.subscribe([&](Status s) { statuses.push_back(s); });
    EXPECT_TRUE(service->isAuthorized());

    service->start();
    // The count takes in the status heard before any start: stopped, starting and unavailable make
    // 3, the second start adds 2, the stop 1. Waiting for each total keeps the next call from
    // overtaking the outcome of the last. An ASSERT inside runUntil() leaves only runUntil(), so
    // the macro is what ends the test on a timeout.
    ASSERT_NO_FATAL_FAILURE(runUntil([&] { return statuses.size() == 3; }, std::chrono::seconds(30)));
    service->start();
    ASSERT_NO_FATAL_FAILURE(runUntil([&] { return statuses.size() == 5; }, std::chrono::seconds(30)));
    service->stop();
    ASSERT_NO_FATAL_FAILURE(runUntil([&] { return statuses.size() == 6; }, std::chrono::seconds(30)));

    EXPECT_THAT(statuses, ElementsAre(Status::stopped, Status::starting, Status::unavailable, Status::starting,
                                      Status::unavailable, Status::stopped));
}

TEST(QtMultimediaCapture, MirroringIsHandedToTheAttachedSurface)
{
    struct Surface final : QtCameraPreviewSurface {
        QVideoSink sink;
        std::vector<bool> heard;
        // The sink is handed out for writing from a const method; the cast is valid because no
        // Surface here is itself const.
        QVideoSink* videoSink() const override { return const_cast<QVideoSink*>(&sink); }
        void setMirrored(bool mirrored) override { heard.push_back(mirrored); }
    };
    QtMultimediaCapture capture;
    ASSERT_TRUE(capture.canMirrorPreview());
    capture.setPreviewMirrored(true); // before any surface: kept for the first one

    Surface first;
    capture.attachPreview(&first);
    capture.setPreviewMirrored(false);
    Surface second;
    capture.attachPreview(&second);
    capture.setPreviewMirrored(true);
    // Detaching also comes before the surfaces are destroyed, which happens while capture still
    // exists. The false set next must reach neither: first has heard true on attaching and then
    // false, second false on attaching and then true.
    capture.attachPreview(nullptr);
    capture.setPreviewMirrored(false);

    EXPECT_THAT(first.heard, ElementsAre(true, false));
    EXPECT_THAT(second.heard, ElementsAre(false, true));
}

// The camera thread draws; the main thread shows. Frames drawn faster than the main thread takes
// them leave only the newest to show, and the sink shown now gets it, on the main thread.
TEST(QtVideoFrameRelay, TheNewestFrameReachesTheSinkShownNowOnTheMainThread)
{
    struct Watched {
        QVideoSink sink;
        std::vector<int> widths;
        bool offMainThread = false;
        Watched()
        {
            QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [this](const QVideoFrame& frame) {
                widths.push_back(frame.width());
                offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
            });
        }
    };
    // The width serves as the frame's number, so the widths a sink records tell which frames
    // reached it and in what order.
    const auto frameOfWidth = [](int width) {
        return QVideoFrame(QVideoFrameFormat(QSize(width, 1), QVideoFrameFormat::Format_BGRA8888));
    };
    QtVideoFrameRelay relay;
    const auto drawElsewhere = [&](int from, int to) {
        std::thread camera([&] {
            for (int width = from; width <= to; ++width)
                relay.post(frameOfWidth(width));
        });
        // Joining before events are processed makes the outcome certain: the main thread can take
        // nothing while frames 1 to 100 are posted, so only 100 is left to deliver.
        camera.join();
        QCoreApplication::processEvents();
    };

    Watched first;
    relay.setTarget(&first.sink);
    drawElsewhere(1, 100);
    EXPECT_THAT(first.widths, ElementsAre(100));

    Watched second;
    relay.setTarget(&second.sink);
    drawElsewhere(101, 101);
    relay.setTarget(nullptr);
    // Frame 102 is posted with no target, so neither list may contain it.
    drawElsewhere(102, 102);
    auto gone = std::make_unique<Watched>();
    relay.setTarget(&gone->sink);
    // Frame 103 is posted while its sink is alive and delivered after the sink is destroyed. No
    // list can show the result; the relay just must not touch the dead sink.
    relay.post(frameOfWidth(103));
    gone.reset(); // the view went before the frame arrived
    QCoreApplication::processEvents();

    EXPECT_THAT(first.widths, ElementsAre(100));
    EXPECT_THAT(second.widths, ElementsAre(101));
    EXPECT_FALSE(first.offMainThread || second.offMainThread);
}

} // namespace
} // namespace brimvale
