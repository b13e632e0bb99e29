#include "platform/qt/QtClipboardListModel.h"

#include "platform/qt/QtConversions.h"
#include "views/ClipboardIslandLayout.h"

#include <algorithm>

namespace brimvale {

QtClipboardListModel::QtClipboardListModel(Executor& mainQueue, QObject* parent)
    : QAbstractListModel(parent)
    , feedback_(mainQueue, [this](const Uuid& id) {
        const int row = rowOf(id);
        if (row < 0) return;
        const QModelIndex changed = index(row);
        Q_EMIT dataChanged(changed, changed, {didCopyRole});
    })
{
}

int QtClipboardListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant QtClipboardListModel::data(const QModelIndex& index, int role) const
{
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

int QtClipboardListModel::rowOf(const Uuid& id, std::size_t from) const
{
    for (std::size_t i = from; i < rows_.size(); ++i)
        if (rows_[i].id == id) return static_cast<int>(i);
    return -1;
}

void QtClipboardListModel::update(const std::vector<ClipboardEntry>& entries)
{
    const int before = count();

    // Rows whose entry has gone, in runs from the end so that the indexes ahead stay valid.
    std::vector<Uuid> kept;
    kept.reserve(entries.size());
    for (const ClipboardEntry& entry : entries)
        kept.push_back(entry.id);
    std::sort(kept.begin(), kept.end());
    const auto isKept = [&](const Row& row) { return std::binary_search(kept.begin(), kept.end(), row.id); };
    for (int last = count() - 1; last >= 0;) {
        if (isKept(rows_[static_cast<std::size_t>(last)])) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !isKept(rows_[static_cast<std::size_t>(first - 1)]))
            --first;
        beginRemoveRows({}, first, last);
        for (int i = first; i <= last; ++i)
            feedback_.forget(rows_[static_cast<std::size_t>(i)].id);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }

    // Every row left belongs to an entry: walk the entries and move or insert where they differ.
    // The history only ever adds at the top, moves one entry to the top and drops from anywhere,
    // so each step finds its row within a few places.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ClipboardEntry& entry = entries[i];
        if (i < rows_.size() && rows_[i].id == entry.id) continue;
        const int at = static_cast<int>(i);
        if (const int found = rowOf(entry.id, i + 1); found >= 0) {
            beginMoveRows({}, found, found, {}, at);
            std::rotate(rows_.begin() + at, rows_.begin() + found, rows_.begin() + found + 1);
            endMoveRows();
            continue;
        }
        beginInsertRows({}, at, at);
        rows_.insert(rows_.begin() + at,
                     Row{entry.id, toQString(entry.id.text()), toQString(ClipboardRowStyle::displayText(entry.text))});
        endInsertRows();
    }

    if (count() != before) Q_EMIT countChanged();
}

void QtClipboardListModel::copied(const Uuid& id)
{
    if (rowOf(id) >= 0) feedback_.pressed(id);
}

} // namespace brimvale
