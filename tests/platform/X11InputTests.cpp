// The pointer, the screens and the press and motion feeds on a real X server (Xvfb at 1920 × 1080
// with openbox), driven by xdotool through XTEST as a user's mouse would be.
#include "notch/NotchMetrics.h"
#include "platform/qt/QtLocalMouseDownMonitor.h"
#include "platform/qt/QtPointerLocation.h"
#include "platform/qt/QtScreenCoordinates.h"
#include "platform/qt/QtScreenList.h"
#include "platform/linux/x11/X11RawInputMonitor.h"
#include "ChildProcess.h"
#include "RunUntil.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace brimvale {
namespace {

// Runs xdotool to its end: the server has then seen what it asked for.
void xdotool(const QStringList& arguments)
{
    std::vector<std::string> command{"xdotool"};
    for (const QString& argument : arguments)
        command.push_back(argument.toStdString());
    ASSERT_EQ(testing::ChildProcess::run(command), 0) << "xdotool " << arguments.join(' ').toStdString();
}

std::string text(const Rect& r)
{
    return "(" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ", " + std::to_string(r.size.width) +
           ", " + std::to_string(r.size.height) + ")";
}

struct ConversionCase {
    const char* name;
    QRect primary;
    QRect area;
    Rect expected;
    QPoint pixel;
    Point expectedCentre;
    friend void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }
};

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, QtRectanglesAndPixelsBecomePointsUpwardsFromThePrimaryScreensBottomLeft)
{
    const auto& c = GetParam();
    const QtScreenCoordinates coordinates(c.primary);
    EXPECT_EQ(coordinates.rect(c.area), c.expected) << text(coordinates.rect(c.area));
    const Point centre = coordinates.pixelCentre(c.pixel);
    EXPECT_EQ(centre, c.expectedCentre) << centre.x << ", " << centre.y;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, Conversion,
    ::testing::Values(ConversionCase{"PrimaryAtTheOrigin", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080),
                                     Rect(0, 0, 1920, 1080), QPoint(10, 0), Point{10.5, 1079.5}},
                      ConversionCase{"TopPanelLeavesTheVisibleFrameShortAtTheTop", QRect(0, 0, 1920, 1080),
                                     QRect(0, 28, 1920, 1052), Rect(0, 0, 1920, 1052), QPoint(1919, 1079),
                                     Point{1919.5, 0.5}},
                      ConversionCase{"SecondScreenToTheLeftTopAligned", QRect(0, 0, 1920, 1080),
                                     QRect(-1728, 0, 1728, 1117), Rect(-1728, -37, 1728, 1117), QPoint(-1718, 0),
                                     Point{-1717.5, 1079.5}},
                      ConversionCase{"SecondScreenAbove", QRect(0, 0, 1920, 1080), QRect(200, -900, 1440, 900),
                                     Rect(200, 1080, 1440, 900), QPoint(300, -900), Point{300.5, 1979.5}},
                      ConversionCase{"PrimaryBelowAnotherScreen", QRect(0, 900, 1920, 1080), QRect(200, 0, 1440, 900),
                                     Rect(200, 1080, 1440, 900), QPoint(200, 900), Point{200.5, 1079.5}},
                      // QT_SCALE_FACTOR=2 on a 1920 × 1080 display: Qt already speaks in logical pixels.
                      ConversionCase{"ScaledByTwoIsLogicalAlready", QRect(0, 0, 960, 540), QRect(0, 0, 960, 540),
                                     Rect(0, 0, 960, 540), QPoint(5, 0), Point{5.5, 539.5}}),
    [](const auto& info) { return std::string(info.param.name); });

// These also run with QT_SCALE_FACTOR=2, where the display is half as many logical pixels.
class XvfbScreen : public ::testing::Test {
protected:
    const double scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    const double width = std::round(1920 / scale);
    const double height = std::round(1080 / scale);
};

TEST_F(XvfbScreen, TheScreenListIsTheXvfbScreen)
{
    const QByteArray requestedScale = qgetenv("QT_SCALE_FACTOR");
    ASSERT_EQ(scale, requestedScale.isEmpty() ? 1.0 : requestedScale.toDouble()) << "the scaled run must scale";
    QtScreenList list;
    ASSERT_EQ(list.screens().size(), 1u);
    const ScreenDescription& screen = list.screens().front();
    EXPECT_EQ(list.mainScreen(), &screen);
    EXPECT_NE(screen.id, 0u);
    EXPECT_EQ(screen.frame, Rect(0, 0, width, height)) << text(screen.frame);
    EXPECT_EQ(screen.frame.unionWith(screen.visibleFrame), screen.frame) << text(screen.visibleFrame);
    EXPECT_EQ(screen.safeAreaTopInset, 0);
    EXPECT_FALSE(screen.auxiliaryTopLeftArea || screen.auxiliaryTopRightArea);
}

TEST_F(XvfbScreen, APointerOnTheTopRowIsOnTheScreenAndAtTheNotch)
{
    QtScreenList list;
    QtPointerLocation pointer;
    // xdotool speaks in device pixels; 20 is a whole logical pixel at either scale.
    xdotool({"mousemove", "20", "0"});
    runUntil([&] { return pointer.current().y > height - 1; });
    EXPECT_EQ(pointer.current(), (Point{20 / scale + 0.5, height - 0.5}));

    const ScreenDescription& screen = list.screens().front();
    EXPECT_TRUE(screen.frame.containsPointer(pointer.current()));
    xdotool({"mousemove", QString::number(std::lround(width / 2 * scale)), "0"});
    runUntil([&] { return pointer.current().x > 20 / scale + 1; });
    EXPECT_TRUE(NotchMetrics::triggerRect(screen).contains(pointer.current()))
        << pointer.current().x << ", " << pointer.current().y << " " << text(NotchMetrics::triggerRect(screen));
}

class RawInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        monitor = X11RawInputMonitor::create();
        ASSERT_TRUE(monitor) << "no XInput 2 on the test display";
        presses = monitor->install([this] { ++pressCount; });
        motions = monitor->watchMotion([this] { ++motionCount; });
    }

    std::unique_ptr<X11RawInputMonitor> monitor;
    int pressCount = 0;
    int motionCount = 0;
    Subscription presses;
    Subscription motions;
};

// Every check of "nothing arrived" is closed by a later event that must arrive: X delivers events
// in order, so once the later one is here, the earlier ones would have been too.
TEST_F(RawInput, APressReachesTheMonitorOnceAndTheWheelDoesNot)
{
    xdotool({"mousemove", "400", "400"}); // over the bare desktop, where openbox opens no menu
    xdotool({"click", "1"});
    xdotool({"click", "4"});
    xdotool({"click", "5"});
    xdotool({"click", "8"}); // a side button counts like any other
    xdotool({"mousemove_relative", "1", "1"});
    runUntil([&] { return motionCount > 0; });
    EXPECT_EQ(pressCount, 2);
}

TEST_F(RawInput, DeviceMotionReachesTheMotionFeedAndAWarpDoesNot)
{
    xdotool({"mousemove", "300", "300"});
    xdotool({"click", "1"});
    runUntil([&] { return pressCount > 0; });
    EXPECT_EQ(motionCount, 0) << "a warp is no device motion";

    xdotool({"mousemove_relative", "5", "5"});
    runUntil([&] { return motionCount > 0; });
    EXPECT_EQ(pressCount, 1);
}

TEST_F(RawInput, NothingArrivesOnceTheTokensEnd)
{
    presses.reset();
    motions.reset();
    auto later = monitor->install([] {});
    int sentinel = 0;
    auto last = monitor->watchMotion([&] { ++sentinel; });
    xdotool({"click", "1"});
    xdotool({"mousemove_relative", "2", "2"});
    runUntil([&] { return sentinel > 0; });
    EXPECT_EQ(pressCount + motionCount, 0);
}

TEST(LocalPresses, APressInOurOwnWindowReachesTheLocalMonitorOnceAndOneElsewhereDoesNot)
{
    QtLocalMouseDownMonitor local;
    int localCount = 0;
    auto token = local.install([&] { ++localCount; });
    // Every press, ours or not: the count that closes the story.
    auto raw = X11RawInputMonitor::create();
    ASSERT_TRUE(raw);
    int rawCount = 0;
    auto rawToken = raw->install([&] { ++rawCount; });

    QWindow window;
    window.setGeometry(100, 100, 200, 200);
    window.show();
    runUntil([&] { return window.isExposed(); });
    const QPoint centre = window.mapToGlobal(QPoint(100, 100)) * window.devicePixelRatio();
    xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y())});
    xdotool({"click", "1"});
    xdotool({"mousemove", "1500", "900"});
    xdotool({"click", "1"});
    // X delivers in order: once the second press is seen, the window has had the first.
    runUntil([&] { return rawCount == 2; });
    EXPECT_EQ(localCount, 1);
}

} // namespace
} // namespace brimvale
