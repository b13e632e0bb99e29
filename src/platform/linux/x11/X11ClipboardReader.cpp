#include "platform/linux/x11/X11ClipboardReader.h"

#include "platform/linux/x11/XcbSupport.h"
#include "platform/qt/QtConversions.h"

#include <QString>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace brimvale {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;
using Event = Reply<xcb_generic_event_t>;

constexpr xcb_atom_t noAtom = XCB_ATOM_NONE;

// How a wait for the clipboard's owner ended.
enum class Wait { arrived, timedOut, superseded, failed };

// The answer to one conversion: its type and its bytes, or why there is none.
struct Converted {
    Wait wait = Wait::failed;
    // The owner answered but cannot give this format.
    bool refused = false;
    // More than maxClipboardTextBytes: the transfer was left unfinished.
    bool tooLarge = false;
    xcb_atom_t type = noAtom;
    std::string bytes;
};

// What one read of the clipboard came to.
struct Outcome {
    bool superseded = false;
    ClipboardRead read;
};

} // namespace

// The reader's own X connection with an unmapped window that receives the clipboard's answers.
// Used on the reader's thread only.
class X11ClipboardReader::Connection {
public:
    Connection(int wakeFd, std::chrono::milliseconds answerTimeout, Secrets secrets, Selection selection)
        : wakeFd_(wakeFd)
        , answerTimeout_(answerTimeout)
        , secrets_(secrets)
        , connection_(xcbConnectOwn())
    {
        if (xcb_connection_has_error(connection_)) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        // Property changes on our own window carry the server's time and the parts of an
        // incremental transfer.
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        selection_ = selection == Selection::primary ? static_cast<xcb_atom_t>(XCB_ATOM_PRIMARY) : atom("CLIPBOARD");
        targets_ = atom("TARGETS");
        incr_ = atom("INCR");
        passwordManagerHint_ = atom("x-kde-passwordManagerHint");
        utf8String_ = atom("UTF8_STRING");
        utf8Plain_ = atom("text/plain;charset=utf-8");
        plain_ = atom("text/plain");
        transfer_ = atom("BRIMVALE_CLIPBOARD");
        timestamp_ = atom("BRIMVALE_TIMESTAMP");
        usable_ = window_ != 0 && selection_ != noAtom && transfer_ != noAtom;
    }

    ~Connection() { xcb_disconnect(connection_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // What the idle thread watches; nothing once the connection is broken, which would otherwise
    // wake it without end.
    int fd() const { return usable_ && !xcb_connection_has_error(connection_) ? xcb_get_file_descriptor(connection_) : -1; }

    // Answers that come after their read was given up are of no use.
    void dropEvents()
    {
        while (Event event{xcb_poll_for_event(connection_)}) {
        }
    }

    Outcome readText()
    {
        if (!usable_) return {};
        dropEvents();
        Event stamp;
        // Conversions carry a real server time, which the owner checks against its ownership and
        // which tells its answer apart from a late answer to an earlier read.
        xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, timestamp_, XCB_ATOM_STRING, 8, 0, nullptr);
        const Wait stamped = waitFor(
            [this](const xcb_generic_event_t& event) {
                if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
                const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                return notify.window == window_ && notify.atom == timestamp_;
            },
            stamp);
        if (stamped != Wait::arrived) return {stamped == Wait::superseded, {}};
        time_ = reinterpret_cast<const xcb_property_notify_event_t*>(stamp.get())->time;

        const Converted targets = convert(targets_);
        if (targets.wait != Wait::arrived) return {targets.wait == Wait::superseded, {}};
        std::vector<xcb_atom_t> offered(targets.bytes.size() / sizeof(xcb_atom_t));
        std::copy_n(targets.bytes.data(), offered.size() * sizeof(xcb_atom_t), reinterpret_cast<char*>(offered.data()));
        const auto offers = [&](xcb_atom_t format) {
            return std::find(offered.begin(), offered.end(), format) != offered.end();
        };

        if (secrets_ == Secrets::withheld && offers(passwordManagerHint_)) {
            const Converted hint = convert(passwordManagerHint_);
            if (hint.wait != Wait::arrived) return {hint.wait == Wait::superseded, {}};
            if (hint.bytes == "secret") return {};
        }

        // An owner too old to list its formats may still give UTF-8 text when asked.
        xcb_atom_t format = targets.refused ? utf8String_ : noAtom;
        for (const xcb_atom_t candidate : {utf8String_, utf8Plain_, plain_, xcb_atom_t(XCB_ATOM_STRING)}) {
            if (format == noAtom && offers(candidate)) format = candidate;
        }
        if (format == noAtom) return {};

        Converted text = convert(format);
        if (text.tooLarge) return {false, {.text = std::nullopt, .tooLarge = true}};
        if (text.wait != Wait::arrived || text.refused) return {text.wait == Wait::superseded, {}};
        if (format == XCB_ATOM_STRING)
            return {false, {SharedText(QString::fromLatin1(text.bytes.data(), static_cast<qsizetype>(text.bytes.size()))
                                           .toStdString())}};
        return {false, {sharedTextFromUtf8(std::move(text.bytes))}};
    }

private:
    xcb_atom_t atom(const char* name) { return xcbAtom(connection_, name); }

    // Waits for an event that `wanted` accepts, dropping others; gives up after the answer
    // time-out, or at once when a newer request or the stop arrives on the wake pipe.
    template <typename Wanted>
    Wait waitFor(const Wanted& wanted, Event& found)
    {
        xcb_flush(connection_);
        const auto deadline = std::chrono::steady_clock::now() + answerTimeout_;
        for (;;) {
            while (Event event{xcb_poll_for_event(connection_)}) {
                if (wanted(*event)) {
                    found = std::move(event);
                    return Wait::arrived;
                }
            }
            if (xcb_connection_has_error(connection_)) return Wait::failed;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return Wait::timedOut;
            std::array<pollfd, 2> fds{{{xcb_get_file_descriptor(connection_), POLLIN, 0}, {wakeFd_, POLLIN, 0}}};
            const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(left.count()));
            if (ready < 0 && errno != EINTR) return Wait::failed;
            if (ready > 0 && fds[1].revents != 0) return Wait::superseded;
        }
    }

    // Asks the owner for the clipboard in `format` and collects the answer, following an
    // incremental transfer to its end.
    Converted convert(xcb_atom_t format)
    {
        Converted result;
        xcb_delete_property(connection_, window_, transfer_);
        xcb_convert_selection(connection_, window_, selection_, format, transfer_, time_);
        Event answer;
        result.wait = waitFor(
            [&](const xcb_generic_event_t& event) {
                if ((event.response_type & 0x7f) != XCB_SELECTION_NOTIFY) return false;
                const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
                return notify.requestor == window_ && notify.selection == selection_ && notify.target == format &&
                       (notify.time == time_ || notify.time == XCB_CURRENT_TIME);
            },
            answer);
        if (result.wait != Wait::arrived) return result;
        if (reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get())->property == noAtom) {
            result.refused = true;
            return result;
        }
        if (!takeProperty(result.type, result.bytes)) {
            result.wait = Wait::failed;
            return result;
        }
        if (result.bytes.size() > maxClipboardTextBytes) {
            result.tooLarge = true;
            return result;
        }
        if (result.type != incr_) return result;

        // Taking the INCR property asked the owner for the first part; each part taken asks for
        // the next, and an empty part ends the transfer.
        result.bytes.clear();
        for (;;) {
            Event part;
            result.wait = waitFor(
                [this](const xcb_generic_event_t& event) {
                    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
                    const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                    return notify.window == window_ && notify.atom == transfer_ &&
                           notify.state == XCB_PROPERTY_NEW_VALUE;
                },
                part);
            if (result.wait != Wait::arrived) return result;
            const std::size_t before = result.bytes.size();
            if (!takeProperty(result.type, result.bytes)) {
                result.wait = Wait::failed;
                return result;
            }
            // An owner that would send without end is left at the limit.
            if (result.bytes.size() > maxClipboardTextBytes) {
                result.tooLarge = true;
                return result;
            }
            if (result.bytes.size() == before) return result;
        }
    }

    // Appends the transfer property's value to `bytes`, or as much of it as goes a little past
    // maxClipboardTextBytes, and deletes the property. Only the X server answers here, never the
    // owner.
    bool takeProperty(xcb_atom_t& type, std::string& bytes)
    {
        // In 32-bit units: four megabytes a round trip.
        constexpr std::uint32_t chunk = 1024 * 1024;
        for (std::uint32_t offset = 0;;) {
            const Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 0, window_, transfer_, XCB_GET_PROPERTY_TYPE_ANY, offset, chunk),
                nullptr)};
            if (!reply) return false;
            type = reply->type;
            const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
            bytes.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
            if (reply->bytes_after == 0 || bytes.size() > maxClipboardTextBytes) break;
            offset += static_cast<std::uint32_t>(length / 4);
        }
        xcb_delete_property(connection_, window_, transfer_);
        xcb_flush(connection_);
        return true;
    }

    int wakeFd_;
    std::chrono::milliseconds answerTimeout_;
    Secrets secrets_;
    xcb_connection_t* connection_;
    bool usable_ = false;
    xcb_window_t window_ = 0;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME;
    xcb_atom_t selection_ = noAtom;
    xcb_atom_t targets_ = noAtom;
    xcb_atom_t incr_ = noAtom;
    xcb_atom_t passwordManagerHint_ = noAtom;
    xcb_atom_t utf8String_ = noAtom;
    xcb_atom_t utf8Plain_ = noAtom;
    xcb_atom_t plain_ = noAtom;
    xcb_atom_t transfer_ = noAtom;
    xcb_atom_t timestamp_ = noAtom;
};

namespace {

// What the wake pipe holds: the newest request number, or the stop (the writing end closed).
struct Requests {
    bool stop = false;
    std::optional<std::uint64_t> newest;
};

Requests takeRequests(int fd)
{
    Requests taken;
    std::uint64_t request = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &request, sizeof request);
        if (got == static_cast<ssize_t>(sizeof request)) {
            taken.newest = request;
        } else if (got == 0) {
            taken.stop = true;
            return taken;
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // Empty for now (EAGAIN); the writer sends whole numbers, which a pipe never splits.
            return taken;
        }
    }
}

} // namespace

X11ClipboardReader::X11ClipboardReader(std::chrono::milliseconds answerTimeout, Delivery deliver, Secrets secrets,
                                       Selection selection)
    : answerTimeout_(answerTimeout)
    , deliver_(std::move(deliver))
    , secrets_(secrets)
    , selection_(selection)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    requestFd_ = fds[1];
    thread_ = std::thread([this, wakeFd = fds[0]] {
        run(wakeFd);
        ::close(wakeFd);
    });
}

X11ClipboardReader::~X11ClipboardReader()
{
    if (requestFd_ >= 0) ::close(requestFd_);
    if (thread_.joinable()) thread_.join();
}

void X11ClipboardReader::read(std::uint64_t request)
{
    if (requestFd_ < 0) return;
    // Eight bytes are far below the pipe's atomic size: a write goes whole or not at all.
    while (::write(requestFd_, &request, sizeof request) < 0 && errno == EINTR) {
    }
}

void X11ClipboardReader::run(int wakeFd)
{
    Connection connection(wakeFd, answerTimeout_, secrets_, selection_);
    for (;;) {
        std::array<pollfd, 2> fds{{{wakeFd, POLLIN, 0}, {connection.fd(), POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
        if (fds[1].revents != 0) connection.dropEvents();
        if (fds[0].revents == 0) continue;

        Requests requests = takeRequests(wakeFd);
        while (requests.newest && !requests.stop) {
            const std::uint64_t request = *requests.newest;
            Outcome outcome = connection.readText();
            if (!outcome.superseded) {
                deliver_(request, std::move(outcome.read));
                break;
            }
            requests = takeRequests(wakeFd);
            if (!requests.newest) requests.newest = request;
        }
        if (requests.stop) return;
    }
}

} // namespace brimvale
