// The camera service on Qt Multimedia, on a machine without a camera.
#include "platform/qt/QtMultimediaCapture.h"
#include "platform/qt/QtMainQueue.h"
#include "services/CameraService.h"
#include "support/ThreadSerialQueue.h"

#include <QCameraDevice>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QVideoSink>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ::testing::ElementsAre;
using Status = CameraService::Status;

// Runs the main thread's events until `done` holds or a generous bound passes.
template <class Predicate> bool processEventsUntil(Predicate done)
{
    QDeadlineTimer deadline(std::chrono::seconds(30));
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// These tests are about a machine without a camera, as the test machines are.
bool hasCamera()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

TEST(QtMultimediaCapture, WithoutACameraNothingConnectsAndNothingRuns)
{
    if (hasCamera()) GTEST_SKIP() << "this machine has a camera";
    QtMultimediaCapture capture;
    EXPECT_EQ(capture.authorization(), CameraCapture::Authorization::authorized);
    EXPECT_FALSE(capture.connectDefaultCamera());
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
    auto service = CameraService::make(std::make_unique<QtMultimediaCapture>(), mainQueue, cameraQueue);
    std::vector<Status> statuses;
    const auto subscription = service->status.subscribe([&](Status s) { statuses.push_back(s); });
    EXPECT_TRUE(service->isAuthorized());

    service->start();
    ASSERT_TRUE(processEventsUntil([&] { return statuses.size() == 3; }));
    service->start();
    ASSERT_TRUE(processEventsUntil([&] { return statuses.size() == 5; }));
    service->stop();
    ASSERT_TRUE(processEventsUntil([&] { return statuses.size() == 6; }));

    EXPECT_THAT(statuses, ElementsAre(Status::stopped, Status::starting, Status::unavailable, Status::starting,
                                      Status::unavailable, Status::stopped));
}

TEST(QtMultimediaCapture, MirroringIsHandedToTheAttachedSurface)
{
    struct Surface final : QtCameraPreviewSurface {
        QVideoSink sink;
        std::vector<bool> heard;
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
    capture.attachPreview(nullptr);
    capture.setPreviewMirrored(false);

    EXPECT_THAT(first.heard, ElementsAre(true, false));
    EXPECT_THAT(second.heard, ElementsAre(false, true));
}

} // namespace
} // namespace brimvale
