/*
 * Fills whatever a rounded rectangle leaves uncovered of the item's bounds, and repaints when a
 * setter really changes the radius or the colour.
 */
#include "platform/qt/QtCornerMaskItem.h"

#include <QPainter>
#include <QPainterPath>

namespace brimvale {

QtCornerMaskItem::QtCornerMaskItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QtCornerMaskItem::maskChanged, this, [this] { update(); });
}

void QtCornerMaskItem::setRadius(double radius)
{
    if (radius == radius_) return;
    radius_ = radius;
    Q_EMIT maskChanged();
}

void QtCornerMaskItem::setColor(const QColor& color)
{
    if (color == color_) return;
    color_ = color;
    Q_EMIT maskChanged();
}

void QtCornerMaskItem::paint(QPainter* painter)
{
    const QRectF bounds(0, 0, width(), height());
    QPainterPath corners;
    corners.addRect(bounds);
    QPainterPath inside;
    inside.addRoundedRect(bounds, radius_, radius_);
    painter->setRenderHint(QPainter::Antialiasing);
    // Subtracting leaves just the corner pieces, so the middle stays unpainted and the picture
    // beneath shows through. A radius of 0 leaves nothing to fill.
    painter->fillPath(corners.subtracted(inside), color_);
}

} // namespace brimvale
