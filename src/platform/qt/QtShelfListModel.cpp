#include "platform/qt/QtShelfListModel.h"

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtFileIconProvider.h"
#include "views/ShelfIslandLayout.h"

namespace brimvale {

QVariant QtShelfListModel::data(const QModelIndex& index, int role) const
{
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
        [](const ShelfItem& item) {
            const std::string name = ShelfTileStyle::displayName(item);
            return Row{item.id, toQString(item.id.text()), toQString(name), QtFileIconProvider::urlFor(item.url),
                       toQString(ShelfTileStyle::removeAccessibleName(name))};
        },
        [](const Row&) {});
}

} // namespace brimvale
