#pragma once

// Qt's headers first: moc reads the standard library through them.
#include <QAbstractListModel>

#include "support/Uuid.h"

#include <algorithm>
#include <vector>

namespace brimvale {

// A QML list whose rows are known by an identifier (`Row::id`): a row that stays keeps its
// delegate, one that moves moves it, and only what came or went is inserted or removed.
//
// Main thread only, as any item model.
template <class Row> class QtKeyedListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }
    int count() const { return static_cast<int>(rows_.size()); }

protected:
    int rowOf(const Uuid& id, std::size_t from = 0) const
    {
        for (std::size_t i = from; i < rows_.size(); ++i)
            if (rows_[i].id == id) return static_cast<int>(i);
        return -1;
    }

    const Row* rowAt(const QModelIndex& index) const
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return nullptr;
        return &rows_[static_cast<std::size_t>(index.row())];
    }

    // Brings the rows to `items` (each with an `id`) in their order with as few removals, moves
    // and insertions as it takes: `makeRow(item)` makes a new row, `removed(row)` hears of each
    // row that goes. Rows that stay are left as they are.
    template <class Item, class MakeRow, class Removed>
    void syncRows(const std::vector<Item>& items, MakeRow makeRow, Removed removed)
    {
        // Rows whose item has gone, in runs from the end so that the indexes ahead stay valid.
        std::vector<Uuid> kept;
        kept.reserve(items.size());
        for (const Item& item : items)
            kept.push_back(item.id);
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
                removed(rows_[static_cast<std::size_t>(i)]);
            rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
            endRemoveRows();
            last = first - 1;
        }

        // Every row left belongs to an item: walk the items and move or insert where they differ.
        // The lists only ever add at the top, move one item to the top and drop from anywhere, so
        // each step finds its row within a few places.
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            if (i < rows_.size() && rows_[i].id == item.id) continue;
            const int at = static_cast<int>(i);
            if (const int found = rowOf(item.id, i + 1); found >= 0) {
                beginMoveRows({}, found, found, {}, at);
                std::rotate(rows_.begin() + at, rows_.begin() + found, rows_.begin() + found + 1);
                endMoveRows();
                continue;
            }
            beginInsertRows({}, at, at);
            rows_.insert(rows_.begin() + at, makeRow(item));
            endInsertRows();
        }
    }

    std::vector<Row> rows_;
};

} // namespace brimvale
