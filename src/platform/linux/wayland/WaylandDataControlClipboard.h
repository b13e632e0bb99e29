#pragma once

#include "platform/linux/ClipboardRead.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace brimvale {

// The Wayland clipboard as a clipboard manager sees it: through the data-control protocol
// (ext_data_control_manager_v1, else zwlr_data_control_manager_v1), on a connection and a thread
// of its own. Unlike an ordinary client it learns of every copy without keyboard focus, and it
// can set the clipboard without it.
//
// Each copy another program makes is read as plain text and delivered: every step (the
// password-manager hint, the text) waits at most `answerTimeout` for the other program to write
// the next part, and one that lets it pass gives no text. Content marked secret by a password
// manager (x-kde-passwordManagerHint = secret) and content without text give no text either, and
// so does a copy larger than maxClipboardTextBytes, of which no more than that is ever held. A
// copy made while a read is under way ends that read unfinished; only the newest is delivered.
// The clipboard as it was when the connection was made is not a copy and is not delivered.
//
// write() may be called on any thread; the text is served to whoever pastes until another copy
// replaces it, and its own change is not delivered. `deliver` runs on the clipboard's thread with
// the number of writes the thread had taken when it began the read, so that the caller can drop
// a read that a later write of its own has made old. Destroying the object ends a read under way
// without delivering it, and returns once the thread has ended; a text it wrote leaves the
// clipboard with it.
class WaylandDataControlClipboard {
public:
    using Delivery = std::function<void(std::uint64_t writesSeen, ClipboardRead read)>;

    // Null where there is no Wayland display, or its compositor offers neither protocol.
    static std::unique_ptr<WaylandDataControlClipboard> connect(std::chrono::milliseconds answerTimeout,
                                                                Delivery deliver);
    ~WaylandDataControlClipboard();
    WaylandDataControlClipboard(const WaylandDataControlClipboard&) = delete;
    WaylandDataControlClipboard& operator=(const WaylandDataControlClipboard&) = delete;

    void write(const SharedText& text);

private:
    class Connection;

    explicit WaylandDataControlClipboard(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
    // Writes reach the thread through the pipe's byte and this slot; closing the writing end
    // tells it to stop.
    int wakeFd_ = -1;
    std::mutex mutex_;
    std::optional<SharedText> pendingWrite_;
    std::thread thread_;
};

} // namespace brimvale
