#include "platform/linux/qt/QtClipboardPasteboard.h"

#include "platform/qt/QtQueuedCall.h"

#include <QClipboard>
#include <QGuiApplication>

namespace brimvale {

QtClipboardPasteboard::QtClipboardPasteboard(SystemLog& log, std::chrono::milliseconds answerTimeout)
    : log_(log)
    , context_(std::make_unique<QObject>())
{
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, context_.get(), [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard) clipboardChanged();
    });
    // The reader hands each text to the GUI thread; a hand-over still queued when the context goes
    // is dropped with it.
    reader_ = std::make_unique<X11ClipboardReader>(
        answerTimeout, [context = context_.get(), this](std::uint64_t request, ClipboardRead read) {
            invokeQueued(
                context, [this, request, read = std::move(read)]() mutable { readFinished(request, std::move(read)); },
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

void QtClipboardPasteboard::readFinished(std::uint64_t request, ClipboardRead read)
{
    // A later copy, or our own write, has made this read's text old.
    if (request != requested_) return;
    if (read.tooLarge) log_.write(clipboardTooLargeLine);
    finished_ = request;
    text_ = std::move(read.text);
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
