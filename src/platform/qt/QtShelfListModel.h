#pragma once

#include "platform/qt/QtKeyedListModel.h"

#include <QString>
#include <QUrl>

#include "model/ModelTypes.h"

#include <vector>

namespace brimvale {

// The shelf as a QML list of tiles, known by their item's identifier: a tile that stays keeps its
// delegate, so its icon is not loaded again when another item comes or goes. A row holds what its
// tile shows: the name on one line, the icon's image URL and what a screen reader calls its "x".
//
// Main thread only. Owned by the view model's QML face, which hands it every new list.
class QtShelfListModel final : public QtKeyedListModel {
    Q_OBJECT

public:
    enum Role { itemIdRole = Qt::UserRole + 1, nameRole, iconRole, removeNameRole };

    using QtKeyedListModel::QtKeyedListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const override { return static_cast<int>(rows_.size()); }

    // Brings the tiles to `items` in their order; an unchanged list changes nothing.
    void update(const std::vector<ShelfItem>& items);

private:
    struct Row {
        Uuid id;
        QString idText;
        QString name;
        QUrl icon;
        QString removeName;
    };

    std::vector<Row> rows_;
};

} // namespace brimvale
