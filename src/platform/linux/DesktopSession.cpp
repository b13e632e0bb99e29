#include "platform/linux/DesktopSession.h"

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

namespace brimvale {

namespace {

std::string_view environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

void announce(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    if (std::strcmp(interface, "zwlr_layer_shell_v1") == 0) *static_cast<bool*>(data) = true;
}

void withdraw(void*, wl_registry*, uint32_t) {}

// Reads the compositor's list of globals once, on a connection of its own.
bool compositorOffersLayerShell()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;
    bool offered = false;
    static const wl_registry_listener listener = {announce, withdraw};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return answered && offered;
}

} // namespace

DesktopSession desktopSessionOfThisProcess()
{
    return chooseDesktopSession({environmentValue("QT_QPA_PLATFORM"), environmentValue("XDG_SESSION_TYPE"),
                                 environmentValue("WAYLAND_DISPLAY")},
                                &compositorOffersLayerShell);
}

const char* qtPlatformFor(DesktopSession session)
{
    // Without Qt's Wayland plugin (a build from source without qt6-wayland), Qt takes the next one:
    // the island then runs through XWayland, as the platform's log says.
    return session == DesktopSession::WaylandLayerShell ? "wayland;xcb" : "xcb";
}

} // namespace brimvale
