#include "platform/linux/x11/X11RawInputMonitor.h"

#include "platform/linux/x11/XcbSupport.h"

#include <QByteArray>
#include <QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <utility>

namespace brimvale {

namespace {

// Raw events came with XInput 2.0. We ask for 2.2 because the server refuses a client that mixes
// versions below 2.2 with 2.2 and above on one connection, and Qt has asked for at least 2.2 on
// this one. From 2.1 on, raw events also arrive while another client grabs the pointer.
constexpr std::uint16_t requestedMajor = 2;
constexpr std::uint16_t requestedMinor = 2;

constexpr std::uint32_t rawEvents = XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;

// Buttons 4 and 5 turn the wheel up and down, 6 and 7 tilt it: scrolling, not a press.
bool isWheel(std::uint32_t button)
{
    return button >= 4 && button <= 7;
}

bool hasXInput2(xcb_connection_t* connection)
{
    xcb_generic_error_t* error = nullptr;
    auto* reply = xcb_input_xi_query_version_reply(
        connection, xcb_input_xi_query_version(connection, requestedMajor, requestedMinor), &error);
    const bool supported = reply && reply->major_version >= 2;
    std::free(reply);
    std::free(error);
    return supported;
}

} // namespace

std::unique_ptr<X11RawInputMonitor> X11RawInputMonitor::create()
{
    xcb_connection_t* connection = qtXcbConnection();
    if (!connection) return nullptr;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present || !hasXInput2(connection)) return nullptr;
    return std::make_unique<X11RawInputMonitor>(Passkey{}, connection, extension->major_opcode);
}

X11RawInputMonitor::X11RawInputMonitor(Passkey, xcb_connection_t* connection, std::uint8_t inputOpcode)
    : connection_(connection)
    , inputOpcode_(inputOpcode)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
    select(rawEvents);
}

X11RawInputMonitor::~X11RawInputMonitor()
{
    // Qt may have closed its connection already when the application object went first.
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        select(0);
    }
}

void X11RawInputMonitor::select(std::uint32_t mask)
{
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, mask};
    // The master devices only: each press or motion then arrives once, not once more for the
    // physical (slave) device behind it. Raw events go to the root window of every screen.
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection_)); roots.rem; xcb_screen_next(&roots))
        xcb_input_xi_select_events(connection_, roots.data->root, 1, &selection.head);
    xcb_flush(connection_);
}

Subscription X11RawInputMonitor::install(std::function<void()> onMouseDown)
{
    return mouseDown_.connect(std::move(onMouseDown));
}

Subscription X11RawInputMonitor::watchMotion(std::function<void()> onMotion)
{
    return motion_.connect(std::move(onMotion));
}

bool X11RawInputMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC) return false;
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
    if (generic->extension != inputOpcode_) return false;
    // Both kinds share the raw-event layout; the fields read here lie in its fixed part.
    const auto* raw = static_cast<const xcb_input_raw_button_press_event_t*>(message);
    if (raw->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
        if (!isWheel(raw->detail)) mouseDown_.emit();
    } else if (raw->event_type == XCB_INPUT_RAW_MOTION) {
        motion_.emit();
    }
    // Qt and other filters still see every event.
    return false;
}

} // namespace brimvale
