// A stand-in for a password manager on Wayland: another program that puts a text on the clipboard
// together with extra formats, which wl-copy cannot do (it offers one type at a time). It takes
// the clipboard through the data-control protocol, which needs no window and no focus.
//
//   data_control_clipboard_owner TEXT [TYPE VALUE]...
//
// TEXT is offered as UTF-8 text. Prints "ready" once its offer is on its way, then "sent TYPE"
// for every paste it answers, and stays until another program takes the clipboard over (exit 0).
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <unistd.h>

namespace {

struct Owner {
    wl_seat* seat = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
    std::map<std::string, std::string> content;
    bool cancelled = false;
};

void announce(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t)
{
    auto* owner = static_cast<Owner*>(data);
    if (!owner->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        owner->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    if (!owner->manager && std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
        owner->manager = static_cast<zwlr_data_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
}

void withdraw(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registryListener{announce, withdraw};

void send(void* data, zwlr_data_control_source_v1*, const char* type, std::int32_t fd)
{
    const auto* owner = static_cast<Owner*>(data);
    if (const auto found = owner->content.find(type); found != owner->content.end()) {
        const std::string& bytes = found->second;
        for (std::size_t written = 0; written < bytes.size();) {
            const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (put <= 0) break;
            written += static_cast<std::size_t>(put);
        }
    }
    ::close(fd);
    std::printf("sent %s\n", type);
    std::fflush(stdout);
}

void cancel(void* data, zwlr_data_control_source_v1*)
{
    static_cast<Owner*>(data)->cancelled = true;
}

const zwlr_data_control_source_v1_listener sourceListener{send, cancel};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc % 2 != 0) {
        std::fputs("usage: data_control_clipboard_owner TEXT [TYPE VALUE]...\n", stderr);
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("no Wayland display\n", stderr);
        return 2;
    }
    Owner owner;
    owner.content["text/plain;charset=utf-8"] = argv[1];
    owner.content["UTF8_STRING"] = argv[1];
    for (int i = 2; i + 1 < argc; i += 2)
        owner.content[argv[i]] = argv[i + 1];
    wl_registry_add_listener(wl_display_get_registry(display), &registryListener, &owner);
    wl_display_roundtrip(display);
    if (!owner.seat || !owner.manager) {
        std::fputs("the compositor offers no data control\n", stderr);
        return 2;
    }
    zwlr_data_control_source_v1* source = zwlr_data_control_manager_v1_create_data_source(owner.manager);
    zwlr_data_control_source_v1_add_listener(source, &sourceListener, &owner);
    for (const auto& [type, value] : owner.content)
        zwlr_data_control_source_v1_offer(source, type.c_str());
    zwlr_data_control_device_v1* device = zwlr_data_control_manager_v1_get_data_device(owner.manager, owner.seat);
    zwlr_data_control_device_v1_set_selection(device, source);
    wl_display_flush(display);
    std::puts("ready");
    std::fflush(stdout);
    while (!owner.cancelled && wl_display_dispatch(display) >= 0) {
    }
    wl_display_disconnect(display);
    return 0;
}
