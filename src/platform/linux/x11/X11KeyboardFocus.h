#pragma once

#include <xcb/xproto.h>

class QWindow;

namespace brimvale {

// Hands the X keyboard to a window that never takes it by itself (a dock, a window the window
// manager does not focus), and back to the window that had it. The focus is set directly rather
// than asked of the window manager: many refuse to activate a dock, and some then give the focus
// to a window of their own choice, the program's other window among them.
//
// Main thread only, on Qt's xcb connection; does nothing without one. The window must outlive it.
class X11KeyboardFocus {
public:
    explicit X11KeyboardFocus(QWindow& window);

    // The window takes the keyboard; the window that had it is kept for giveBack().
    void take();
    // If the window still holds the keyboard, it goes back to the window that had it, or where
    // that has gone, to the window the window manager names active, else to the root. A keyboard
    // the user has meanwhile given to another window stays there.
    void giveBack();

private:
    xcb_window_t focus() const;
    bool exists(xcb_window_t window) const;
    // The window manager's active window (_NET_ACTIVE_WINDOW); XCB_NONE if it names none.
    xcb_window_t activeWindow();

    QWindow& window_;
    xcb_connection_t* connection_;
    xcb_window_t previous_ = XCB_NONE;
    // Asked of the server the first time it is needed, and kept.
    xcb_atom_t activeWindowProperty_ = XCB_ATOM_NONE;
};

} // namespace brimvale
