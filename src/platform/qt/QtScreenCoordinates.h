#pragma once

#include "support/Geometry.h"

#include <QPoint>
#include <QRect>

namespace brimvale {

// Turns Qt's desktop coordinates (logical pixels, y downwards, origin at the top left of the
// virtual desktop) into the core's (points, y upwards, origin at the bottom left of the primary
// screen). One logical pixel is one point, so a scaled display needs nothing more here.
class QtScreenCoordinates {
public:
    // `primaryScreenGeometry` is the primary screen's QScreen::geometry().
    explicit QtScreenCoordinates(const QRect& primaryScreenGeometry);
    // Against the running application's primary screen; with no screen at all, Qt's origin is kept.
    // Needs a QGuiApplication; does not allocate.
    static QtScreenCoordinates ofPrimaryScreen();

    Rect rect(const QRect& area) const;
    // The centre of the pixel at `pixel`: a pointer on the top row of a screen then lies half a
    // pixel below its top edge, inside the screen and inside the notch's trigger area.
    Point pixelCentre(const QPoint& pixel) const;
    // The other way, for placing windows: whole pixels, rounded to the nearest.
    QRect qtRect(const Rect& rect) const;

private:
    // The primary screen's bottom edge in Qt's coordinates: y = 0 of the core.
    double primaryBottom_;
};

} // namespace brimvale
