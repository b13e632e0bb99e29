#pragma once

#include "platform/qt/QtNotchOutlineItem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace brimvale {

// The island's outline as a QML item (type "NotchShape"): the core's path filled, and optionally
// stroked, at the item's size.
class QtNotchShapeItem : public brimvale::QtNotchOutlineItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(NotchShape)
    Q_PROPERTY(QColor fillColor MEMBER fillColor_ WRITE setFillColor NOTIFY outlineChanged)
    Q_PROPERTY(QColor strokeColor MEMBER strokeColor_ WRITE setStrokeColor NOTIFY outlineChanged)
    Q_PROPERTY(double strokeWidth MEMBER strokeWidth_ WRITE setStrokeWidth NOTIFY outlineChanged)

public:
    explicit QtNotchShapeItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    void setFillColor(const QColor& color) { change(fillColor_, color); }
    void setStrokeColor(const QColor& color) { change(strokeColor_, color); }
    void setStrokeWidth(double width) { change(strokeWidth_, width); }

private:
    QColor fillColor_ = Qt::black;
    QColor strokeColor_ = Qt::transparent;
    double strokeWidth_ = 0;
};

} // namespace brimvale
