#pragma once

// Qt's headers first: moc reads the standard library through them, and stumbles on <concepts>
// when a header of ours is the first to bring it in.
#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include "support/Uuid.h"

#include <algorithm>
#include <vector>

namespace brimvale {

// A QML list whose rows are known by their item's identifier: an item that moves moves its row,
// which keeps its delegate and whatever the delegate shows of its own, and a row whose item stays
// is never rebuilt. Subclasses keep one row (a struct with a member `id`) per item and hand every
// new list of items to updateRows().
//
// Main thread only.
class QtKeyedListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    QML_UNCREATABLE("The island view model owns its lists.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    virtual int count() const = 0;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }

Q_SIGNALS:
    void countChanged();

protected:
    template <class Row> static int rowOf(const std::vector<Row>& rows, const Uuid& id, std::size_t from = 0)
    {
        for (std::size_t i = from; i < rows.size(); ++i)
            if (rows[i].id == id) return static_cast<int>(i);
        return -1;
    }

    // Brings `rows` to `items` in their order with as few removals, moves and insertions as it
    // takes; an unchanged list changes nothing. `makeRow(item)` makes the row of an item that has
    // none, and `forget(row)` hears of each row that goes.
    template <class Row, class Item, class MakeRow, class Forget>
    void updateRows(std::vector<Row>& rows, const std::vector<Item>& items, MakeRow makeRow, Forget forget)
    {
        const int before = count();

        // Rows whose item has gone, in runs from the end so that the indexes ahead stay valid.
        std::vector<Uuid> kept;
        kept.reserve(items.size());
        for (const Item& item : items)
            kept.push_back(item.id);
        std::sort(kept.begin(), kept.end());
        const auto isKept = [&](const Row& row) { return std::binary_search(kept.begin(), kept.end(), row.id); };
        for (int last = static_cast<int>(rows.size()) - 1; last >= 0;) {
            if (isKept(rows[static_cast<std::size_t>(last)])) {
                --last;
                continue;
            }
            int first = last;
            while (first > 0 && !isKept(rows[static_cast<std::size_t>(first - 1)]))
                --first;
            beginRemoveRows({}, first, last);
            for (int i = first; i <= last; ++i)
                forget(rows[static_cast<std::size_t>(i)]);
            rows.erase(rows.begin() + first, rows.begin() + last + 1);
            endRemoveRows();
            last = first - 1;
        }

        // Every row left belongs to an item: walk the items and move or insert where they differ.
        // Our lists only ever add at the top, move one item to the top and drop from anywhere, so
        // each step finds its row within a few places.
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            if (i < rows.size() && rows[i].id == item.id) continue;
            const int at = static_cast<int>(i);
            if (const int found = rowOf(rows, item.id, i + 1); found >= 0) {
                beginMoveRows({}, found, found, {}, at);
                std::rotate(rows.begin() + at, rows.begin() + found, rows.begin() + found + 1);
                endMoveRows();
                continue;
            }
            beginInsertRows({}, at, at);
            rows.insert(rows.begin() + at, makeRow(item));
            endInsertRows();
        }

        if (count() != before) Q_EMIT countChanged();
    }
};

} // namespace brimvale
