#pragma once

#include "platform/linux/wayland/WaylandDataControlClipboard.h"
#include "services/Pasteboard.h"
#include "support/SystemLog.h"

#include <QObject>

#include <chrono>
#include <memory>

namespace brimvale {

// The desktop clipboard of a Wayland session whose compositor lets clipboard managers watch it
// (WaylandDataControlClipboard): another program's copy is recorded whether or not the island has
// focus, and our own writes reach Wayland programs without it. The change counter moves on once a
// read of another program's copy has finished, or has given up on a program that does not answer,
// and by our own writes. Texts that a password manager marks as secret read as no text; so does a
// copy too large to record, with one line in `log`.
//
// Made, called and destroyed on the GUI thread of a QGuiApplication.
class WaylandClipboardPasteboard final : public Pasteboard {
public:
    // How long each step of a read waits for the other program before it records nothing.
    static constexpr std::chrono::milliseconds defaultAnswerTimeout{2000};

    // Null where the session's compositor offers no data-control protocol.
    static std::unique_ptr<WaylandClipboardPasteboard> connect(
        SystemLog& log, std::chrono::milliseconds answerTimeout = defaultAnswerTimeout);
    ~WaylandClipboardPasteboard() override;
    WaylandClipboardPasteboard(const WaylandClipboardPasteboard&) = delete;
    WaylandClipboardPasteboard& operator=(const WaylandClipboardPasteboard&) = delete;

    std::int64_t changeCount() const override { return changeCount_; }
    std::optional<SharedText> plainText() const override { return text_; }
    void setPlainText(const SharedText& text) override;
    // Read by Qt on the GUI thread, after the call: the data-control connection follows copies as
    // they are made and cannot read on demand. Qt gives up on a program silent for a second.
    void readForPaste(PasteSource source, PasteDelivery done) override;

private:
    explicit WaylandClipboardPasteboard(SystemLog& log);

    void readFinished(std::uint64_t writesSeen, ClipboardRead read);

    SystemLog& log_;
    std::int64_t changeCount_ = 0;
    std::optional<SharedText> text_;
    std::uint64_t writes_ = 0;
    std::unique_ptr<QObject> context_;
    // Last, so that it is gone, with no delivery under way, before the context is.
    std::unique_ptr<WaylandDataControlClipboard> clipboard_;
};

} // namespace brimvale
