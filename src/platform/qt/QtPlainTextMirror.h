#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextDocument>

namespace brimvale {

// A document's text as QTextDocument::toPlainText() gives it, kept by the document's own account
// of each change (contentsChange), so that reading it costs nothing however long the text is: the
// note editor hands its whole body on with every keystroke, and building a megabyte anew for each
// would cost the keystroke more than its own layout. A change the account cannot have described
// (its numbers do not add up to the document's length) has the text read whole again.
//
// Main thread only, as the document is.
class QtPlainTextMirror : public QObject {
    Q_OBJECT
public:
    explicit QtPlainTextMirror(QObject* parent = nullptr);

    // Follows `document` from now on, starting from its text; nullptr follows none.
    void setDocument(QTextDocument* document);
    const QString& text() const { return text_; }
    // How often the text was read whole: once for each document followed, and again for each
    // change the account could not describe.
    int wholeReads() const { return wholeReads_; }

private:
    void apply(int position, int removed, int added);
    void readWhole();

    QPointer<QTextDocument> document_;
    QMetaObject::Connection changes_;
    QString text_;
    int wholeReads_ = 0;
};

} // namespace brimvale
