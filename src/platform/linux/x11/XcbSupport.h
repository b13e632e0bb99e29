#pragma once

#include <xcb/xproto.h>

class QWindow;

namespace brimvale {

// Qt's own connection to the X server; null when Qt is not on X11 (xcb).
xcb_connection_t* qtXcbConnection();

// A connection of its own to the default display, for a thread of ours; check it with
// xcb_connection_has_error. libXau keeps the authority file's name in one static buffer, so
// connections opened on two threads at once could read each other's: they are opened one at a time.
xcb_connection_t* xcbConnectOwn();

// The atom of `name`, made if needed; XCB_ATOM_NONE if the server does not answer.
xcb_atom_t xcbAtom(xcb_connection_t* connection, const char* name);

// Makes `window`, before it is first created, a dock: above ordinary windows, out of the taskbar
// and the window switcher, its place left alone by the window manager, and on every desktop.
void makeDockWindow(QWindow& window);
// Asks for a created dock to be on every desktop, before the window manager first reads it: not
// every window manager puts docks there by itself (openbox keeps them on the first).
void showOnEveryDesktop(QWindow& window);

} // namespace brimvale
