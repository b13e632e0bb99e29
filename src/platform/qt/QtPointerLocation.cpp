/*
 * Asks Qt for the cursor afresh on each call and converts the answer.
 */
#include "platform/qt/QtPointerLocation.h"

#include "platform/qt/QtScreenCoordinates.h"

#include <QCursor>

namespace brimvale {

Point QtPointerLocation::current() const
{
    return QtScreenCoordinates::ofPrimaryScreen().pixelCentre(QCursor::pos());
}

} // namespace brimvale
