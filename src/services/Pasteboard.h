#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "support/SharedText.h"

namespace brimvale {

// The system clipboard as the clipboard history sees it: plain text and a change token.
//
// Made by the platform layer and shared with the clipboard history service, which keeps it alive
// as long as it needs it. Called on the main thread only. Destroying it disconnects it from the
// system clipboard; what it last wrote stays there.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // A token that moves on whenever the clipboard's content changes, also through setPlainText.
    // Where reading the content means asking another program, the token moves on only once that
    // read has finished (or given up), so plainText() then already holds its result. Reading it
    // never talks to another program, so it is cheap enough for every poll.
    virtual std::int64_t changeCount() const = 0;
    // The clipboard's plain text as of the last change counted; nothing when it holds no text (an
    // image, files, nothing), content that a password manager marks as secret, or an owner that
    // did not answer in time. Never waits on another program; the text is shared, not copied.
    virtual std::optional<SharedText> plainText() const = 0;
    // Replaces the clipboard's content by `text`. changeCount() read afterwards already counts
    // this write, so a caller that remembers it will not see its own write as a change.
    virtual void setPlainText(const SharedText& text) = 0;

    using PasteDelivery = std::function<void(std::optional<SharedText> text)>;
    // What a paste brings: the clipboard's text (the paste keys), or the primary selection's, the
    // text last selected anywhere, which a middle click pastes on desktops that have one.
    enum class PasteSource { clipboard, selection };
    // Reads the clipboard's (or the selection's) plain text as it is now, for the user's own paste:
    // unlike plainText(), a text that a password manager marks as secret is given too, since the
    // user asked for it.
    // Nothing for content without text, an owner that did not answer in time, or a copy larger
    // than a read holds. The caller is never held up by another program: `done` runs on the main
    // thread once the read has finished, possibly before this returns where no other program needs
    // asking. Requests made while a read is under way are all answered with its successor's text.
    virtual void readForPaste(PasteSource source, PasteDelivery done) = 0;
};

// A clipboard that never changes and holds nothing: the fallback where no system clipboard is
// reachable, and the start of test fakes.
class NullPasteboard : public Pasteboard {
public:
    std::int64_t changeCount() const override { return 0; }
    std::optional<SharedText> plainText() const override { return std::nullopt; }
    void setPlainText(const SharedText&) override {}
    void readForPaste(PasteSource, PasteDelivery done) override { done(std::nullopt); }
};

} // namespace brimvale
