#pragma once

#include "app/OverlayPanel.h"
#include "app/WindowPositioningService.h"
#include "notch/PointerLocation.h"
#include "notch/ScreenList.h"
#include "support/Queue.h"

#include <memory>

namespace brimvale {

// Places the overlay panel at the top centre of the screen under the pointer (else the main
// screen, else the first), in whole points. The platform tells it when the displays change; it
// then re-centres the panel, keeping its size, on a later turn of the main queue, when the
// platform's own handling of the change is over.
//
// Main thread only. Holds the panel weakly; the pointer, the screens and the main queue must
// outlive it. Tasks it queues hold it weakly and do nothing once it is gone.
class ScreenPositioningService final : public WindowPositioningService,
                                       public std::enable_shared_from_this<ScreenPositioningService> {
public:
    static std::shared_ptr<ScreenPositioningService> create(std::weak_ptr<OverlayPanel> panel,
                                                            const PointerLocation& pointer, const ScreenList& screens,
                                                            Executor& mainQueue);

    void reposition(Size size) override;
    // The displays were added, removed, moved or resized.
    void displaysChanged();

    // The screen the panel belongs on now; null when there is none.
    const ScreenDescription* targetScreen() const;
    // Where a panel of `size` sits at the top centre of `screen`.
    static Rect topCentreFrame(const ScreenDescription& screen, Size size);

private:
    struct Passkey {};

public:
    ScreenPositioningService(Passkey, std::weak_ptr<OverlayPanel> panel, const PointerLocation& pointer,
                             const ScreenList& screens, Executor& mainQueue);

private:
    std::weak_ptr<OverlayPanel> panel_;
    const PointerLocation& pointer_;
    const ScreenList& screens_;
    Executor& mainQueue_;
};

} // namespace brimvale
