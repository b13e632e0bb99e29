/*
 * Turns pointer samples and mouse presses into open and close decisions for an island it knows
 * only through callbacks. The sample source drives tick(), which first settles the screen, then
 * tests the trigger area and the island's frame. Presses are queued for handleMouseDown(), which
 * closes with no delay. Both paths share the hover flag, but only tick() changes the countdown. A
 * shared_ptr must hold the object before start(), because the handlers take weak references.
 */
#include "notch/NotchHoverMonitor.h"

#include "notch/NotchMetrics.h"
#include "notch/TimerHoverSampleSource.h"

#include <utility>

namespace brimvale {

namespace {

std::function<double()> standardTriggerPadding()
{
    return [] { return NotchMetrics::defaultTriggerPadding; };
}

std::function<double()> standardCollapseDelay()
{
    return [] { return NotchHoverMonitor::defaultCollapseDelay; };
}

std::function<bool()> openOnlyWhileHovering()
{
    return [] { return false; };
}

} // namespace

std::shared_ptr<NotchHoverMonitor> NotchHoverMonitor::create(Ports ports, IslandFrameProvider islandFrameProvider,
                                                             HoverChangeHandler onHoverChange,
                                                             ScreenChangeHandler onScreenChange)
{
    return std::make_shared<NotchHoverMonitor>(Passkey{}, std::move(ports), std::move(islandFrameProvider),
                                               std::move(onHoverChange), std::move(onScreenChange));
}

NotchHoverMonitor::NotchHoverMonitor(Passkey, Ports ports, IslandFrameProvider islandFrameProvider,
                                     HoverChangeHandler onHoverChange, ScreenChangeHandler onScreenChange)
    : pointer_(ports.pointer)
    , screens_(ports.screens)
    , globalMouseDowns_(ports.globalMouseDowns)
    , localMouseDowns_(ports.localMouseDowns)
    , mainQueue_(ports.mainQueue)
    , clock_(ports.clock)
    , sampleSource_(ports.sampleSource ? std::move(ports.sampleSource)
                                       : std::make_unique<TimerHoverSampleSource>(ports.mainQueue))
    , islandFrameProvider_(islandFrameProvider ? std::move(islandFrameProvider) : [] { return Rect(); })
    , onHoverChange_(onHoverChange ? std::move(onHoverChange) : [](bool) {})
    , onScreenChange_(onScreenChange ? std::move(onScreenChange) : [](const ScreenDescription*) {})
    , triggerPaddingProvider_(standardTriggerPadding())
    , collapseDelayProvider_(standardCollapseDelay())
    , islandOpenProvider_(openOnlyWhileHovering())
{
}

NotchHoverMonitor::~NotchHoverMonitor() = default;

void NotchHoverMonitor::setTriggerPaddingProvider(std::function<double()> provider)
{
    triggerPaddingProvider_ = provider ? std::move(provider) : standardTriggerPadding();
}

void NotchHoverMonitor::setCollapseDelayProvider(std::function<double()> provider)
{
    collapseDelayProvider_ = provider ? std::move(provider) : standardCollapseDelay();
}

void NotchHoverMonitor::setIslandOpenProvider(std::function<bool()> provider)
{
    islandOpenProvider_ = provider ? std::move(provider) : openOnlyWhileHovering();
}

void NotchHoverMonitor::start()
{
    sampling_.reset();
    sampling_ = sampleSource_->start([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->tick();
    });
    installMouseMonitors();
}

void NotchHoverMonitor::stop()
{
    sampling_.reset();
    globalMouseMonitor_.reset();
    localMouseMonitor_.reset();
}

void NotchHoverMonitor::installMouseMonitors()
{
    // The press itself may arrive in the middle of other main-thread work; the decision runs as
    // its own task, after it.
    auto onPress = [weak = weak_from_this(), &queue = mainQueue_] {
        // The queue is captured directly, so posting needs no live monitor. The lock is taken when
        // the task runs, so a press posted before stop() is still handled if the monitor exists
        // then.
        queue.post([weak] {
            if (auto self = weak.lock()) self->handleMouseDown();
        });
    };
    // Assigning drops an earlier installation first, so starting twice never watches twice.
    globalMouseMonitor_ = globalMouseDowns_.install(onPress);
    localMouseMonitor_ = localMouseDowns_.install(onPress);
}

void NotchHoverMonitor::handleMouseDown()
{
    // Either the hover state or the provider can make a press count, so an island opened without
    // the pointer also gets a false report, though no true came before it.
    if (!isHovering_ && !islandOpenProvider_()) return;
    const Point location = pointer_.current();
    // Negative insets grow the frame: around a 400 by 100 island, presses within 472 by 156 are
    // ignored.
    const Rect area = islandFrameProvider_().insetBy(-clickMarginHorizontal, -clickMarginVertical);
    if (!area.contains(location)) {
        // The countdown, if any, is left alone: it is harmless while not hovering.
        isHovering_ = false;
        onHoverChange_(false);
    }
}

void NotchHoverMonitor::tick()
{
    const ScreenDescription* found = screens_.screenUnder(pointer_.current());
    if (!found) return;
    // A copy, so that whatever the screen-change handler does to the screen list cannot pull the
    // description from under this sample.
    const ScreenDescription screen = *found;
    // Only the id is compared, so a geometry change on the same screen raises no callback, yet the
    // trigger test below uses the fresh copy.
    if (!lastScreen_ || lastScreen_->id != screen.id) {
        lastScreen_ = screen;
        onScreenChange_(&screen);
    }

    const Point location = pointer_.current();
    const bool inTrigger = NotchMetrics::triggerRect(screen, triggerPaddingProvider_()).contains(location);

    if (isHovering_) {
        const bool inIsland = islandFrameProvider_().insetBy(-islandMargin, -islandMargin).contains(location);
        if (!inTrigger) {
            if (inIsland) {
                clearCountdown();
                return;
            }
            // Set once per departure, since setting it on each sample would keep pushing the due
            // time ahead. With a delay of 0.3 s, a first outside sample at 10.0 fixes 10.3, and
            // the first outside sample from then on closes. A delay changed meanwhile counts from
            // the next countdown.
            if (!pendingCollapseAt_) {
                setCountdown(clock_.now() + secondsFromDuration(durationFromSeconds(collapseDelayProvider_())));
            }
            if (clock_.now() >= *pendingCollapseAt_) {
                clearCountdown();
                isHovering_ = false;
                onHoverChange_(false);
            }
            return;
        }
    } else if (!inTrigger) {
        // A pointer over the island but outside the trigger area does not start hovering, so
        // samples leave an island opened some other way alone until the pointer has reached the
        // notch.
        return;
    }

    // Also removes a countdown left behind by a press that closed the island; otherwise the next
    // departure could find an old due time already past and close at once.
    clearCountdown();
    if (!isHovering_) {
        isHovering_ = true;
        onHoverChange_(true);
    }
}

void NotchHoverMonitor::setCountdown(Timestamp dueAt)
{
    pendingCollapseAt_ = dueAt;
    sampleSource_->collapseCountdownChanged(dueAt);
}

void NotchHoverMonitor::clearCountdown()
{
    if (!pendingCollapseAt_) return;
    pendingCollapseAt_.reset();
    sampleSource_->collapseCountdownChanged(std::nullopt);
}

} // namespace brimvale
