#pragma once

#include "app/OverlayPanel.h"
#include "platform/linux/wayland/WaylandLayerShell.h"
#include "platform/qt/QtPanelPointerEvents.h"

#include <QObject>
#include <QPoint>
#include <QRegion>

#include <memory>

namespace brimvale {

class ArtworkCache;
class Clock;
class Executor;
class IslandViewModel;
class QtIslandScene;
class WaylandClickCatcher;

// The overlay panel on a Wayland compositor with the layer shell: a layer surface in the overlay
// layer, anchored to the top edge of the output in use, with no exclusive zone. Wayland shows a
// program the pointer only over its own surfaces, so the panel takes input in the region the
// platform gives (Qt sets a window's input region through its mask there) and reports the pointer
// as it enters, moves over and leaves it. While the island is open a click catcher over the rest
// of the output takes the first click beside it.
//
// It asks for the keyboard while a text field is edited and while the island the hot key opened
// is open (Escape then closes it); an island the pointer opened takes it only when the user clicks
// into it. A surface whose output goes is made again on the output in use, or on the next one to
// come.
//
// Main thread only. Owned by the application delegate; destroying it closes the window. The layer
// shell must outlive it.
class LayerShellOverlayPanel final : public QObject, public OverlayPanel {
    Q_OBJECT
public:
    // The views show covers from `artworkCache`, held weakly; the main queue must outlive the panel.
    LayerShellOverlayPanel(std::shared_ptr<IslandViewModel> viewModel, const Clock& clock,
                           std::weak_ptr<ArtworkCache> artworkCache, Executor& mainQueue, WaylandLayerShell& layerShell,
                           PanelRegionInput input);
    ~LayerShellOverlayPanel() override;

    Rect frame() const override;
    void setFrame(const Rect& frame) override;
    void setIgnoresMouseEvents(bool) override {}
    void setInputRegion(const HoverInputRegion& region) override;
    void setTakesKeyboardFocus(bool takes) override;

private:
    // Where the panel is, in Qt's coordinates of the desktop: Qt keeps no position for a surface it
    // does not place itself.
    QRect geometry() const;
    // The input region, in window coordinates, as the window's mask.
    void applyInputRegion();
    // While the island is open: the click catcher over the rest of the output, which leaves out
    // `panelInput` (Qt's coordinates of the desktop).
    void followOutsidePresses(const QRegion& panelInput);
    // What the layer surface asks of the compositor's keyboard.
    void followKeyboard();
    // Gives the window its layer role and shows it, unless there is no output yet.
    void attachLayerSurface();
    // Once the compositor has closed the surface: the window made again.
    void replaceClosedLayerSurface();

    // Destroyed once the events it is handling are over: a press on it may close the island.
    struct DeleteLater {
        void operator()(QObject* object) const;
    };

    std::unique_ptr<QtIslandScene> scene_;
    WaylandLayerShell& layerShell_;
    const PanelRegionInput input_;
    std::unique_ptr<QtPanelPointerEvents> pointerEvents_;
    std::unique_ptr<WaylandClickCatcher, DeleteLater> clickCatcher_;
    std::unique_ptr<WaylandLayerSurface> layerSurface_;
    WaylandLayerSurface::Keyboard keyboard_ = WaylandLayerSurface::Keyboard::none;
    // Screen coordinates; until the first region, one pixel, for an empty region would be the
    // whole surface.
    HoverInputRegion inputRegion_;
    QPoint position_;
    bool takesKeyboardFocus_ = false;
};

} // namespace brimvale
