#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
    // Reading it never talks to another program, so it is cheap enough for every poll.
    virtual std::int64_t changeCount() const = 0;
    // The clipboard's plain text; nothing when it holds no text (an image, files, nothing) or
    // content that a password manager marks as secret.
    virtual std::optional<std::string> plainText() const = 0;
    // Replaces the clipboard's content by `text`. changeCount() read afterwards already counts
    // this write, so a caller that remembers it will not see its own write as a change.
    virtual void setPlainText(const std::string& text) = 0;
};

// A clipboard that never changes and holds nothing: the fallback where no system clipboard is
// reachable, and the start of test fakes.
class NullPasteboard : public Pasteboard {
public:
    std::int64_t changeCount() const override { return 0; }
    std::optional<std::string> plainText() const override { return std::nullopt; }
    void setPlainText(const std::string&) override {}
};

} // namespace brimvale
