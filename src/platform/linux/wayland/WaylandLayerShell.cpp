#include "platform/linux/wayland/WaylandLayerShell.h"

#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace brimvale {

namespace {

// The newest version whose messages this program knows.
constexpr std::uint32_t knownVersion = 4;

struct Found {
    zwlr_layer_shell_v1* shell = nullptr;
    std::uint32_t version = 0;
};

void announce(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
{
    auto* found = static_cast<Found*>(data);
    if (found->shell || std::strcmp(interface, zwlr_layer_shell_v1_interface.name) != 0) return;
    found->version = std::min(version, knownVersion);
    found->shell =
        static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, found->version));
}

void withdraw(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registryListener = {announce, withdraw};

} // namespace

std::unique_ptr<WaylandLayerShell> WaylandLayerShell::connect()
{
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
    if (!display) return nullptr;
    // A registry of our own on Qt's connection; its events are dispatched with Qt's default queue,
    // which the round trip runs here once.
    Found found;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &found);
    wl_display_roundtrip(display);
    if (!found.shell) {
        wl_registry_destroy(registry);
        return nullptr;
    }
    return std::make_unique<WaylandLayerShell>(Passkey{}, display, registry, found.shell, found.version);
}

WaylandLayerShell::WaylandLayerShell(Passkey, wl_display* display, wl_registry* registry, zwlr_layer_shell_v1* shell,
                                     std::uint32_t version)
    : display_(display)
    , registry_(registry)
    , shell_(shell)
    , version_(version)
{
}

WaylandLayerShell::~WaylandLayerShell()
{
    if (version_ >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION) zwlr_layer_shell_v1_destroy(shell_);
    else wl_proxy_destroy(reinterpret_cast<wl_proxy*>(shell_));
    wl_registry_destroy(registry_);
}

std::unique_ptr<WaylandLayerSurface> WaylandLayerShell::attach(QWindow& window, const Placement& placement,
                                                               std::function<void()> onClosed)
{
    window.create();
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window));
    if (!surface) return nullptr;
    zwlr_layer_surface_v1* layerSurface = zwlr_layer_shell_v1_get_layer_surface(
        shell_, surface, nullptr, static_cast<std::uint32_t>(placement.layer), placement.scope);
    auto result = std::make_unique<WaylandLayerSurface>(window, layerSurface, version_, std::move(onClosed));
    zwlr_layer_surface_v1_set_anchor(layerSurface, placement.anchors);
    zwlr_layer_surface_v1_set_size(layerSurface, static_cast<std::uint32_t>(placement.width),
                                   static_cast<std::uint32_t>(placement.height));
    zwlr_layer_surface_v1_set_exclusive_zone(layerSurface, placement.exclusiveZone);
    zwlr_layer_surface_v1_set_keyboard_interactivity(layerSurface,
                                                     ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    // The first commit carries no buffer; the compositor answers it with a configuration, which
    // must be acknowledged before Qt attaches the window's first frame.
    wl_surface_commit(surface);
    wl_display_roundtrip(display_);
    return result;
}

WaylandLayerSurface::WaylandLayerSurface(QWindow& window, zwlr_layer_surface_v1* surface, std::uint32_t version,
                                         std::function<void()> onClosed)
    : window_(window)
    , surface_(surface)
    , version_(version)
    , onClosed_(std::move(onClosed))
{
    static const zwlr_layer_surface_v1_listener listener = {&WaylandLayerSurface::configure,
                                                            &WaylandLayerSurface::close};
    zwlr_layer_surface_v1_add_listener(surface_, &listener, this);
}

WaylandLayerSurface::~WaylandLayerSurface()
{
    zwlr_layer_surface_v1_destroy(surface_);
}

void WaylandLayerSurface::setKeyboard(Keyboard keyboard)
{
    std::uint32_t value = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE;
    if (keyboard == Keyboard::exclusive) value = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE;
    // A shell older than on-demand keyboards gives none: asking for all of it instead would take
    // the keys from the window the user types in whenever the pointer passes the island.
    if (keyboard == Keyboard::onDemand
        && version_ >= ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND_SINCE_VERSION)
        value = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND;
    zwlr_layer_surface_v1_set_keyboard_interactivity(surface_, value);
    requestFrame();
}

void WaylandLayerSurface::setSize(int width, int height)
{
    zwlr_layer_surface_v1_set_size(surface_, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    requestFrame();
}

void WaylandLayerSurface::configure(void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial, std::uint32_t,
                                    std::uint32_t)
{
    // The panel keeps the size it asked for; the acknowledgement goes with its next frame.
    zwlr_layer_surface_v1_ack_configure(surface, serial);
    static_cast<WaylandLayerSurface*>(data)->requestFrame();
}

void WaylandLayerSurface::close(void* data, zwlr_layer_surface_v1*)
{
    auto* self = static_cast<WaylandLayerSurface*>(data);
    if (self->closed_) return;
    self->closed_ = true;
    if (self->onClosed_) self->onClosed_();
}

void WaylandLayerSurface::requestFrame()
{
    // Layer state is applied with the surface's next commit, which Qt makes with its next frame.
    if (auto* quick = qobject_cast<QQuickWindow*>(&window_)) quick->update();
    else window_.requestUpdate();
}

} // namespace brimvale
