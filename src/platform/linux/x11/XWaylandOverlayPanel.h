#pragma once

#include "app/OverlayPanel.h"
#include "platform/linux/x11/X11KeyboardFocus.h"
#include "platform/qt/QtPanelPointerEvents.h"

#include <QObject>

#include <memory>

namespace brimvale {

class ArtworkCache;
class Clock;
class Executor;
class IslandViewModel;
class QtIslandScene;

// The overlay panel of a Wayland session without the layer shell (GNOME): an X11 dock window
// through XWayland. XWayland shows an X program the pointer only over its own windows, and Mutter
// gives an X window input over all of its bounds, whatever its input shape says, also where
// Wayland windows lie below. So the window's own bounds are the input region (the trigger area while
// the island is closed, the island while it is open) and the island as drawn: it moves and resizes
// with them, while the views stay where the panel puts them (see IslandWindowBounds). Clicks
// anywhere else reach the windows below.
//
// No program of XWayland sees a click elsewhere. While the panel holds the keyboard (a text field
// being edited, or the island the hot key opened, which Escape then closes), a click into another
// window takes the keyboard from it, as it takes it from a pop-up: that counts as the click beside
// the open island.
//
// Main thread only. Owned by the application delegate; destroying it closes the window.
class XWaylandOverlayPanel final : public QObject, public OverlayPanel {
    Q_OBJECT
public:
    // The views show covers from `artworkCache`, held weakly; the main queue must outlive the panel.
    XWaylandOverlayPanel(std::shared_ptr<IslandViewModel> viewModel, const Clock& clock,
                         std::weak_ptr<ArtworkCache> artworkCache, Executor& mainQueue, PanelRegionInput input);
    ~XWaylandOverlayPanel() override;

    Rect frame() const override { return frame_; }
    void setFrame(const Rect& frame) override;
    void setIgnoresMouseEvents(bool) override {}
    void setInputRegion(const HoverInputRegion& region) override;
    void setTakesKeyboardFocus(bool takes) override;

private:
    // Moves and resizes the window over what must take input and what is drawn now.
    void updateBounds();
    // The keyboard while the island holds it.
    void followKeyboard();
    void activeChanged();

    std::unique_ptr<QtIslandScene> scene_;
    const PanelRegionInput input_;
    X11KeyboardFocus keyboard_;
    std::unique_ptr<QtPanelPointerEvents> pointerEvents_;
    Rect frame_ = initialFrame;
    HoverInputRegion region_;
    // The window's bounds now, in screen coordinates; null before the first.
    Rect bounds_ = Rect::null();
    bool takesKeyboardFocus_ = false;
    // Whether the keyboard the panel asked for has arrived since it asked.
    bool holdsKeyboard_ = false;
};

} // namespace brimvale
