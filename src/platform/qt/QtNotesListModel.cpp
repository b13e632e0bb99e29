/*
 * Keeps a prepared row per note and serves its strings to QML by role. An update first renews the
 * calendar if the locale or time zone changed, then brings the rows into line with the notes, and
 * last rebuilds rows whose note differs from the copy they were made from. Text is formatted only
 * while rows are made, so data() just reads.
 */
#include "platform/qt/QtNotesListModel.h"

#include "platform/qt/QtConversions.h"
#include "views/NotesIslandLayout.h"
#include "views/UserCalendar.h"

#include <utility>

namespace brimvale {

QtNotesListModel::QtNotesListModel(std::function<CalendarDescription()> currentCalendar, QObject* parent)
    : QtKeyedListModel(parent)
    , currentCalendar_(std::move(currentCalendar))
{
}

// Defined here because deleting the calendar needs UserCalendar's full type, which the header only
// declares.
QtNotesListModel::~QtNotesListModel() = default;

QVariant QtNotesListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const QtNoteRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case noteIdRole: return row.idText;
    case titleRole:
    case Qt::DisplayRole: return row.title;
    case previewRole: return row.preview;
    case dateRole: return row.date;
    default: return {};
    }
}

QHash<int, QByteArray> QtNotesListModel::roleNames() const
{
    return {{noteIdRole, "noteId"}, {titleRole, "title"}, {previewRole, "preview"}, {dateRole, "date"}};
}

bool QtNotesListModel::contains(const QString& noteId) const
{
    // Text that does not parse as an identifier counts as a note that is not in the list.
    const auto id = Uuid::parse(noteId.toStdString());
    return id && rowOf(rows_, *id) >= 0;
}

QtNoteRow QtNotesListModel::makeRow(const NoteItem& note) const
{
    // Needs calendar_, which update() creates before it makes the first row. The note itself is
    // kept last, for update() to compare with.
    return {note.id,
            toQString(note.id.text()),
            toQString(NoteRowStyle::titleText(note)),
            toQString(NoteRowStyle::previewText(note)),
            toQString(calendar_->monthDayText(note.updatedAt)),
            note};
}

void QtNotesListModel::update(const std::vector<NoteItem>& notes)
{
    CalendarDescription description = currentCalendar_();
    // On the first update there is no calendar yet, which counts as a change.
    const bool calendarChanged = !calendar_ || calendar_->description() != description;
    if (calendarChanged) calendar_ = std::make_unique<UserCalendar>(std::move(description));

    updateRows(
        rows_, notes, [this](const NoteItem& note) { return makeRow(note); }, [](const QtNoteRow&) {});
    // The rows now stand in the notes' order; redraw those whose note was edited.
    for (std::size_t i = 0; i < notes.size() && i < rows_.size(); ++i) {
        // A new calendar can alter the date text of an unedited note, so then every row is remade.
        // Otherwise a row just inserted already matches its note and is skipped.
        if (!calendarChanged && rows_[i].shown == notes[i]) continue;
        rows_[i] = makeRow(notes[i]);
        const QModelIndex changed = index(static_cast<int>(i));
        // The identifier role is left out, since an edit does not change which note the row stands
        // for.
        Q_EMIT dataChanged(changed, changed, {titleRole, previewRole, dateRole});
    }
}

} // namespace brimvale
