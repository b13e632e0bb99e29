/*
 * Keeps the latest clipboard text and a change counter on the GUI thread, fed from two sides.
 * Another program's copy is read on the clipboard's own thread and queued across to
 * readFinished(), while setPlainText() updates both directly. The text and both counters are
 * touched on the GUI thread only, so they need no lock.
 */
#include "platform/linux/wayland/WaylandClipboardPasteboard.h"

#include "platform/qt/QtQueuedCall.h"

#include <QClipboard>
#include <QGuiApplication>

namespace brimvale {

WaylandClipboardPasteboard::WaylandClipboardPasteboard(SystemLog& log)
    : log_(log)
    , context_(std::make_unique<QObject>())
{
}

std::unique_ptr<WaylandClipboardPasteboard> WaylandClipboardPasteboard::connect(SystemLog& log,
                                                                                std::chrono::milliseconds answerTimeout)
{
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<WaylandClipboardPasteboard> pasteboard(new WaylandClipboardPasteboard(log));
    // Each text reaches the GUI thread through the context; one still queued when it goes is
    // dropped with it.
    pasteboard->clipboard_ = WaylandDataControlClipboard::connect(
        answerTimeout, [context = pasteboard->context_.get(), self = pasteboard.get()](
                           std::uint64_t writesSeen, ClipboardRead read) {
            invokeQueued(
                context,
                [self, writesSeen, read = std::move(read)]() mutable { self->readFinished(writesSeen, std::move(read)); },
                Qt::QueuedConnection);
        });
    if (!pasteboard->clipboard_) return nullptr;
    return pasteboard;
}

WaylandClipboardPasteboard::~WaylandClipboardPasteboard() = default;

void WaylandClipboardPasteboard::readFinished(std::uint64_t writesSeen, ClipboardRead read)
{
    // Our own write has made this read's text old.
    if (writesSeen != writes_) return;
    if (read.tooLarge) log_.write(clipboardTooLargeLine);
    // A read that found no text still clears the previous one and counts as a change.
    text_ = std::move(read.text);
    ++changeCount_;
}

void WaylandClipboardPasteboard::readForPaste(PasteSource source, PasteDelivery done)
{
    // If the pasteboard goes first, the queued call is dropped and `done` never runs.
    invokeQueued(
        context_.get(),
        [source, done = std::move(done)] {
            const QString text = QGuiApplication::clipboard()->text(
                source == PasteSource::selection ? QClipboard::Selection : QClipboard::Clipboard);
            // An empty text and a missing one both arrive as nullopt.
            done(text.isEmpty() ? std::nullopt : std::optional<SharedText>(text.toStdString()));
        },
        Qt::QueuedConnection);
}

void WaylandClipboardPasteboard::setPlainText(const SharedText& text)
{
    ++writes_;
    clipboard_->write(text);
    // Our own copy is not delivered back through readFinished(), so text and counter move on here.
    text_ = text;
    ++changeCount_;
}

} // namespace brimvale
