// Start-up to the first window on screen: starts a program and prints the milliseconds from just
// before its exec until the X server maps a window of that process (its _NET_WM_PID), then ends it
// with SIGTERM and waits for it. It waits on the X connection rather than polling, so the program
// being timed has both cores to itself. Needs a display: run it under scripts/with-test-peers.sh.
//
//     bench_map_time PROGRAM [ARGUMENT...]
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::chrono::seconds giveUpAfter{30};

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    auto* reply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

bool belongsTo(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom, pid_t pid)
{
    auto* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    bool matches = false;
    if (reply && xcb_get_property_value_length(reply) == 4) {
        matches = *static_cast<const uint32_t*>(xcb_get_property_value(reply)) == static_cast<uint32_t>(pid);
    }
    std::free(reply);
    return matches;
}

bool isMapped(xcb_connection_t* connection, xcb_window_t window)
{
    auto* reply = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return mapped;
}

void endChild(pid_t child)
{
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_map_time PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "bench_map_time: cannot open the display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t pidAtom = internAtom(connection, "_NET_WM_PID");
    // New top-level windows and maps of direct children of the root are reported on the root;
    // a window manager's frame may take the window in before it is mapped, so each new window is
    // also watched itself.
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(connection);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    const auto deadline = start + giveUpAfter;
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            if (xcb_connection_has_error(connection)) break;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            poll(&descriptor, 1, static_cast<int>(left.count()));
            continue;
        }
        xcb_window_t mapped = XCB_NONE;
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const xcb_window_t window = reinterpret_cast<xcb_create_notify_event_t*>(event)->window;
            const uint32_t windowEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &windowEvents);
            // It may have been mapped before we asked to hear of it.
            if (isMapped(connection, window)) mapped = window;
            break;
        }
        case XCB_MAP_NOTIFY: mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window; break;
        default: break;
        }
        std::free(event);
        if (mapped != XCB_NONE && belongsTo(connection, mapped, pidAtom, child)) {
            const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
            std::printf("%.1f\n", elapsed.count());
            endChild(child);
            xcb_disconnect(connection);
            return 0;
        }
    }
    std::fprintf(stderr, "bench_map_time: no window of %s was mapped\n", argv[1]);
    endChild(child);
    xcb_disconnect(connection);
    return 1;
}
