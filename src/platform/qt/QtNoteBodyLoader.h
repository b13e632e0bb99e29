#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brimvale {

// Puts a note's body into the editor's text a slice at a time (NoteEditorStyle::sliceEnd), so that
// opening a long note never holds the island for the layout of all of it. The view sets the field
// to begin()'s first slice and calls appendSlice() once each `sliceInterval` while `loading`; until
// the last slice is in, rest() is the part of the body the field does not hold yet, which an edit
// meanwhile must hand on with the field's text. Appending is no edit the user could undo: undoing
// it would take text out of the note.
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
    // What of the body the document does not hold yet; empty once loaded.
    Q_INVOKABLE QString rest() const;

Q_SIGNALS:
    void documentChanged();
    void loadingChanged();

private:
    void appendUpTo(qsizetype end);

    QPointer<QQuickTextDocument> document_;
    QString body_;
    qsizetype loaded_ = 0;
};

} // namespace brimvale
