/*
 * Looks up the screen under the pointer, works out a frame centred against its top edge and gives
 * that frame to the panel. A direct request does so at once with the size it is passed. A display
 * change posts a task that reads the panel's size when it runs and then takes the same path.
 */
#include "app/ScreenPositioningService.h"

#include <cmath>

namespace brimvale {

std::shared_ptr<ScreenPositioningService> ScreenPositioningService::create(std::weak_ptr<OverlayPanel> panel,
                                                                           const PointerLocation& pointer,
                                                                           const ScreenList& screens,
                                                                           Executor& mainQueue)
{
    // displaysChanged() relies on weak_from_this(), which is empty unless a shared pointer owns
    // the object, so the service is built through make_shared.
    return std::make_shared<ScreenPositioningService>(Passkey{}, std::move(panel), pointer, screens, mainQueue);
}

ScreenPositioningService::ScreenPositioningService(Passkey, std::weak_ptr<OverlayPanel> panel,
                                                   const PointerLocation& pointer, const ScreenList& screens,
                                                   Executor& mainQueue)
    : panel_(std::move(panel))
    , pointer_(pointer)
    , screens_(screens)
    , mainQueue_(mainQueue)
{
}

const ScreenDescription* ScreenPositioningService::targetScreen() const
{
    return screens_.screenUnder(pointer_.current());
}

// With y upwards, the origin is the panel's lower left corner. A 720 × 310 panel on a 1440 × 900
// screen at 0, 0 gets x = 720 - 360 = 360 and y = 900 - 310 = 590. Only the origin is rounded; the
// size stays as given.
Rect ScreenPositioningService::topCentreFrame(const ScreenDescription& screen, Size size)
{
    // std::round takes halves away from zero, as window positions are rounded everywhere.
    return Rect(std::round(screen.frame.midX() - size.width / 2), std::round(screen.frame.maxY() - size.height),
                size.width, size.height);
}

void ScreenPositioningService::reposition(Size size)
{
    const ScreenDescription* screen = targetScreen();
    if (!screen) return;
    const auto panel = panel_.lock();
    if (!panel) return;
    panel->setFrame(topCentreFrame(*screen, size));
}

void ScreenPositioningService::displaysChanged()
{
    mainQueue_.post([weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) return;
        // Whatever size the panel has now, kept.
        if (auto panel = self->panel_.lock()) self->reposition(panel->frame().size);
    });
}

} // namespace brimvale
