#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace brimvale {

// Paints the item's corners outside a rounded rectangle in the colour behind it (QML type
// "CornerMask"), so a picture under it reads as clipped to rounded corners on any renderer,
// the software one included, where Qt Quick itself clips only to rectangles.
class QtCornerMaskItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(CornerMask)
    Q_PROPERTY(double radius MEMBER radius_ WRITE setRadius NOTIFY maskChanged)
    Q_PROPERTY(QColor color MEMBER color_ WRITE setColor NOTIFY maskChanged)

public:
    explicit QtCornerMaskItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
    void setRadius(double radius);
    void setColor(const QColor& color);

Q_SIGNALS:
    void maskChanged();

private:
    double radius_ = 0;
    QColor color_ = Qt::black;
};

} // namespace brimvale
