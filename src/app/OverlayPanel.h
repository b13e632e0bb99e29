#pragma once

#include "notch/HoverInputRegion.h"
#include "support/Geometry.h"

namespace brimvale {

// Port: the borderless, transparent, always-on-top window that hosts the island at the top centre
// of a screen. The platform builds it around the island's root view and orders it front as part
// of its construction; it starts out letting every click through to the windows below.
//
// Called on the main thread only. The application delegate owns the panel (std::shared_ptr) for
// the life of the application; others hold it weakly. Destroying it closes the window.
class OverlayPanel {
public:
    // Where a newly built panel sits until it is first positioned (screen coordinates).
    static constexpr Rect initialFrame{0, 0, 720, 310};

    virtual ~OverlayPanel() = default;

    // The panel's frame on the desktop now (screen coordinates, points, y upwards).
    virtual Rect frame() const = 0;
    // Moves and sizes the panel at once, without animation.
    virtual void setFrame(const Rect& frame) = 0;
    // True: clicks, scrolling and drops pass through to the windows below. False: the panel takes them.
    virtual void setIgnoresMouseEvents(bool ignores) = 0;
    // Where a desktop shows the panel the pointer only over the panel's own input (Wayland, and
    // XWayland): the panel takes input in `region` alone and lets clicks elsewhere through, and
    // setIgnoresMouseEvents() no longer applies. A panel on a desktop with a global pointer
    // ignores this.
    virtual void setInputRegion(const HoverInputRegion& region) { (void)region; }
    // True: the panel takes the keyboard, so that a text field of the island gets the typing.
    // False: it gives the keyboard back to the window that had it before, if that is still there.
    // The panel never takes the keyboard by itself, and giving back what it does not hold does nothing.
    virtual void setTakesKeyboardFocus(bool takes) = 0;
};

// A panel that exists only as its frame: where no window can be shown.
class NullOverlayPanel final : public OverlayPanel {
public:
    Rect frame() const override { return frame_; }
    void setFrame(const Rect& frame) override { frame_ = frame; }
    void setIgnoresMouseEvents(bool) override {}
    void setTakesKeyboardFocus(bool) override {}

private:
    Rect frame_ = initialFrame;
};

} // namespace brimvale
