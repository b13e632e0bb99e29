#pragma once

#include <string_view>

namespace brimvale {

// How the island meets the desktop, chosen once at start.
enum class DesktopSession {
    // An X11 session: the pointer can be read anywhere, presses are seen anywhere (XInput 2) and
    // the hot key is grabbed; the panel lets every click through while the island is closed. Also
    // any Qt platform a user names other than xcb and wayland (offscreen, vnc), left as named.
    X11,
    // A Wayland compositor with the layer shell (KDE Plasma, sway, Hyprland, Wayfire, labwc): the
    // panel is a layer surface over the top edge; it sees the pointer only over its own input
    // region, which follows the island.
    WaylandLayerShell,
    // A Wayland session without the layer shell (GNOME): the panel is an X11 window through
    // XWayland, which likewise reports the pointer only over X11 windows, so the panel takes input
    // in the same region through its X11 input shape.
    XWayland,
};

// What the environment says about the session.
struct SessionEnvironment {
    // QT_QPA_PLATFORM as the user set it; empty when unset.
    std::string_view qpaPlatform;
    // XDG_SESSION_TYPE ("x11", "wayland", "tty", ...); empty when unset.
    std::string_view sessionType;
    // WAYLAND_DISPLAY; empty when unset.
    std::string_view waylandDisplay;
};

// A session is a Wayland one when a Wayland display is named or the session says it is Wayland.
// There a user's QT_QPA_PLATFORM=xcb keeps the island on XWayland, and without the layer shell it
// goes there too, whatever the user named. `offersLayerShell` is asked only when it matters.
template <typename OffersLayerShell>
DesktopSession chooseDesktopSession(const SessionEnvironment& environment, OffersLayerShell offersLayerShell)
{
    const std::string_view platform = environment.qpaPlatform;
    if (!platform.empty() && platform != "xcb" && platform != "wayland") return DesktopSession::X11;
    const bool wayland = !environment.waylandDisplay.empty() || environment.sessionType == "wayland";
    if (!wayland) return DesktopSession::X11;
    if (platform == "xcb") return DesktopSession::XWayland;
    return offersLayerShell() ? DesktopSession::WaylandLayerShell : DesktopSession::XWayland;
}

// The session of this process's environment, asking the compositor (a connection of its own, closed
// again) whether it offers the layer shell.
DesktopSession desktopSessionOfThisProcess();

// The Qt platform plugins for a session, in Qt's order of trying: Wayland for the layer shell, with
// X11 to fall back on; X11 otherwise.
const char* qtPlatformFor(DesktopSession session);

} // namespace brimvale
