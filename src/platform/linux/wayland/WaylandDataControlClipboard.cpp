#include "platform/linux/wayland/WaylandDataControlClipboard.h"

#include "platform/qt/QtConversions.h"

#include "ext-data-control-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace brimvale {

namespace {

using Clock = std::chrono::steady_clock;

// The two data-control protocols number their messages alike and their events carry the same
// arguments; only the interfaces' names differ. One client speaks either through the interfaces
// of the one the compositor offers.
struct DataControlInterfaces {
    const wl_interface* manager;
    const wl_interface* device;
    const wl_interface* source;
    const wl_interface* offer;
};
const DataControlInterfaces extInterfaces{&ext_data_control_manager_v1_interface, &ext_data_control_device_v1_interface,
                                          &ext_data_control_source_v1_interface, &ext_data_control_offer_v1_interface};
const DataControlInterfaces wlrInterfaces{&zwlr_data_control_manager_v1_interface,
                                          &zwlr_data_control_device_v1_interface,
                                          &zwlr_data_control_source_v1_interface, &zwlr_data_control_offer_v1_interface};

namespace request {
constexpr std::uint32_t createDataSource = 0, getDataDevice = 1, destroyManager = 2;
constexpr std::uint32_t setSelection = 0, destroyDevice = 1;
constexpr std::uint32_t offerType = 0, destroySource = 1;
constexpr std::uint32_t receive = 0, destroyOffer = 1;
} // namespace request
// Both protocols' generated headers agree with the numbers above.
#define BRIMVALE_SAME_REQUEST(message, number)                                                                        \
    static_assert(ZWLR_DATA_CONTROL_##message == (number) && EXT_DATA_CONTROL_##message == (number))
BRIMVALE_SAME_REQUEST(MANAGER_V1_CREATE_DATA_SOURCE, request::createDataSource);
BRIMVALE_SAME_REQUEST(MANAGER_V1_GET_DATA_DEVICE, request::getDataDevice);
BRIMVALE_SAME_REQUEST(MANAGER_V1_DESTROY, request::destroyManager);
BRIMVALE_SAME_REQUEST(DEVICE_V1_SET_SELECTION, request::setSelection);
BRIMVALE_SAME_REQUEST(DEVICE_V1_DESTROY, request::destroyDevice);
BRIMVALE_SAME_REQUEST(SOURCE_V1_OFFER, request::offerType);
BRIMVALE_SAME_REQUEST(SOURCE_V1_DESTROY, request::destroySource);
BRIMVALE_SAME_REQUEST(OFFER_V1_RECEIVE, request::receive);
BRIMVALE_SAME_REQUEST(OFFER_V1_DESTROY, request::destroyOffer);
#undef BRIMVALE_SAME_REQUEST

// The events, in the order both protocols number them. Only the standard protocol's device has
// the fourth.
struct DeviceEvents {
    void (*dataOffer)(void* data, wl_proxy* device, wl_proxy* offer);
    void (*selection)(void* data, wl_proxy* device, wl_proxy* offer);
    void (*finished)(void* data, wl_proxy* device);
    void (*primarySelection)(void* data, wl_proxy* device, wl_proxy* offer);
};
struct OfferEvents {
    void (*offer)(void* data, wl_proxy* offer, const char* mimeType);
};
struct SourceEvents {
    void (*send)(void* data, wl_proxy* source, const char* mimeType, std::int32_t fd);
    void (*cancelled)(void* data, wl_proxy* source);
};

template <typename Events> void listen(wl_proxy* proxy, const Events& events, void* data)
{
    wl_proxy_add_listener(proxy, reinterpret_cast<void (**)(void)>(const_cast<Events*>(&events)), data);
}

void destroy(wl_proxy* proxy, std::uint32_t opcode)
{
    wl_proxy_marshal_flags(proxy, opcode, nullptr, wl_proxy_get_version(proxy), WL_MARSHAL_FLAG_DESTROY);
}

// The formats a text is read in, best first, and offered in when we copy.
constexpr std::array<const char*, 3> textTypesRead{"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};
constexpr std::array<const char*, 5> textTypesOffered{"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT",
                                                      "STRING"};
constexpr const char* passwordManagerHint = "x-kde-passwordManagerHint";
// Offered beside our own copies only, so that their own change is told apart from another program's.
constexpr const char* ownCopyMarker = "application/x-brimvale-copy";

void closeFd(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

} // namespace

// The connection, its data device and everything under way on it. Made and filled on the
// caller's thread by connect(), used on the clipboard's thread only afterwards.
class WaylandDataControlClipboard::Connection {
public:
    Connection(wl_display* display, std::chrono::milliseconds answerTimeout, Delivery deliver)
        : display_(display)
        , answerTimeout_(answerTimeout)
        , deliver_(std::move(deliver))
    {
    }

    ~Connection()
    {
        abandonRead();
        for (Send& send : sends_)
            closeFd(send.fd);
        for (auto& [source, text] : sources_)
            destroy(source, request::destroySource);
        for (auto& [offer, types] : offers_)
            destroy(offer, request::destroyOffer);
        if (device_) destroy(device_, request::destroyDevice);
        // The manager in use is one of these two.
        for (wl_proxy* manager : {extManager_, wlrManager_}) {
            if (manager) destroy(manager, request::destroyManager);
        }
        if (seat_) wl_proxy_destroy(seat_);
        if (registry_) wl_proxy_destroy(registry_);
        wl_display_disconnect(display_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Finds the seat and a data-control manager, and takes the clipboard as it is now. False
    // where the compositor lacks either.
    bool start()
    {
        registry_ = reinterpret_cast<wl_proxy*>(wl_display_get_registry(display_));
        listen(registry_, registryEvents, this);
        if (wl_display_roundtrip(display_) < 0 || !seat_ || !(extManager_ || wlrManager_)) return false;
        // The standard protocol where the compositor has both; the other one is not needed.
        interfaces_ = extManager_ ? &extInterfaces : &wlrInterfaces;
        manager_ = extManager_ ? extManager_ : wlrManager_;
        if (extManager_ && wlrManager_) destroy(std::exchange(wlrManager_, nullptr), request::destroyManager);
        device_ = wl_proxy_marshal_flags(manager_, request::getDataDevice, interfaces_->device,
                                         wl_proxy_get_version(manager_), 0, nullptr, seat_);
        listen(device_, deviceEvents, this);
        // The first selection event tells the clipboard as it was before we came.
        if (wl_display_roundtrip(display_) < 0) return false;
        started_ = true;
        return true;
    }

    // Runs until `wakeFd` is closed, the connection breaks or the compositor ends the device.
    void run(int wakeFd, const std::function<std::optional<SharedText>()>& takeWrite)
    {
        while (!finished_) {
            while (wl_display_prepare_read(display_) != 0) {
                if (wl_display_dispatch_pending(display_) < 0) return;
            }
            if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
                wl_display_cancel_read(display_);
                return;
            }
            std::vector<pollfd> fds{{wl_display_get_fd(display_), POLLIN, 0}, {wakeFd, POLLIN, 0}};
            const int readFd = read_ ? read_->fd : -1;
            if (read_) fds.push_back({readFd, POLLIN, 0});
            const std::size_t sendCount = sends_.size();
            for (const Send& send : sends_)
                fds.push_back({send.fd, POLLOUT, 0});
            const int ready = ::poll(fds.data(), fds.size(), nextTimeout());
            if (ready < 0 && errno != EINTR) {
                wl_display_cancel_read(display_);
                return;
            }
            if (ready > 0 && fds[0].revents != 0) {
                if (wl_display_read_events(display_) < 0) return;
            } else {
                wl_display_cancel_read(display_);
            }
            if (wl_display_dispatch_pending(display_) < 0) return;
            if (ready > 0 && fds[1].revents != 0) {
                char byte;
                if (::read(wakeFd, &byte, 1) == 0) return; // the writing end is closed: stop
                if (auto text = takeWrite()) copy(std::move(*text));
            }
            // A new copy seen above may have replaced the read polled for: that one waits a turn.
            if (read_ && read_->fd == readFd) continueRead();
            continueSends(sendCount);
        }
    }

private:
    // One read of another program's copy: the hint first where the copy has one, then the text.
    struct Read {
        enum class Step { hint, text } step = Step::hint;
        int fd = -1;
        std::string bytes;
        Clock::time_point deadline;
        std::uint64_t writesSeen = 0;
    };
    // One paste of our copy, written as the other program takes it.
    struct Send {
        int fd = -1;
        SharedText text;
        std::size_t written = 0;
        Clock::time_point deadline;
    };

    int nextTimeout() const
    {
        std::optional<Clock::time_point> next = read_ ? std::optional(read_->deadline) : std::nullopt;
        for (const Send& send : sends_)
            next = next ? std::min(*next, send.deadline) : send.deadline;
        return next ? millisecondsUntil(*next) : -1;
    }

    // --- another program's copies ------------------------------------------------------------

    void selectionChanged(wl_proxy* offer)
    {
        if (selection_ && selection_ != offer) forget(selection_);
        selection_ = offer;
        abandonRead();
        if (!started_) return;
        if (!offer) return deliver_(writesTaken_, {});
        if (selectionOffers(ownCopyMarker)) return;
        read_.emplace();
        read_->writesSeen = writesTaken_;
        if (selectionOffers(passwordManagerHint)) return receive(passwordManagerHint);
        readText();
    }

    bool selectionOffers(std::string_view type) const
    {
        const auto found = offers_.find(selection_);
        return found != offers_.end() && std::ranges::find(found->second, type) != found->second.end();
    }

    void readText()
    {
        for (const char* type : textTypesRead) {
            if (!selectionOffers(type)) continue;
            read_->step = Read::Step::text;
            return receive(type);
        }
        // A picture, a file list: no text.
        finishRead({});
    }

    void receive(const char* type)
    {
        std::array<int, 2> pipe{-1, -1};
        if (::pipe2(pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) return finishRead({});
        // The request carries a copy of the writing end; ours goes at once, so that the end of
        // the other program's writing is the end of the pipe.
        wl_proxy_marshal_flags(selection_, request::receive, nullptr, wl_proxy_get_version(selection_), 0, type,
                               pipe[1]);
        ::close(pipe[1]);
        closeFd(read_->fd);
        read_->fd = pipe[0];
        read_->bytes.clear();
        read_->deadline = Clock::now() + answerTimeout_;
    }

    void continueRead()
    {
        std::array<char, 65536> buffer;
        for (;;) {
            const ssize_t got = ::read(read_->fd, buffer.data(), buffer.size());
            if (got > 0) {
                read_->bytes.append(buffer.data(), static_cast<std::size_t>(got));
                read_->deadline = Clock::now() + answerTimeout_;
                // A program that would send without end is left at the limit.
                if (read_->bytes.size() > maxClipboardTextBytes) return finishRead({.text = std::nullopt, .tooLarge = true});
                continue;
            }
            if (got == 0) break;
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                // Nothing more yet: wait for it, or give up once the other program took too long.
                if (Clock::now() >= read_->deadline) finishRead({});
                return;
            }
            return finishRead({});
        }
        closeFd(read_->fd);
        if (read_->step == Read::Step::text) return finishRead({sharedTextFromUtf8(std::move(read_->bytes))});
        if (read_->bytes == "secret") return finishRead({});
        readText();
    }

    void finishRead(const ClipboardRead& read)
    {
        const std::uint64_t writesSeen = read_->writesSeen;
        abandonRead();
        deliver_(writesSeen, read);
    }

    void abandonRead()
    {
        if (read_) closeFd(read_->fd);
        read_.reset();
    }

    void forget(wl_proxy* offer)
    {
        offers_.erase(offer);
        destroy(offer, request::destroyOffer);
    }

    // --- our own copies ------------------------------------------------------------------------

    void copy(SharedText text)
    {
        ++writesTaken_;
        // The copy under way belongs to a clipboard that is ours now.
        abandonRead();
        wl_proxy* source = wl_proxy_marshal_flags(manager_, request::createDataSource, interfaces_->source,
                                                  wl_proxy_get_version(manager_), 0, nullptr);
        listen(source, sourceEvents, this);
        for (const char* type : textTypesOffered)
            wl_proxy_marshal_flags(source, request::offerType, nullptr, wl_proxy_get_version(source), 0, type);
        wl_proxy_marshal_flags(source, request::offerType, nullptr, wl_proxy_get_version(source), 0, ownCopyMarker);
        wl_proxy_marshal_flags(device_, request::setSelection, nullptr, wl_proxy_get_version(device_), 0, source);
        sources_.emplace(source, std::move(text));
    }

    void send(wl_proxy* source, const char* type, int fd)
    {
        const auto found = sources_.find(source);
        const bool isText = std::ranges::any_of(textTypesOffered, [&](const char* t) { return std::strcmp(t, type) == 0; });
        if (found == sources_.end() || !isText || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
            ::close(fd);
            return;
        }
        sends_.push_back({fd, found->second, 0, Clock::now() + answerTimeout_});
    }

    // Writes what each of the first `count` pastes takes now, and ends those that are done.
    void continueSends(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            if (!writeSome(sends_[i])) closeFd(sends_[i].fd);
        }
        std::erase_if(sends_, [](const Send& send) { return send.fd < 0; });
    }

    // True while the paste waits for its reader to take more; it ends once all is written, its
    // reader has gone, or the reader took nothing for the answer time.
    bool writeSome(Send& send)
    {
        const std::string& text = send.text.str();
        while (send.written < text.size()) {
            const ssize_t put = ::write(send.fd, text.data() + send.written, text.size() - send.written);
            if (put > 0) {
                send.written += static_cast<std::size_t>(put);
                send.deadline = Clock::now() + answerTimeout_;
            } else if (put < 0 && errno == EINTR) {
                continue;
            } else {
                return put < 0 && errno == EAGAIN && Clock::now() < send.deadline;
            }
        }
        return false;
    }

    wl_display* display_;
    std::chrono::milliseconds answerTimeout_;
    Delivery deliver_;
    wl_proxy* registry_ = nullptr;
    wl_proxy* seat_ = nullptr;
    wl_proxy* extManager_ = nullptr;
    wl_proxy* wlrManager_ = nullptr;
    const DataControlInterfaces* interfaces_ = nullptr;
    wl_proxy* manager_ = nullptr;
    wl_proxy* device_ = nullptr;
    bool started_ = false;
    bool finished_ = false;
    // Every offer the compositor introduced and has not replaced, with its formats.
    std::map<wl_proxy*, std::vector<std::string>> offers_;
    wl_proxy* selection_ = nullptr;
    std::optional<Read> read_;
    std::uint64_t writesTaken_ = 0;
    std::map<wl_proxy*, SharedText> sources_;
    std::vector<Send> sends_;

    // --- the protocol's events -----------------------------------------------------------------

    static void announce(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t)
    {
        auto* self = static_cast<Connection*>(data);
        const auto bind = [&](const wl_interface* wanted) {
            return static_cast<wl_proxy*>(wl_registry_bind(registry, name, wanted, 1));
        };
        if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0) self->seat_ = bind(&wl_seat_interface);
        else if (!self->extManager_ && std::strcmp(interface, extInterfaces.manager->name) == 0)
            self->extManager_ = bind(extInterfaces.manager);
        else if (!self->wlrManager_ && std::strcmp(interface, wlrInterfaces.manager->name) == 0)
            self->wlrManager_ = bind(wlrInterfaces.manager);
    }
    static void withdraw(void*, wl_registry*, std::uint32_t) {}
    static constexpr wl_registry_listener registryEvents{announce, withdraw};

    static constexpr OfferEvents offerEvents{
        .offer = [](void* data, wl_proxy* offer, const char* type) {
            static_cast<Connection*>(data)->offers_[offer].emplace_back(type);
        },
    };
    static constexpr DeviceEvents deviceEvents{
        .dataOffer =
            [](void* data, wl_proxy*, wl_proxy* offer) {
                auto* self = static_cast<Connection*>(data);
                self->offers_[offer];
                listen(offer, offerEvents, self);
            },
        .selection = [](void* data, wl_proxy*, wl_proxy* offer) { static_cast<Connection*>(data)->selectionChanged(offer); },
        .finished = [](void* data, wl_proxy*) { static_cast<Connection*>(data)->finished_ = true; },
        // The primary selection (the text merely selected) is not the clipboard.
        .primarySelection =
            [](void* data, wl_proxy*, wl_proxy* offer) {
                if (offer) static_cast<Connection*>(data)->forget(offer);
            },
    };
    static constexpr SourceEvents sourceEvents{
        .send = [](void* data, wl_proxy* source, const char* type,
                   std::int32_t fd) { static_cast<Connection*>(data)->send(source, type, fd); },
        .cancelled =
            [](void* data, wl_proxy* source) {
                // Another copy replaced ours; pastes of it under way still finish.
                static_cast<Connection*>(data)->sources_.erase(source);
                destroy(source, request::destroySource);
            },
    };
};

std::unique_ptr<WaylandDataControlClipboard> WaylandDataControlClipboard::connect(std::chrono::milliseconds answerTimeout,
                                                                                  Delivery deliver)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return nullptr;
    auto connection = std::make_unique<Connection>(display, answerTimeout, std::move(deliver));
    if (!connection->start()) return nullptr;
    return std::unique_ptr<WaylandDataControlClipboard>(new WaylandDataControlClipboard(std::move(connection)));
}

WaylandDataControlClipboard::WaylandDataControlClipboard(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection))
{
    std::array<int, 2> pipe{-1, -1};
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0) return;
    // A full pipe already holds a wake-up: a write never waits for the thread.
    ::fcntl(pipe[1], F_SETFL, O_NONBLOCK);
    wakeFd_ = pipe[1];
    thread_ = std::thread([this, readFd = pipe[0]] {
        // A paste whose reader has gone fails with EPIPE here rather than ending the program. The
        // signal then stays pending for this thread, and goes with it.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        connection_->run(readFd, [this]() -> std::optional<SharedText> {
            std::lock_guard lock(mutex_);
            return std::exchange(pendingWrite_, std::nullopt);
        });
        ::close(readFd);
    });
}

WaylandDataControlClipboard::~WaylandDataControlClipboard()
{
    if (wakeFd_ >= 0) ::close(wakeFd_);
    if (thread_.joinable()) thread_.join();
}

void WaylandDataControlClipboard::write(const SharedText& text)
{
    {
        std::lock_guard lock(mutex_);
        pendingWrite_ = text;
    }
    const char byte = 1;
    while (wakeFd_ >= 0 && ::write(wakeFd_, &byte, 1) < 0 && errno == EINTR) {
    }
}

} // namespace brimvale
