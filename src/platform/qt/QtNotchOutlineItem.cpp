/*
 * Repaints the item on each outlineChanged and translates the core's outline, element by element,
 * into a QPainterPath for the derived items to paint with.
 */
#include "platform/qt/QtNotchOutlineItem.h"

namespace brimvale {

QtNotchOutlineItem::QtNotchOutlineItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    // Derived items' setters emit the same signal through change(), so this one connection covers
    // their colours and widths too.
    connect(this, &QtNotchOutlineItem::outlineChanged, this, [this] { update(); });
}

QPainterPath QtNotchOutlineItem::path(const NotchShape& shape, const QRectF& rect)
{
    QPainterPath path;
    for (const PathElement& element : shape.path(Rect(rect.x(), rect.y(), rect.width(), rect.height()))) {
        switch (element.kind) {
        case PathElement::Kind::moveTo: path.moveTo(element.to.x, element.to.y); break;
        case PathElement::Kind::lineTo: path.lineTo(element.to.x, element.to.y); break;
        case PathElement::Kind::quadTo:
            path.quadTo(element.control.x, element.control.y, element.to.x, element.to.y);
            break;
        case PathElement::Kind::close: path.closeSubpath(); break;
        }
    }
    return path;
}

} // namespace brimvale
