#include "platform/linux/qt/QtClipboardPasteboard.h"

#include "platform/qt/QtQueuedCall.h"

#include <QClipboard>
#include <QGuiApplication>

#include <utility>

namespace brimvale {

QtClipboardPasteboard::QtClipboardPasteboard(SystemLog& log, std::chrono::milliseconds answerTimeout)
    : log_(log)
    , answerTimeout_(answerTimeout)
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

void QtClipboardPasteboard::readForPaste(PasteSource source, PasteDelivery done)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool selection = source == PasteSource::selection;
    // Our own copy (a row's Copy, or text copied from a note) or text selected in a note is
    // answered by Qt, no program asked.
    if (selection ? clipboard->ownsSelection() : clipboard->ownsClipboard()) {
        const QMimeData* data = clipboard->mimeData(selection ? QClipboard::Selection : QClipboard::Clipboard);
        std::optional<SharedText> text;
        if (data && data->hasText()) text = SharedText(data->text().toStdString());
        invokeQueued(
            context_.get(), [done = std::move(done), text = std::move(text)] { done(text); }, Qt::QueuedConnection);
        return;
    }
    PasteReads& reads = pasteReads(source);
    reads.waiting.push_back(std::move(done));
    if (!reads.reader) {
        reads.reader = std::make_unique<X11ClipboardReader>(
            answerTimeout_,
            [context = context_.get(), this, source](std::uint64_t request, ClipboardRead read) {
                invokeQueued(
                    context,
                    [this, source, request, read = std::move(read)]() mutable {
                        pasteRead(source, request, std::move(read));
                    },
                    Qt::QueuedConnection);
            },
            X11ClipboardReader::Secrets::read,
            selection ? X11ClipboardReader::Selection::primary : X11ClipboardReader::Selection::clipboard);
    }
    reads.reader->read(++reads.requested);
}

void QtClipboardPasteboard::pasteRead(PasteSource source, std::uint64_t request, ClipboardRead read)
{
    PasteReads& reads = pasteReads(source);
    // A later paste asked for a read of its own, which answers every paste waiting.
    if (request != reads.requested) return;
    if (read.tooLarge) log_.write(pasteTooLargeLine);
    for (PasteDelivery& done : std::exchange(reads.waiting, {}))
        done(read.text);
}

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
