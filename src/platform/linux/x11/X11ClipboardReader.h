#pragma once

#include "platform/linux/ClipboardRead.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

namespace brimvale {

// Reads the plain text of the X11 clipboard selection (or of the primary selection) on a thread of
// its own, over an X connection of its own, so that an owner that is slow or never answers costs
// the caller nothing.
// Each step of a read (the list of formats, the password-manager hint, the text, every part of
// an incremental transfer) waits at most `answerTimeout` for the owner; an owner that lets it
// pass gives no text. Content marked secret by a password manager (x-kde-passwordManagerHint =
// secret) gives no text either, unless the reader serves the user's own paste, and a copy larger
// than maxClipboardTextBytes gives none, of which no more than that is ever held.
//
// read() may be called on any thread; a read asked for while another is under way ends the
// older one unfinished, and only the newest is delivered. `deliver` runs on the reader's thread
// with the number passed to read() and what the read came to. Destroying the
// reader ends a read under way without delivering it, and returns once the thread has ended.
class X11ClipboardReader {
public:
    using Delivery = std::function<void(std::uint64_t request, ClipboardRead read)>;
    // Whether texts that a password manager marks as secret are read: never for a record of what
    // was copied, always for a paste the user asked for.
    enum class Secrets { withheld, read };
    // The selection read: the clipboard, or the primary selection (the text last selected, which a
    // middle click pastes).
    enum class Selection { clipboard, primary };

    X11ClipboardReader(std::chrono::milliseconds answerTimeout, Delivery deliver, Secrets secrets = Secrets::withheld,
                       Selection selection = Selection::clipboard);
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader&) = delete;
    X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

    void read(std::uint64_t request);

private:
    class Connection;

    void run(int wakeFd);

    std::chrono::milliseconds answerTimeout_;
    Delivery deliver_;
    Secrets secrets_;
    Selection selection_;
    // Requests reach the thread through a pipe, which its waits watch beside the X connection;
    // closing the writing end tells it to stop.
    int requestFd_ = -1;
    std::thread thread_;
};

} // namespace brimvale
