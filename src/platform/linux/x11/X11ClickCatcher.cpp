#include "platform/linux/x11/X11ClickCatcher.h"

#include "platform/linux/x11/XcbRectangles.h"

#include <QGuiApplication>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cmath>
#include <utility>
#include <vector>

namespace brimvale {

X11ClickCatcher::X11ClickCatcher(xcb_connection_t* connection, const QRect& screen, qreal devicePixelRatio,
                                 PointerHandler onPointer, std::function<void()> onPress)
    : connection_(connection)
    , screen_(screen)
    , devicePixelRatio_(devicePixelRatio)
    , onPointer_(std::move(onPointer))
    , onPress_(std::move(onPress))
{
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const xcb_rectangle_t area = xcbRectangles(QRegion(screen_), devicePixelRatio_).front();
    window_ = xcb_generate_id(connection_);
    // Out of the window manager's hands, so that nothing frames, focuses or lists it; above every
    // managed window, and so above the panel too, which its input shape leaves uncovered.
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root->root, area.x, area.y, area.width, area.height,
                      0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    leaveOut(QRegion());
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
    qGuiApp->installNativeEventFilter(this);
}

X11ClickCatcher::~X11ClickCatcher()
{
    qGuiApp->removeNativeEventFilter(this);
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
}

void X11ClickCatcher::leaveOut(const QRegion& panelInput)
{
    if (leftOut_ == panelInput) return;
    leftOut_ = panelInput;
    const std::vector<xcb_rectangle_t> rectangles =
        xcbRectangles((QRegion(screen_) - panelInput).translated(-screen_.topLeft()), devicePixelRatio_);
    // An input-only window takes input where its bounding shape is.
    xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, window_, 0,
                         0, static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    xcb_flush(connection_);
}

bool X11ClickCatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_BUTTON_PRESS) return false;
    const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
    if (press->event != window_) return false;
    onPointer_(QPoint(static_cast<int>(std::floor(press->root_x / devicePixelRatio_)),
                      static_cast<int>(std::floor(press->root_y / devicePixelRatio_))));
    onPress_();
    return true;
}

} // namespace brimvale
