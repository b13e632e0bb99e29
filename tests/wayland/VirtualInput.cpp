// A pointer and a keyboard for a headless Wayland compositor, whose seat has neither until a
// client makes them. It makes a virtual pointer and a virtual keyboard (with the US keymap),
// prints "ready", and keeps both until standard input closes. The tests move and press the pointer
// with `swaymsg seat seat0 cursor ...` and type with wtype. The keyboard sends no keys itself: it
// is there so that the seat always has one. A client binds its keyboard only while the seat has
// one, so the keys of a keyboard that comes and goes with each wtype could arrive before the
// client has bound it. Plain libwayland-client and libxkbcommon, no toolkit.
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

zwlr_virtual_pointer_manager_v1* pointers = nullptr;
zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
wl_seat* seat = nullptr;

void announce(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}

void withdraw(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {announce, withdraw};

[[noreturn]] void fail(const char* why)
{
    std::fprintf(stderr, "virtual_input: %s\n", why);
    std::exit(1);
}

// The US keymap as text in a memory file, which the compositor maps.
void giveKeymap(zwp_virtual_keyboard_v1* keyboard)
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    if (!text) fail("cannot make the US keymap");
    const size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) fail("cannot write the keymap");
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(size));
    close(fd);
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}

} // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) fail("cannot connect to the Wayland display");
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!pointers) fail("the compositor offers no zwlr_virtual_pointer_manager_v1");
    if (!keyboards || !seat) fail("the compositor offers no zwp_virtual_keyboard_manager_v1");
    zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers, seat);
    giveKeymap(zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboards, seat));
    wl_display_roundtrip(display);
    std::puts("ready");
    std::fflush(stdout);

    // Answer the compositor's pings until the test closes our input or the compositor goes.
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wl_display_get_fd(display), POLLIN, 0}};
    for (;;) {
        wl_display_flush(display);
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[0].revents) {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) break;
        }
        if (fds[1].revents & (POLLERR | POLLHUP)) break;
        if (fds[1].revents && wl_display_dispatch(display) < 0) break;
    }
    wl_display_disconnect(display);
    return 0;
}
