/*
 * Flips the y axis about the primary screen's bottom edge, which is read once at construction, so
 * an object keeps its origin even if that screen changes later.
 */
#include "platform/qt/QtScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace brimvale {

QtScreenCoordinates::QtScreenCoordinates(const QRect& primaryScreenGeometry)
    // QRect::bottom() is the last row, one short of the edge.
    : primaryBottom_(static_cast<double>(primaryScreenGeometry.y()) + primaryScreenGeometry.height())
{
}

QtScreenCoordinates QtScreenCoordinates::ofPrimaryScreen()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return QtScreenCoordinates(primary ? primary->geometry() : QRect());
}

Rect QtScreenCoordinates::rect(const QRect& area) const
{
    // The core's y is the area's lower edge: with the primary bottom at 1080, an area 30 high at y
    // 0 gets y 1050.
    return Rect(area.x(), primaryBottom_ - area.y() - area.height(), area.width(), area.height());
}

QRect QtScreenCoordinates::qtRect(const Rect& rect) const
{
    // lround takes halves away from zero: 10.5 becomes 11, -10.5 becomes -11.
    const auto whole = [](double value) { return static_cast<int>(std::lround(value)); };
    return QRect(whole(rect.minX()), whole(primaryBottom_ - rect.maxY()), whole(rect.size.width),
                 whole(rect.size.height));
}

Point QtScreenCoordinates::pixelCentre(const QPoint& pixel) const
{
    return {pixel.x() + 0.5, primaryBottom_ - pixel.y() - 0.5};
}

} // namespace brimvale
