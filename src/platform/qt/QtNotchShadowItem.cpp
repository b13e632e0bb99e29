#include "platform/qt/QtNotchShadowItem.h"

#include "platform/qt/QtNotchShapeItem.h"
#include "views/ShadowBlur.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>
#include <cstring>
#include <vector>

namespace brimvale {

QtNotchShadowItem::QtNotchShadowItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &QtNotchShadowItem::shadowChanged, this, [this] { update(); });
}

template <class T> void QtNotchShadowItem::change(T& member, const T& value)
{
    if (member == value) return;
    member = value;
    Q_EMIT shadowChanged();
}

void QtNotchShadowItem::setTopCornerRadius(double radius)
{
    change(topCornerRadius_, radius);
}

void QtNotchShadowItem::setBottomCornerRadius(double radius)
{
    change(bottomCornerRadius_, radius);
}

void QtNotchShadowItem::setColor(const QColor& color)
{
    change(color_, color);
}

void QtNotchShadowItem::setBlurRadius(double radius)
{
    change(blurRadius_, radius);
}

void QtNotchShadowItem::paint(QPainter* painter)
{
    const double extent = ShadowBlur::extent(blurRadius_);
    const QRectF outline(extent, extent, width() - 2 * extent, height() - 2 * extent);
    if (outline.isEmpty() || color_.alpha() == 0) return;

    // The outline's coverage at device pixels, blurred there, then tinted.
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(static_cast<int>(std::ceil(width() * scale)), static_cast<int>(std::ceil(height() * scale)));
    QImage coverage(pixels, QImage::Format_Alpha8);
    coverage.fill(Qt::transparent);
    {
        QPainter shape(&coverage);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.scale(scale, scale);
        shape.fillPath(QtNotchShapeItem::path({topCornerRadius_, bottomCornerRadius_}, outline), Qt::black);
    }
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(pixels.width()) * pixels.height());
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(&alpha[static_cast<std::size_t>(y) * pixels.width()], coverage.constScanLine(y),
                    static_cast<std::size_t>(pixels.width()));
    ShadowBlur::blur(alpha, pixels.width(), pixels.height(), ShadowBlur::standardDeviation(blurRadius_) * scale);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(coverage.scanLine(y), &alpha[static_cast<std::size_t>(y) * pixels.width()],
                    static_cast<std::size_t>(pixels.width()));

    // The shadow colour, kept where the blurred outline covers.
    QImage tinted(pixels, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(color_);
    QPainter tint(&tinted);
    tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    tint.drawImage(0, 0, coverage);
    tint.end();
    painter->drawImage(QRectF(0, 0, width(), height()), tinted);
}

} // namespace brimvale
