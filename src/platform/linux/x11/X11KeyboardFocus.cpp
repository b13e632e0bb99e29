/*
 * Moves the X input focus to one window and later back, using blocking queries on Qt's connection.
 * take() stores the previous holder in previous_; giveBack() consumes it, checks that it can still
 * be focused, and otherwise tries the window manager's active window, then PointerRoot. The
 * private queries use connection_ without a null check, so take() and giveBack() test it first.
 */
#include "platform/linux/x11/X11KeyboardFocus.h"

#include "platform/linux/x11/XcbSupport.h"

#include <QWindow>

#include <cstdlib>
#include <utility>

namespace brimvale {

X11KeyboardFocus::X11KeyboardFocus(QWindow& window)
    : window_(window)
    , connection_(qtXcbConnection())
{
}

xcb_window_t X11KeyboardFocus::focus() const
{
    auto* reply = xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
    std::free(reply);
    return focus;
}

bool X11KeyboardFocus::exists(xcb_window_t window) const
{
    auto* reply = xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr);
    // Being mapped is not enough: the server refuses the focus to a window with an unmapped
    // ancestor, and such a window is not viewable.
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

xcb_window_t X11KeyboardFocus::activeWindow()
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    if (activeWindowProperty_ == XCB_ATOM_NONE) activeWindowProperty_ = xcbAtom(connection_, "_NET_ACTIVE_WINDOW");
    const xcb_atom_t property = activeWindowProperty_;
    if (property == XCB_ATOM_NONE) return XCB_NONE;
    auto* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t active = XCB_NONE;
    // A property that is not set comes back with type None and length 0, so the value is read only
    // when exactly one window id arrived.
    if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) == sizeof(xcb_window_t))
        active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return active;
}

void X11KeyboardFocus::take()
{
    if (!connection_) return;
    const auto panel = static_cast<xcb_window_t>(window_.winId());
    const xcb_window_t had = focus();
    // A second take() while the panel has the focus must not replace the remembered holder with
    // the panel itself.
    if (had != panel) previous_ = had;
    // Qt then counts the window as one that may be active when the focus arrives.
    window_.setFlag(Qt::WindowDoesNotAcceptFocus, false);
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, panel, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

void X11KeyboardFocus::giveBack()
{
    window_.setFlag(Qt::WindowDoesNotAcceptFocus, true);
    if (!connection_) return;
    const auto panel = static_cast<xcb_window_t>(window_.winId());
    // Emptied even if the focus has moved on, so a later call cannot return to an outdated window.
    const xcb_window_t previous = std::exchange(previous_, XCB_NONE);
    if (focus() != panel) return;
    // The focus window itself, or PointerRoot and None, which stand for no window.
    xcb_window_t to = previous > XCB_INPUT_FOCUS_POINTER_ROOT && exists(previous) ? previous : XCB_NONE;
    if (to == XCB_NONE) {
        const xcb_window_t active = activeWindow();
        if (active != XCB_NONE && active != panel && exists(active)) to = active;
    }
    if (to == XCB_NONE) to = XCB_INPUT_FOCUS_POINTER_ROOT;
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, to, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

} // namespace brimvale
