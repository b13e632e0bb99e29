#pragma once

#include "support/Geometry.h"

#include <QPoint>
#include <QRect>

namespace brimvale {

// Between Qt's desktop coordinates (logical pixels, y down, origin at the top-left of the virtual
// desktop) and the core's (points, y up, origin at the bottom-left of the primary screen). Logical
// pixels are points: at any scale factor the island keeps its point sizes.
namespace QtScreenCoordinates {

// The primary screen's bottom edge in Qt's y, the line the core's y counts up from; 0 without screens.
int primaryBottom();

Rect toCore(const QRect& rect);
// A whole-pixel position: its centre, so that the top row of a screen lies inside it.
Point pixelCentreToCore(const QPoint& point);
QRect toQt(const Rect& rect);

} // namespace QtScreenCoordinates

} // namespace brimvale
