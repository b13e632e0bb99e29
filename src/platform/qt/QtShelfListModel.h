#pragma once

#include "platform/qt/QtKeyedListModel.h"

#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "model/ModelTypes.h"
#include "platform/qt/QtFileIconProvider.h"
#include "platform/qt/QtQueuedCall.h"

#include <vector>

namespace brimvale {

// The shelf as a QML list of tiles, known by their item's identifier: a tile that stays keeps its
// delegate, so its icon is not loaded again when another item comes or goes. A row holds what its
// tile shows: the name on one line, the icon's image URL and what a screen reader calls its "x".
//
// A new row's file type is looked up on a thread of its own, since reading a file's status can
// stall as long as its file system does (a network mount that went away); the row has no icon
// until the type is known, and a stalled lookup holds up nothing but its own tile's icon.
//
// Main thread only. Owned by the view model's QML face, which hands it every new list.
class QtShelfListModel : public brimvale::QtKeyedListModel {
    Q_OBJECT
    QML_ANONYMOUS
    QML_UNCREATABLE("The island view model owns its lists.")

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

    void lookUpIcon(const Uuid& id, const Url& location);
    void iconFound(const Uuid& id, const FileIconNames& names);

    std::vector<Row> rows_;
    // Where lookups hand their results back; a lookup that outlives the model delivers nowhere.
    QtReturnAddress<QtShelfListModel> returnAddress_{this};
};

} // namespace brimvale
