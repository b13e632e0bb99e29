// Another program that wants Alt+Super+Space for itself: it grabs the key on the root window with
// the modifiers a keyboard usually has for Alt (Mod1) and Super (Mod4), prints "ready" once the
// server has granted the grab ("refused" and exit code 1 when someone holds it already), then
// "press" for every press of the key it receives, until it is ended.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

int main()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::puts("no display");
        return 2;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    xcb_keycode_t space = 0;
    for (int row = 0; mapping && row < count && space == 0; ++row) {
        if (xcb_get_keyboard_mapping_keysyms(mapping)[row * mapping->keysyms_per_keycode] == 0x20)
            space = static_cast<xcb_keycode_t>(setup->min_keycode + row);
    }
    std::free(mapping);
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_grab_key_checked(connection, 0, root, XCB_MOD_MASK_1 | XCB_MOD_MASK_4, space,
                                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (space == 0 || error) {
        std::puts("refused");
        std::fflush(stdout);
        std::free(error);
        xcb_disconnect(connection);
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
            std::puts("press");
            std::fflush(stdout);
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
