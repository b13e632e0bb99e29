#pragma once

#include "platform/linux/x11/X11ClipboardReader.h"
#include "services/Pasteboard.h"
#include "support/SystemLog.h"

#include <QMimeData>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <vector>

namespace brimvale {

// The desktop clipboard (the clipboard selection, not the primary selection). QClipboard's change
// signal tells when another program has copied; the text is then read on a thread of our own
// (X11ClipboardReader), because asking another program through QClipboard blocks the GUI thread
// until it answers. The change counter moves on once that read has finished, or has given up on
// an owner that does not answer, and by our own writes, which go through QClipboard. Texts that a
// password manager marks as secret read as no text; so does a copy too large to record, with one
// line in `log`. A paste is read the same way, on a reader of its own made at the first paste (one
// for the clipboard, one for the primary selection), so that the GUI thread never waits for the
// owner there either; our own copy or selection is answered by Qt.
//
// Needs a QGuiApplication on the xcb platform; made, called and destroyed on the GUI thread.
// Destroying it ends a read under way and disconnects it; a text it wrote stays on the clipboard
// while the application runs.
class QtClipboardPasteboard final : public Pasteboard {
public:
    // How long each step of a read waits for the other program before it records nothing.
    static constexpr std::chrono::milliseconds defaultAnswerTimeout{2000};

    explicit QtClipboardPasteboard(SystemLog& log, std::chrono::milliseconds answerTimeout = defaultAnswerTimeout);
    ~QtClipboardPasteboard() override;
    QtClipboardPasteboard(const QtClipboardPasteboard&) = delete;
    QtClipboardPasteboard& operator=(const QtClipboardPasteboard&) = delete;

    std::int64_t changeCount() const override { return changeCount_; }
    std::optional<SharedText> plainText() const override { return text_; }
    void setPlainText(const SharedText& text) override;
    void readForPaste(PasteSource source, PasteDelivery done) override;

    // True while another program's copy is being read: the change counter has not yet moved on.
    bool reading() const { return finished_ != requested_; }

private:
    void clipboardChanged();
    void readFinished(std::uint64_t request, ClipboardRead read);

    // The reads for pastes from one source: the pastes waiting, the newest read asked for, and
    // the reader, made at the first paste.
    struct PasteReads {
        std::vector<PasteDelivery> waiting;
        std::uint64_t requested = 0;
        std::unique_ptr<X11ClipboardReader> reader;
    };
    PasteReads& pasteReads(PasteSource source) { return source == PasteSource::selection ? selectionPastes_ : pastes_; }
    void pasteRead(PasteSource source, std::uint64_t request, ClipboardRead read);

    SystemLog& log_;
    std::chrono::milliseconds answerTimeout_;
    std::int64_t changeCount_ = 0;
    std::optional<SharedText> text_;
    // Reads asked for and the newest one seen through; our own write supersedes a read under way.
    std::uint64_t requested_ = 0;
    std::uint64_t finished_ = 0;
    // The content of our last write, while it is on the clipboard (Qt deletes it when replaced),
    // so that the change signals our own write causes are not counted a second time.
    QPointer<QMimeData> written_;
    std::unique_ptr<QObject> context_;
    // Last, so that they are gone, with no delivery under way, before the context is.
    std::unique_ptr<X11ClipboardReader> reader_;
    PasteReads pastes_;
    PasteReads selectionPastes_;
};

} // namespace brimvale
