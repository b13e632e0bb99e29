#include "platform/linux/DesktopSession.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

struct SessionCase {
    const char* name;
    SessionEnvironment environment;
    bool layerShell;
    DesktopSession expected;
    // Whether the compositor had to be asked.
    bool asked;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case is shown as raw
// bytes.
void PrintTo(const SessionCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChooseDesktopSession : public ::testing::TestWithParam<SessionCase> {};

TEST_P(ChooseDesktopSession, FromTheEnvironmentAndTheCompositor)
{
    const SessionCase& c = GetParam();
    bool asked = false;
    const DesktopSession chosen = chooseDesktopSession(c.environment, [&] {
        asked = true;
        return c.layerShell;
    });
    EXPECT_EQ(chosen, c.expected);
    // Catches a needless question as well as a missing one, even when the chosen session is right.
    EXPECT_EQ(asked, c.asked);
}

using enum DesktopSession;

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseDesktopSession,
    ::testing::Values(
        SessionCase{"X11Session", {"", "x11", ""}, true, X11, false},
        SessionCase{"NothingSaid", {"", "", ""}, true, X11, false},
        SessionCase{"SwayOrPlasma", {"", "wayland", "wayland-1"}, true, WaylandLayerShell, true},
        SessionCase{"Gnome", {"", "wayland", "wayland-0"}, false, XWayland, true},
        SessionCase{"DisplayWithoutSessionType", {"", "", "wayland-0"}, true, WaylandLayerShell, true},
        SessionCase{"SessionTypeWithoutDisplay", {"", "wayland", ""}, false, XWayland, true},
        SessionCase{"UserAskedForXcb", {"xcb", "wayland", "wayland-1"}, true, XWayland, false},
        SessionCase{"UserAskedForWaylandWithoutLayerShell", {"wayland", "wayland", "wayland-0"}, false, XWayland, true},
        SessionCase{"UserAskedForXcbOnX11", {"xcb", "x11", ""}, true, X11, false},
        SessionCase{"AnotherPlatformIsLeftAsNamed", {"offscreen", "wayland", "wayland-1"}, true, X11, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopSession, QtRunsOnWaylandOnlyWithTheLayerShellAndFallsBackOnX11)
{
    // Qt tries the names in order, so xcb is used if the wayland plugin cannot start.
    EXPECT_STREQ(qtPlatformFor(DesktopSession::WaylandLayerShell), "wayland;xcb");
    EXPECT_STREQ(qtPlatformFor(DesktopSession::XWayland), "xcb");
    EXPECT_STREQ(qtPlatformFor(DesktopSession::X11), "xcb");
}

} // namespace
} // namespace brimvale
