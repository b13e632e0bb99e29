#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QWindow;
struct wl_display;
struct wl_registry;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;

namespace brimvale {

class WaylandLayerSurface;

// The compositor's layer shell (zwlr_layer_shell_v1), reached through Qt's own Wayland connection:
// it gives a Qt window the role of a layer surface, which the compositor keeps in a layer above
// (or below) every application window, anchored to edges of an output. Qt 6.4 cannot ask for that
// itself. With QT_WAYLAND_USE_BYPASSWINDOWMANAGERHINT=1 in the environment before the application
// starts, Qt gives a window flagged Qt::BypassWindowManagerHint a surface without a role of Qt's
// own, which this gives its role before the window is first shown.
//
// Main thread only, with the QGuiApplication on the "wayland" platform. Outlives its surfaces.
class WaylandLayerShell {
    struct Passkey {};

public:
    // Null when Qt is not on Wayland or the compositor offers no layer shell.
    static std::unique_ptr<WaylandLayerShell> connect();

    WaylandLayerShell(Passkey, wl_display* display, wl_registry* registry, zwlr_layer_shell_v1* shell,
                      std::uint32_t version);
    ~WaylandLayerShell();
    WaylandLayerShell(const WaylandLayerShell&) = delete;
    WaylandLayerShell& operator=(const WaylandLayerShell&) = delete;

    // The protocol's values.
    enum class Layer : std::uint32_t { background = 0, bottom = 1, top = 2, overlay = 3 };
    enum Anchor : std::uint32_t { top = 1, bottom = 2, left = 4, right = 8 };

    struct Placement {
        Layer layer = Layer::overlay;
        std::uint32_t anchors = Anchor::top;
        // 0 in a dimension whose opposite edges are both anchored: the output's extent.
        int width = 0;
        int height = 0;
        // -1: neither moved for other surfaces' zones nor reserving one of its own.
        int exclusiveZone = -1;
        // What the compositor may show about the surface's purpose.
        const char* scope = "brimvale";
    };

    // Gives `window` (created, never shown yet) the layer role on the output the compositor picks,
    // which is the one in use, and waits for the compositor's first configuration, so that the
    // window can then be shown. Null when the window has no Wayland surface. A compositor without
    // an output closes the surface at once, before configuring it: see isClosed().
    // `onClosed` runs when the compositor closes the surface later (its output went away), in the
    // middle of Qt's Wayland event handling: it must only schedule what follows.
    std::unique_ptr<WaylandLayerSurface> attach(QWindow& window, const Placement& placement,
                                                std::function<void()> onClosed = {});

private:
    wl_display* display_;
    wl_registry* registry_;
    zwlr_layer_shell_v1* shell_;
    std::uint32_t version_;
};

// One window's layer role. Changes take effect with the window's next frame, which each call
// asks Qt for. Destroying it takes the role away; the window must not be shown again after that.
class WaylandLayerSurface {
public:
    enum class Keyboard { none, exclusive, onDemand };

    WaylandLayerSurface(QWindow& window, zwlr_layer_surface_v1* surface, std::uint32_t version,
                        std::function<void()> onClosed);
    ~WaylandLayerSurface();
    WaylandLayerSurface(const WaylandLayerSurface&) = delete;
    WaylandLayerSurface& operator=(const WaylandLayerSurface&) = delete;

    // Whether the compositor gives the surface the keyboard. On-demand (the keyboard when the user
    // clicks into the surface) needs version 4 of the protocol; before it, none.
    void setKeyboard(Keyboard keyboard);
    void setSize(int width, int height);
    // The compositor closed the surface (its output went away, or there was none); the window
    // must be destroyed and made again.
    bool isClosed() const { return closed_; }

private:
    static void configure(void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial, std::uint32_t width,
                          std::uint32_t height);
    static void close(void* data, zwlr_layer_surface_v1* surface);
    void requestFrame();

    QWindow& window_;
    zwlr_layer_surface_v1* surface_;
    std::uint32_t version_;
    std::function<void()> onClosed_;
    bool closed_ = false;
};

} // namespace brimvale
