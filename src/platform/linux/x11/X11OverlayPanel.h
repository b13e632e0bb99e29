#pragma once

#include "app/OverlayPanel.h"
#include "platform/linux/x11/X11KeyboardFocus.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <xcb/xproto.h>

#include <memory>

namespace brimvale {

class ArtworkCache;
class Clock;
class Executor;
class IslandViewModel;
class QtIslandScene;

// The overlay panel of an X11 session: a dock window as large as the panel, with the island's
// views in it. The program sees the pointer and the presses everywhere, so the panel takes input as
// setIgnoresMouseEvents() says: while the island is closed an empty input shape lets every click
// through, on the window and on any frame a window manager put around it.
//
// It takes the keyboard while the island holds it (a text field edited, or the island the hot key
// opened), and then hands it back. Without a compositor transparent pixels would show black, so
// the window's shape then follows the island as it is drawn. Also the panel on any Qt platform
// other than X11 and Wayland (offscreen, vnc), where every X step is left out.
//
// Main thread only. Owned by the application delegate; destroying it closes the window and ends
// the views, and with them their share of the view model.
class X11OverlayPanel final : public QObject, public OverlayPanel, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The views show covers from `artworkCache`, held weakly; the main queue must outlive the panel.
    X11OverlayPanel(std::shared_ptr<IslandViewModel> viewModel, const Clock& clock,
                    std::weak_ptr<ArtworkCache> artworkCache, Executor& mainQueue);
    ~X11OverlayPanel() override;

    Rect frame() const override;
    void setFrame(const Rect& frame) override;
    void setIgnoresMouseEvents(bool ignores) override;
    void setTakesKeyboardFocus(bool takes) override;

    QtIslandScene& scene() const { return *scene_; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Reparenting window managers (openbox among them) put the panel in a frame of their own and
    // do not all copy an empty input shape onto it, so the frame would take the clicks the panel
    // lets through; the frames get the panel's input shape too.
    void shapeFrameInput();
    // Whether a compositor draws our transparency; asked again only when the island changes state,
    // not on every frame of an animation.
    void checkCompositor();
    void updateShape();
    // The keyboard while the island holds it.
    void followKeyboard();

    std::unique_ptr<QtIslandScene> scene_;
    X11KeyboardFocus keyboard_;
    // Qt's; null on another Qt platform, where every X step is left out.
    xcb_connection_t* const connection_;
    const xcb_atom_t compositorSelection_;
    bool composited_ = true;
    bool ignoresMouseEvents_ = true;
    bool takesKeyboardFocus_ = false;
};

} // namespace brimvale
