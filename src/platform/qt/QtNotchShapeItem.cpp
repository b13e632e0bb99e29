/*
 * Fills the outline at the item's full size, then strokes it if the stroke would be visible.
 */
#include "platform/qt/QtNotchShapeItem.h"

#include <QPainter>
#include <QPen>

namespace brimvale {

QtNotchShapeItem::QtNotchShapeItem(QQuickItem* parent)
    : QtNotchOutlineItem(parent)
{
    setAntialiasing(true);
}

void QtNotchShapeItem::paint(QPainter* painter)
{
    const QPainterPath outline = path(shape(), QRectF(0, 0, width(), height()));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outline, fillColor_);
    // Qt draws a pen of width 0 as a one-pixel line, so zero has to skip the stroke altogether.
    if (strokeWidth_ > 0 && strokeColor_.alpha() > 0) {
        QPen pen(strokeColor_, strokeWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter->strokePath(outline, pen);
    }
}

} // namespace brimvale
