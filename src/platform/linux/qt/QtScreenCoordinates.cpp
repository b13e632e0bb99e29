/*
 * Flips y about the primary screen's bottom edge, read again on each call to follow screen
 * changes.
 */
#include "platform/linux/qt/QtScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace brimvale::QtScreenCoordinates {

int primaryBottom()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return 0;
    const QRect geometry = primary->geometry();
    // QRect::bottom() would be one less than this edge.
    return geometry.y() + geometry.height();
}

Rect toCore(const QRect& rect)
{
    // With the bottom at 1080, y 0 and height 100 give 980.
    return Rect(rect.x(), primaryBottom() - rect.y() - rect.height(), rect.width(), rect.height());
}

Point pixelCentreToCore(const QPoint& point)
{
    return {point.x() + 0.5, primaryBottom() - point.y() - 0.5};
}

QRect toQt(const Rect& rect)
{
    const double top = primaryBottom() - rect.maxY();
    // Position and size round separately, halves away from zero.
    return QRect(static_cast<int>(std::lround(rect.minX())), static_cast<int>(std::lround(top)),
                 static_cast<int>(std::lround(rect.size.width)), static_cast<int>(std::lround(rect.size.height)));
}

} // namespace brimvale::QtScreenCoordinates
