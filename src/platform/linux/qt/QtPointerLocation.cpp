/*
 * Each call reads the cursor anew and measures it against the current primary screen.
 */
#include "platform/linux/qt/QtPointerLocation.h"

#include "platform/linux/qt/QtScreenCoordinates.h"

#include <QCursor>

namespace brimvale {

Point QtPointerLocation::current() const
{
    return QtScreenCoordinates::ofPrimaryScreen().pixelCentre(QCursor::pos());
}

} // namespace brimvale
