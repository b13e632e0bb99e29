#pragma once

#include "views/NotchShape.h"

#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace brimvale {

// What the island's painted items share: the outline's two corner radii as plain properties, so
// QML animates them, and a repaint whenever any property of the item changes.
class QtNotchOutlineItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double topCornerRadius MEMBER topCornerRadius_ WRITE setTopCornerRadius NOTIFY outlineChanged)
    Q_PROPERTY(double bottomCornerRadius MEMBER bottomCornerRadius_ WRITE setBottomCornerRadius NOTIFY outlineChanged)

public:
    explicit QtNotchOutlineItem(QQuickItem* parent = nullptr);

    void setTopCornerRadius(double radius) { change(topCornerRadius_, radius); }
    void setBottomCornerRadius(double radius) { change(bottomCornerRadius_, radius); }

    // The outline of `shape` in `rect` (y down), as Qt draws and clips it.
    static QPainterPath path(const NotchShape& shape, const QRectF& rect);

Q_SIGNALS:
    void outlineChanged();

protected:
    NotchShape shape() const { return {topCornerRadius_, bottomCornerRadius_}; }

    template <class T> void change(T& member, const T& value)
    {
        if (member == value) return;
        member = value;
        Q_EMIT outlineChanged();
    }

private:
    double topCornerRadius_ = 0;
    double bottomCornerRadius_ = 0;
};

} // namespace brimvale
