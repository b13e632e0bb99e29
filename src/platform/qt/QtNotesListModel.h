#pragma once

#include "platform/qt/QtKeyedListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/ModelTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brimvale {

class UserCalendar;
struct CalendarDescription;

// One note of the notes list as its row shows it, and what it was made from.
struct QtNoteRow {
    Uuid id;
    QString idText;
    QString title;
    QString preview;
    QString date;
    // The note as last shown, to tell which rows an edit changed.
    NoteItem shown;
};

// The quick notes as a QML list, newest created first. Rows are known by their note's identifier,
// so an edit redraws only its own row, and a row holds only what it shows: a bounded title and
// preview and the date, so a note of megabytes costs the list what its first lines cost.
//
// Main thread only. Owned by the view model's QML face, which hands it every new list.
class QtNotesListModel final : public brimvale::QtKeyedListModel {
    Q_OBJECT
    QML_ANONYMOUS
    QML_UNCREATABLE("The island view model owns its lists.")

public:
    enum Role { noteIdRole = Qt::UserRole + 1, titleRole, previewRole, dateRole };

    // `currentCalendar` gives the locale and the time zone the dates are written in; it is asked
    // on every update, so a change of either is followed.
    explicit QtNotesListModel(std::function<CalendarDescription()> currentCalendar, QObject* parent = nullptr);
    ~QtNotesListModel() override;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const override { return static_cast<int>(rows_.size()); }

    // Whether a note with this identifier is in the list.
    Q_INVOKABLE bool contains(const QString& noteId) const;

    // Brings the rows to `notes`: new notes are inserted, gone ones removed, edited ones redrawn.
    void update(const std::vector<NoteItem>& notes);

private:
    QtNoteRow makeRow(const NoteItem& note) const;

    std::function<CalendarDescription()> currentCalendar_;
    std::unique_ptr<UserCalendar> calendar_;
    std::vector<QtNoteRow> rows_;
};

} // namespace brimvale
