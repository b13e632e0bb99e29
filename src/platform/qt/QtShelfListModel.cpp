/*
 * Feeds the shelf's tiles to QML and fills in their icons later. update() builds a row's texts at
 * once but leaves its icon empty and starts a lookup; the lookup's thread works out the icon names
 * and posts them back; iconFound() then writes the icon and announces it. Rows are touched only by
 * the model's own methods, so they need no lock.
 */
#include "platform/qt/QtShelfListModel.h"

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtFileIconProvider.h"
#include "views/ShelfIslandLayout.h"

#include <thread>

namespace brimvale {

QVariant QtShelfListModel::data(const QModelIndex& index, int role) const
{
    // A stale, negative or parented index gets an empty value here, so the row number below always
    // lies inside rows_.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case itemIdRole: return row.idText;
    case nameRole:
    case Qt::DisplayRole: return row.name;
    case iconRole: return row.icon;
    case removeNameRole: return row.removeName;
    default: return {};
    }
}

QHash<int, QByteArray> QtShelfListModel::roleNames() const
{
    return {{itemIdRole, "itemId"}, {nameRole, "name"}, {iconRole, "icon"}, {removeNameRole, "removeName"}};
}

void QtShelfListModel::update(const std::vector<ShelfItem>& items)
{
    updateRows(
        rows_, items,
        [this](const ShelfItem& item) {
            const std::string name = ShelfTileStyle::displayName(item);
            lookUpIcon(item.id, item.url);
            return Row{item.id, toQString(item.id.text()), toQString(name), QUrl(),
                       toQString(ShelfTileStyle::removeAccessibleName(name))};
        },
        [](const Row&) {});
}

void QtShelfListModel::lookUpIcon(const Uuid& id, const Url& location)
{
    // A thread of its own for each, not a pool: a lookup that never ends must hold up no other,
    // nor the program's exit.
    std::thread([sender = returnAddress_.sender(), id, location] {
        // Works on the captured copies alone, since the model may be gone by now.
        const FileIconNames names = QtFileIconProvider::namesFor(QtFileIconProvider::mimeType(location));
        sender.post([id, names](QtShelfListModel& model) { model.iconFound(id, names); });
    }).detach();
}

void QtShelfListModel::iconFound(const Uuid& id, const FileIconNames& names)
{
    // Looked up by identifier, since the row may have moved during the lookup.
    const int row = rowOf(rows_, id);
    if (row < 0) return; // taken off the shelf meanwhile
    rows_[static_cast<std::size_t>(row)].icon = QtFileIconProvider::urlFor(names);
    Q_EMIT dataChanged(index(row), index(row), {iconRole});
}

} // namespace brimvale
