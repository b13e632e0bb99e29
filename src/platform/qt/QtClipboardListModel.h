#pragma once

#include "platform/qt/QtKeyedListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/ModelTypes.h"
#include "support/Queue.h"
#include "views/ClipboardCopyFeedback.h"

#include <vector>

namespace brimvale {

// The clipboard history as a QML list. Rows are known by their entry's identifier: an entry that
// moves to the top moves its row, which keeps its delegate and its "Copied" moment, and a row that
// stays is never rebuilt. A row holds only what it shows, a bounded one-line text, so an entry of
// megabytes is read once, for its first characters, and costs the list nothing after.
//
// Main thread only. Owned by the view model's QML face, which hands it every new list; the main
// queue runs the "Copied" resets and must outlive it.
class QtClipboardListModel final : public brimvale::QtKeyedListModel {
    Q_OBJECT
    QML_ANONYMOUS
    QML_UNCREATABLE("The island view model owns its lists.")

public:
    enum Role { entryIdRole = Qt::UserRole + 1, lineRole, didCopyRole };

    explicit QtClipboardListModel(Executor& mainQueue, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const override { return static_cast<int>(rows_.size()); }

    // Brings the rows to `entries` in their order with as few removals, moves and insertions as
    // it takes; an unchanged list changes nothing.
    void update(const std::vector<ClipboardEntry>& entries);
    // The row's Copy pill was pressed and its text is on the clipboard: "Copied" for a moment.
    void copied(const Uuid& id);

private:
    struct Row {
        Uuid id;
        QString idText;
        QString line;
    };

    ClipboardCopyFeedback feedback_;
    std::vector<Row> rows_;
};

} // namespace brimvale
