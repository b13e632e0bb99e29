#include "platform/qt/QtPlainTextMirror.h"

#include <QTextCursor>

#include <algorithm>

namespace brimvale {

namespace {

// What toPlainText() makes of the document's own characters.
void makePlain(QString& text)
{
    for (QChar& c : text) {
        switch (c.unicode()) {
        case 0xfdd0: // a frame begins
        case 0xfdd1: // a frame ends
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            c = u'\n';
            break;
        case QChar::Nbsp:
            c = u' ';
            break;
        default:
            break;
        }
    }
}

} // namespace

QtPlainTextMirror::QtPlainTextMirror(QObject* parent)
    : QObject(parent)
{
}

void QtPlainTextMirror::setDocument(QTextDocument* document)
{
    if (document_ == document) return;
    disconnect(changes_);
    document_ = document;
    text_.clear();
    if (!document_) return;
    // The document tells its changes only once it has a layout; a field's document has one.
    document_->documentLayout();
    changes_ = connect(document_, &QTextDocument::contentsChange, this, &QtPlainTextMirror::apply);
    readWhole();
}

void QtPlainTextMirror::apply(int position, int removed, int added)
{
    // The account of a change that reaches the document's end counts the end of its last
    // paragraph too, which is no character of the text.
    const qsizetype length = document_->characterCount() - 1;
    const qsizetype from = position;
    const qsizetype removedEnd = std::min(from + removed, text_.size());
    const qsizetype addedEnd = std::min(from + added, length);
    if (from < 0 || from > text_.size() || addedEnd < from ||
        text_.size() - (removedEnd - from) + (addedEnd - from) != length) {
        readWhole();
        return;
    }
    QTextCursor cursor(document_);
    cursor.setPosition(static_cast<int>(from));
    cursor.setPosition(static_cast<int>(addedEnd), QTextCursor::KeepAnchor);
    QString inserted = cursor.selectedText();
    makePlain(inserted);
    text_.replace(from, removedEnd - from, inserted);
}

void QtPlainTextMirror::readWhole()
{
    text_ = document_->toPlainText();
    ++wholeReads_;
}

} // namespace brimvale
