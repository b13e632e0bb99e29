/*
 * Holds the whole body in `body_` and uses `loaded_` to mark how much of it has been handed out.
 * begin() only returns the first slice for the caller to place; appendSlice() and finish() insert
 * the rest through appendUpTo(). Once the end is reached both are reset, which is what turns
 * loading() false.
 */
#include "platform/qt/QtNoteBodyLoader.h"

#include "views/NotesIslandLayout.h"

#include <QTextCursor>
#include <QTextDocument>

#include <string_view>

namespace brimvale {

namespace {

std::u16string_view viewOf(const QString& text)
{
    // Borrows the string's buffer, so the view holds only while `text` is alive and unchanged.
    return {reinterpret_cast<const char16_t*>(text.constData()), static_cast<std::size_t>(text.size())};
}

} // namespace

QtNoteBodyLoader::QtNoteBodyLoader(QObject* parent)
    : QObject(parent)
{
}

void QtNoteBodyLoader::setDocument(QQuickTextDocument* document)
{
    if (document_ == document) return;
    document_ = document;
    field_.setDocument(document_ ? document_->textDocument() : nullptr);
    Q_EMIT documentChanged();
}

int QtNoteBodyLoader::sliceInterval() const
{
    return static_cast<int>(NoteEditorStyle::sliceInterval.count());
}

QString QtNoteBodyLoader::begin(const QString& body)
{
    const bool wasLoading = loading();
    body_ = body;
    loaded_ = static_cast<qsizetype>(NoteEditorStyle::sliceEnd(viewOf(body_), 0));
    const QString first = body_.first(loaded_);
    // With 10 units and a first slice of 4, loading goes on from 4; with a slice of 10 nothing is
    // left to keep.
    if (loaded_ == body_.size()) {
        body_.clear();
        loaded_ = 0;
    }
    if (loading() != wasLoading) Q_EMIT loadingChanged();
    return first;
}

void QtNoteBodyLoader::appendSlice()
{
    if (loading()) appendUpTo(static_cast<qsizetype>(NoteEditorStyle::sliceEnd(viewOf(body_), loaded_)));
}

void QtNoteBodyLoader::finish()
{
    if (loading()) appendUpTo(body_.size());
}

QString QtNoteBodyLoader::wholeText() const
{
    if (!loading()) return field_.text();
    QString whole = field_.text();
    // `loaded_` indexes `body_`, not the field, so typing meanwhile does not shift where the rest
    // starts.
    whole.append(QStringView(body_).sliced(loaded_));
    return whole;
}

void QtNoteBodyLoader::appendUpTo(qsizetype end)
{
    // Without a field (it goes with its editor, and the editor with it) the rest stays to come: it
    // is never dropped while an edit could still hand on the field's text without it.
    QTextDocument* document = document_ ? document_->textDocument() : nullptr;
    if (!document) return;
    const bool undoable = document->isUndoRedoEnabled();
    // Disabling undo also clears the document's undo stack.
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(body_.sliced(loaded_, end - loaded_));
    document->setUndoRedoEnabled(undoable);
    loaded_ = end;
    if (loading()) return;
    body_.clear();
    loaded_ = 0;
    Q_EMIT loadingChanged();
}

} // namespace brimvale
