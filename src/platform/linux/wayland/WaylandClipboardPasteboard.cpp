#include "platform/linux/wayland/WaylandClipboardPasteboard.h"

#include "platform/qt/QtQueuedCall.h"

namespace brimvale {

WaylandClipboardPasteboard::WaylandClipboardPasteboard()
    : context_(std::make_unique<QObject>())
{
}

std::unique_ptr<WaylandClipboardPasteboard> WaylandClipboardPasteboard::connect(std::chrono::milliseconds answerTimeout)
{
    std::unique_ptr<WaylandClipboardPasteboard> pasteboard(new WaylandClipboardPasteboard);
    // Each text reaches the GUI thread through the context; one still queued when it goes is
    // dropped with it.
    pasteboard->clipboard_ = WaylandDataControlClipboard::connect(
        answerTimeout, [context = pasteboard->context_.get(), self = pasteboard.get()](
                           std::uint64_t writesSeen, std::optional<SharedText> text) {
            invokeQueued(
                context,
                [self, writesSeen, text = std::move(text)]() mutable { self->readFinished(writesSeen, std::move(text)); },
                Qt::QueuedConnection);
        });
    if (!pasteboard->clipboard_) return nullptr;
    return pasteboard;
}

WaylandClipboardPasteboard::~WaylandClipboardPasteboard() = default;

void WaylandClipboardPasteboard::readFinished(std::uint64_t writesSeen, std::optional<SharedText> text)
{
    // Our own write has made this read's text old.
    if (writesSeen != writes_) return;
    text_ = std::move(text);
    ++changeCount_;
}

void WaylandClipboardPasteboard::setPlainText(const SharedText& text)
{
    ++writes_;
    clipboard_->write(text);
    text_ = text;
    ++changeCount_;
}

} // namespace brimvale
