#pragma once

#include "views/NotchShape.h"

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>

namespace brimvale {

// The island's outline as a QML item (type "NotchShape"): the core's path filled, and optionally
// stroked, at the item's size. Both radii are plain properties, so QML animates them.
class QtNotchShapeItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(double topCornerRadius MEMBER topCornerRadius_ WRITE setTopCornerRadius NOTIFY shapeChanged)
    Q_PROPERTY(double bottomCornerRadius MEMBER bottomCornerRadius_ WRITE setBottomCornerRadius NOTIFY shapeChanged)
    Q_PROPERTY(QColor fillColor MEMBER fillColor_ WRITE setFillColor NOTIFY shapeChanged)
    Q_PROPERTY(QColor strokeColor MEMBER strokeColor_ WRITE setStrokeColor NOTIFY shapeChanged)
    Q_PROPERTY(double strokeWidth MEMBER strokeWidth_ WRITE setStrokeWidth NOTIFY shapeChanged)

public:
    explicit QtNotchShapeItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    void setTopCornerRadius(double radius);
    void setBottomCornerRadius(double radius);
    void setFillColor(const QColor& color);
    void setStrokeColor(const QColor& color);
    void setStrokeWidth(double width);

    // The outline of `shape` in `rect` (y down), as Qt draws and clips it.
    static QPainterPath path(const NotchShape& shape, const QRectF& rect);

Q_SIGNALS:
    void shapeChanged();

private:
    template <class T> void change(T& member, const T& value);

    double topCornerRadius_ = 0;
    double bottomCornerRadius_ = 0;
    QColor fillColor_ = Qt::black;
    QColor strokeColor_ = Qt::transparent;
    double strokeWidth_ = 0;
};

} // namespace brimvale
