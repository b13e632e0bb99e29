#pragma once

#include "app/OverlayPanel.h"
#include "platform/linux/wayland/WaylandLayerShell.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <functional>
#include <memory>
#include <optional>

class QQuickView;
class QQuickItem;

namespace brimvale {

class ArtworkCache;
class Executor;
class IslandViewModel;
class QtCalendarIslandModel;
class QtMirrorIslandModel;
class QtIslandViewModel;
class Clock;
class WaylandClickCatcher;
class X11ClickCatcher;

// The overlay panel: a frameless, transparent, always-on-top window with the island's QML views in
// it. On X11 it is a dock window; on a Wayland compositor with the layer shell, a layer surface in
// the overlay layer anchored to the top edge, with no exclusive zone. On X11 the panel takes input
// as setIgnoresMouseEvents() says; where the desktop shows it the pointer only over its own input
// (Wayland, XWayland), it takes input in the region the platform gives, and reports the pointer
// as it enters, moves over and leaves that region.
//
// On X11 it takes the keyboard only while one of the island's text fields is being edited and the
// island is open, and then hands it back to the window that had it; it is out of the taskbar and
// the window switcher and on every desktop; while the island is closed an empty input shape lets
// every click through, on the window and on any frame a window manager put around it. Without a
// compositor transparent pixels would show black, so the window's shape then follows the island as
// it is drawn.
//
// On Wayland it also asks for the keyboard while the island the hot key opened is open, and Escape
// then closes it. A layer surface whose output goes is made again on the output in use, or on the
// next one to come. There, and through XWayland for the island the hot key opened, a click catcher
// over the rest of the screen takes the first click beside the open island.
//
// Main thread only. Owned by the application delegate; destroying it closes the window and ends
// the views, and with them their share of the view model.
class QtOverlayPanel final : public QObject, public OverlayPanel, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Told where the pointer is over the panel's input (screen coordinates), or nothing once it
    // has left it.
    using PointerHandler = std::function<void(std::optional<Point>)>;

    // Where the desktop shows the panel the pointer only over its own input (Wayland, XWayland).
    // Without a pointer handler the panel takes input as setIgnoresMouseEvents() says (X11).
    struct RegionInput {
        PointerHandler onPointer;
        // On Wayland, a press beside the open island, which no program would otherwise see.
        std::function<void()> onOutsidePress;
        // With it (it must outlive the panel) the window is a layer surface.
        WaylandLayerShell* layerShell = nullptr;
    };

    // The views show covers from `artworkCache`, held weakly; the main queue must outlive the panel.
    QtOverlayPanel(std::shared_ptr<IslandViewModel> viewModel, const Clock& clock,
                   std::weak_ptr<ArtworkCache> artworkCache, Executor& mainQueue, RegionInput regionInput);
    ~QtOverlayPanel() override;

    Rect frame() const override;
    void setFrame(const Rect& frame) override;
    void setIgnoresMouseEvents(bool ignores) override;
    void setInputRegion(const HoverInputRegion& region) override;
    void setTakesKeyboardFocus(bool takes) override;

    QQuickView& window() const { return *window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Where the window is, in Qt's coordinates of the desktop.
    QRect geometry() const;
    // The input region in window coordinates, given to the window: its input shape on X11, its
    // input region on Wayland (which Qt sets through the window's mask there).
    void applyInputRegion();
    // On Wayland while the island is open, through XWayland while the island the hot key opened is
    // open: the click catcher over the rest of the output, which leaves out `panelInput` (Qt's
    // coordinates of the desktop).
    void followOutsidePresses(const QRegion& panelInput);
    // Reparenting window managers (openbox among them) put the panel in a frame of their own and
    // do not all copy an empty input shape onto it, so the frame would take the clicks the panel
    // lets through; the frames get the panel's input shape too.
    void shapeFrameInput();
    void updateShape();
    // Whether a compositor draws our transparency; asked again only when the island changes state,
    // not on every frame of an animation.
    void checkCompositor();
    // Follows the views: the keyboard while a text field is edited in the open island.
    void followTextEditing();
    // On Wayland: what the layer surface asks of the compositor's keyboard.
    void followKeyboardOnWayland();
    // On Wayland: gives the window its layer role and shows it, unless there is no output yet.
    void attachLayerSurface();
    // On Wayland, once the compositor has closed the surface: the window made again.
    void replaceClosedLayerSurface();

    std::unique_ptr<QtIslandViewModel> island_;
    std::unique_ptr<QtCalendarIslandModel> calendar_;
    std::unique_ptr<QtMirrorIslandModel> mirror_;
    // Destroyed once the events it is handling are over: a press on it may close the island.
    struct DeleteLater {
        void operator()(QObject* object) const;
    };
    enum class Input { wholeWindow, region };

    std::unique_ptr<QQuickView> window_;
    const RegionInput regionInput_;
    const Input input_;
    std::unique_ptr<WaylandClickCatcher, DeleteLater> clickCatcher_;
    // Through XWayland, while the island the hot key opened is open.
    std::unique_ptr<X11ClickCatcher> x11ClickCatcher_;
    // Screen coordinates; until the first region, one pixel, for on Wayland an empty region would
    // be the whole surface.
    HoverInputRegion inputRegion_;
    std::unique_ptr<WaylandLayerSurface> layerSurface_;
    WaylandLayerSurface::Keyboard layerKeyboard_ = WaylandLayerSurface::Keyboard::none;
    QPoint layerPosition_;
    QQuickItem* islandItem_ = nullptr;
    bool composited_ = true;
    bool ignoresMouseEvents_ = true;
    bool takesKeyboardFocus_ = false;
    // The X window that had the keyboard before the panel took it; 0 for none.
    unsigned int previousFocus_ = 0;
};

} // namespace brimvale
