/*
 * Supplies X connections and atoms, and sets up dock windows. makeDockWindow() works through Qt's
 * properties and flags before the native window exists; showOnEveryDesktop() writes to the native
 * window itself, so it comes after makeDockWindow() and before show().
 */
#include "platform/linux/x11/XcbSupport.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace brimvale {

xcb_connection_t* qtXcbConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_connection_t* xcbConnectOwn()
{
    static std::mutex connecting;
    const std::lock_guard lock(connecting);
    return xcb_connect(nullptr, nullptr);
}

xcb_atom_t xcbAtom(xcb_connection_t* connection, const char* name)
{
    // Blocks for a round trip to the server. The reply is malloc'ed and ours to free.
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void makeDockWindow(QWindow& window)
{
    // Qt's xcb platform reads the EWMH window type from this property when it makes the window;
    // 0x4 is _NET_WM_WINDOW_TYPE_DOCK in Qt's own flag values.
    window.setProperty("_q_xcb_wm_window_type", 0x4);
    window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
}

void showOnEveryDesktop(QWindow& window)
{
    xcb_connection_t* connection = qtXcbConnection();
    if (!connection) return;
    const xcb_atom_t desktop = xcbAtom(connection, "_NET_WM_DESKTOP");
    if (desktop == XCB_ATOM_NONE) return;
    const std::uint32_t everyDesktop = 0xFFFFFFFF;
    // winId() creates the native window if there is none yet. The request travels on Qt's own
    // connection, and the server handles one connection's requests in order, so it takes effect
    // before a later show() maps the window.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), desktop,
                        XCB_ATOM_CARDINAL, 32, 1, &everyDesktop);
}

} // namespace brimvale
