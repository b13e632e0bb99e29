/*
 * Paints a blurred, tinted copy of the island's outline. The outline is filled into an alpha image
 * at device resolution, blurred in a packed buffer, copied back, and used to mask a sheet of the
 * shadow colour that is drawn over the whole item.
 */
#include "platform/qt/QtNotchShadowItem.h"

#include "views/ShadowBlur.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>
#include <cstring>
#include <vector>

namespace brimvale {

void QtNotchShadowItem::paint(QPainter* painter)
{
    const double extent = ShadowBlur::extent(blurRadius_);
    // With an extent of 20, an item 200 wide holds an outline 160 wide starting at 20. An item
    // smaller than twice the extent gives a negative size, which isEmpty() catches below.
    const QRectF outline(extent, extent, width() - 2 * extent, height() - 2 * extent);
    if (outline.isEmpty() || color_.alpha() == 0) return;

    // The outline's coverage at device pixels, blurred there, then tinted.
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so that no part pixel is cut: 101 wide at scale 1.5 is 151.5, hence 152.
    const QSize pixels(static_cast<int>(std::ceil(width() * scale)), static_cast<int>(std::ceil(height() * scale)));
    QImage coverage(pixels, QImage::Format_Alpha8);
    coverage.fill(Qt::transparent);
    {
        // The block ends this painter before the image's pixels are read.
        QPainter outlinePainter(&coverage);
        outlinePainter.setRenderHint(QPainter::Antialiasing);
        outlinePainter.scale(scale, scale);
        outlinePainter.fillPath(path(shape(), outline), Qt::black);
    }
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(pixels.width()) * pixels.height());
    // QImage pads its rows to four bytes while the blur's buffer is packed: 150 pixels take 152
    // bytes there and 150 here, so rows are copied singly.
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(&alpha[static_cast<std::size_t>(y) * pixels.width()], coverage.constScanLine(y),
                    static_cast<std::size_t>(pixels.width()));
    // The deviation is in logical units and the buffer in device pixels, hence the scale.
    ShadowBlur::blur(alpha, pixels.width(), pixels.height(), ShadowBlur::standardDeviation(blurRadius_) * scale);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(coverage.scanLine(y), &alpha[static_cast<std::size_t>(y) * pixels.width()],
                    static_cast<std::size_t>(pixels.width()));

    // The shadow colour, kept where the blurred outline covers.
    QImage tinted(pixels, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(color_);
    QPainter tint(&tinted);
    // DestinationIn multiplies the colour already there by the alpha of what is drawn.
    tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    tint.drawImage(0, 0, coverage);
    tint.end();
    painter->drawImage(QRectF(0, 0, width(), height()), tinted);
}

} // namespace brimvale
