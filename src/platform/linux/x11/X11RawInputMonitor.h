#pragma once

#include "notch/MouseDownMonitor.h"
#include "support/Signal.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace brimvale {

// Sees every button press and every pointer motion on the X11 display, whichever window they go
// to, ours included, through XInput 2 raw events on the root windows, selected on Qt's own xcb
// connection and read through a native event filter. Presses are the global mouse-down monitor
// (wheel "buttons" 4 to 7 are scrolling, not presses); motion tells the hover source to sample.
//
// Raw events come from input devices, XTEST included (xdotool mousemove_relative, click), but not
// from pointer warps (XWarpPointer, a plain xdotool mousemove): a warp moves the pointer without
// a device moving, and is seen only at the next sample made for another reason.
//
// Needs a QGuiApplication on the xcb platform; made, used and destroyed on the GUI thread, which
// is where handlers are called, while the event is being dispatched. The composition root owns
// it; destroying it deselects the events and removes the filter, after which no handler runs.
class X11RawInputMonitor final : public MouseDownMonitor, private QAbstractNativeEventFilter {
    struct Passkey {};

public:
    // Null where the application does not run on X11 or the server has no XInput 2: the caller
    // then falls back to a timer for sampling and to presses in its own windows.
    static std::unique_ptr<X11RawInputMonitor> create();

    X11RawInputMonitor(Passkey, xcb_connection_t* connection, std::uint8_t inputOpcode);
    ~X11RawInputMonitor() override;
    X11RawInputMonitor(const X11RawInputMonitor&) = delete;
    X11RawInputMonitor& operator=(const X11RawInputMonitor&) = delete;

    Subscription install(std::function<void()> onMouseDown) override;
    // Calls `onMotion` for every raw motion event, until the token ends.
    [[nodiscard]] Subscription watchMotion(std::function<void()> onMotion);

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void select(std::uint32_t mask);

    xcb_connection_t* connection_;
    std::uint8_t inputOpcode_;
    Signal<> mouseDown_;
    Signal<> motion_;
};

} // namespace brimvale
