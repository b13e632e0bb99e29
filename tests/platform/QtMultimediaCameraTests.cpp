// The camera on Qt Multimedia with a camera on the machine: the benchmarks' slow camera (a real
// GStreamer device, found as webcams are), made quick, which writes each opening and closing of
// its device to a log the test reads.
#include "RunUntil.h"
#include "platform/qt/QtMultimediaCapture.h"

#include <QCameraDevice>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct CountingSurface final : QtCameraPreviewSurface {
    QVideoSink sink;
    int frames = 0;
    CountingSurface()
    {
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [this](const QVideoFrame& frame) {
            if (frame.width() == 640) ++frames;
        });
    }
    QVideoSink* videoSink() const override { return const_cast<QVideoSink*>(&sink); }
    void setMirrored(bool) override {}
};

class QtMultimediaCamera : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString logPath = folder.filePath(QStringLiteral("camera.log"));

    void SetUp() override
    {
        qputenv("SLOW_CAMERA_LOG", QFile::encodeName(logPath));
        ASSERT_FALSE(QMediaDevices::videoInputs().isEmpty()) << "GST_PLUGIN_PATH names no camera";
    }

    // What the camera's device did, in order.
    std::vector<std::string> deviceLog() const
    {
        QFile file(logPath);
        std::vector<std::string> lines;
        if (!file.open(QIODevice::ReadOnly)) return lines;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty()) lines.push_back(line.toStdString());
        return lines;
    }
};

// A stopped camera must let its device go (the webcam's light goes out), however often the
// mirror starts and stops it, and a started one must draw into the surface again.
TEST_F(QtMultimediaCamera, TheDeviceIsOpenOnlyWhileTheCameraRunsAndItsPictureReachesTheSurface)
{
    QtMultimediaCapture capture;
    CountingSurface surface;
    capture.attachPreview(&surface);
    ASSERT_TRUE(capture.connectDefaultCamera());
    EXPECT_THAT(deviceLog(), IsEmpty()) << "connecting must not open the device";

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const int framesBefore = surface.frames;
        capture.startRunning();
        EXPECT_TRUE(capture.isRunning());
        runUntil([&] { return surface.frames > framesBefore; }, std::chrono::seconds(30));
        capture.stopRunning();
        EXPECT_FALSE(capture.isRunning());
        runUntil([&] { return deviceLog().size() == 4u * run; }, std::chrono::seconds(30));
    }
    EXPECT_THAT(deviceLog(), ElementsAre("opening", "done opening", "closing", "done closing", "opening",
                                         "done opening", "closing", "done closing"));
}

} // namespace
} // namespace brimvale
