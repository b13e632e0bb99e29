#pragma once

#include "platform/qt/QtPlainTextMirror.h"

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brimvale {

// Puts a note's body into the editor's text a slice at a time (NoteEditorStyle::sliceEnd), so that
// opening a long note never holds the island for the layout of all of it. The view sets the field
// to begin()'s first slice and calls appendSlice() once each `sliceInterval` while `loading`; until
// the last slice is in, part of the body is not in the field yet, and an edit meanwhile must hand
// it on with the field's text (wholeText()). Appending is no edit the user could undo: undoing it
// would take text out of the note.
//
// It also keeps the field's text as the note holds it (fieldText()), so that an edit hands the body
// on without the field building its text anew each time.
//
// Main thread only.
class QtNoteBodyLoader : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(NoteBodyLoader)
    // The body field's document, which the slices are appended to.
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int sliceInterval READ sliceInterval CONSTANT)
public:
    explicit QtNoteBodyLoader(QObject* parent = nullptr);

    QQuickTextDocument* document() const { return document_; }
    void setDocument(QQuickTextDocument* document);
    bool loading() const { return loaded_ < body_.size(); }
    int sliceInterval() const;

    // Starts loading `body` and returns its first slice, which is all of it for a short body.
    Q_INVOKABLE QString begin(const QString& body);
    // Appends the next slice to the document's end.
    Q_INVOKABLE void appendSlice();
    // Appends all that is still to come.
    Q_INVOKABLE void finish();
    // The field's text, as its `text` would read, and with what is still to come after it.
    const QString& fieldText() const { return field_.text(); }
    QString wholeText() const;

Q_SIGNALS:
    void documentChanged();
    void loadingChanged();

private:
    void appendUpTo(qsizetype end);

    QPointer<QQuickTextDocument> document_;
    QtPlainTextMirror field_;
    QString body_;
    qsizetype loaded_ = 0;
};

} // namespace brimvale
