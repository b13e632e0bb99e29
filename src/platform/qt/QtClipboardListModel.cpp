/*
 * Shows clipboard entries as rows and remembers which was just copied. update() brings the rows in
 * line with a new list; copied() starts a row's feedback, which data() reads and whose changes the
 * constructor's callback announces to the view.
 */
#include "platform/qt/QtClipboardListModel.h"

#include "platform/qt/QtConversions.h"
#include "views/ClipboardIslandLayout.h"

namespace brimvale {

QtClipboardListModel::QtClipboardListModel(Executor& mainQueue, QObject* parent)
    : QtKeyedListModel(parent)
    , feedback_(mainQueue, [this](const Uuid& id) {
        // Looked up by identifier each time, since the row may have moved or gone since the press.
        const int row = rowOf(rows_, id);
        if (row < 0) return;
        const QModelIndex changed = index(row);
        Q_EMIT dataChanged(changed, changed, {didCopyRole});
    })
{
}

QVariant QtClipboardListModel::data(const QModelIndex& index, int role) const
{
    // Rejects foreign, parented or out-of-range indexes, so the unchecked access below stays
    // within rows_.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case entryIdRole: return row.idText;
    case lineRole:
    case Qt::DisplayRole: return row.line;
    case didCopyRole: return feedback_.isShowing(row.id);
    default: return {};
    }
}

QHash<int, QByteArray> QtClipboardListModel::roleNames() const
{
    return {{entryIdRole, "entryId"}, {lineRole, "line"}, {didCopyRole, "didCopy"}};
}

void QtClipboardListModel::update(const std::vector<ClipboardEntry>& entries)
{
    updateRows(
        rows_, entries,
        [](const ClipboardEntry& entry) {
            return Row{entry.id, toQString(entry.id.text()), toQString(ClipboardRowStyle::displayText(entry.text))};
        },
        [this](const Row& row) { feedback_.forget(row.id); });
}

void QtClipboardListModel::copied(const Uuid& id)
{
    // An entry that has already left the list gets no feedback.
    if (rowOf(rows_, id) >= 0) feedback_.pressed(id);
}

} // namespace brimvale
