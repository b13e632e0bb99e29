#include "platform/linux/qt/QtClipboardPasteboard.h"

#include "platform/qt/QtQueuedCall.h"

#include <QClipboard>
#include <QGuiApplication>

namespace brimvale {

QtClipboardPasteboard::QtClipboardPasteboard(std::chrono::milliseconds answerTimeout)
    : context_(std::make_unique<QObject>())
{
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, context_.get(), [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard) clipboardChanged();
    });
    // The reader hands each text to the GUI thread; a hand-over still queued when the context goes
    // is dropped with it.
    reader_ = std::make_unique<X11ClipboardReader>(
        answerTimeout, [context = context_.get(), this](std::uint64_t request, std::optional<SharedText> text) {
            invokeQueued(
                context, [this, request, text = std::move(text)]() mutable { readFinished(request, std::move(text)); },
                Qt::QueuedConnection);
        });
}

QtClipboardPasteboard::~QtClipboardPasteboard() = default;

void QtClipboardPasteboard::clipboardChanged()
{
    // Asking who owns the clipboard is answered by Qt itself, without the other program.
    if (written_ && QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard) == written_.data()) return;
    reader_->read(++requested_);
}

void QtClipboardPasteboard::readFinished(std::uint64_t request, std::optional<SharedText> text)
{
    // A later copy, or our own write, has made this read's text old.
    if (request != requested_) return;
    finished_ = request;
    text_ = std::move(text);
    ++changeCount_;
}

void QtClipboardPasteboard::setPlainText(const SharedText& text)
{
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text.str()));
    written_ = data;
    // The clipboard takes ownership of the data.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    finished_ = ++requested_;
    text_ = text;
    ++changeCount_;
}

} // namespace brimvale
