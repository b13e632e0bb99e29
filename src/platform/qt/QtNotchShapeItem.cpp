#include "platform/qt/QtNotchShapeItem.h"

#include <QPainter>
#include <QPen>

namespace brimvale {

QtNotchShapeItem::QtNotchShapeItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QtNotchShapeItem::shapeChanged, this, [this] { update(); });
}

template <class T> void QtNotchShapeItem::change(T& member, const T& value)
{
    if (member == value) return;
    member = value;
    Q_EMIT shapeChanged();
}

void QtNotchShapeItem::setTopCornerRadius(double radius)
{
    change(topCornerRadius_, radius);
}

void QtNotchShapeItem::setBottomCornerRadius(double radius)
{
    change(bottomCornerRadius_, radius);
}

void QtNotchShapeItem::setFillColor(const QColor& color)
{
    change(fillColor_, color);
}

void QtNotchShapeItem::setStrokeColor(const QColor& color)
{
    change(strokeColor_, color);
}

void QtNotchShapeItem::setStrokeWidth(double width)
{
    change(strokeWidth_, width);
}

QPainterPath QtNotchShapeItem::path(const NotchShape& shape, const QRectF& rect)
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

void QtNotchShapeItem::paint(QPainter* painter)
{
    const QPainterPath outline = path({topCornerRadius_, bottomCornerRadius_}, QRectF(0, 0, width(), height()));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outline, fillColor_);
    if (strokeWidth_ > 0 && strokeColor_.alpha() > 0) {
        QPen pen(strokeColor_, strokeWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter->strokePath(outline, pen);
    }
}

} // namespace brimvale
