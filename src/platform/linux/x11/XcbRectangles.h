#pragma once

#include <QRegion>

#include <xcb/xproto.h>

#include <vector>

namespace brimvale {

// A region in Qt's coordinates as X rectangles in device pixels, each grown outwards to whole
// pixels, for shapes and window areas.
std::vector<xcb_rectangle_t> xcbRectangles(const QRegion& region, qreal devicePixelRatio);

} // namespace brimvale
