#pragma once

#include "model/HoverDefaults.h"
#include "notch/HoverSampleSource.h"
#include "notch/MouseDownMonitor.h"
#include "notch/PointerLocation.h"
#include "notch/ScreenDescription.h"
#include "notch/ScreenList.h"
#include "support/Geometry.h"
#include "support/Queue.h"
#include "support/Signal.h"
#include "support/Time.h"

#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// Decides from pointer samples and mouse presses when the pointer holds the island: it opens
// when the pointer reaches the area around the notch, and closes a short delay after the pointer
// has left both that area and the open island, or at once on a press elsewhere. It also notices
// when the pointer moves to another screen. It knows nothing of the island itself: it reports
// through two callbacks and learns the island's frame from a provider.
//
// Main thread only. Held by std::shared_ptr (use create()); the sampling and press handlers hold
// it weakly and do nothing once it is gone. Destroying it stops sampling and removes the press
// monitors, like stop().
class NotchHoverMonitor : public std::enable_shared_from_this<NotchHoverMonitor> {
public:
    // What the monitor reads the world through. Everything referenced must outlive the monitor.
    struct Ports {
        const PointerLocation& pointer;
        const ScreenList& screens;
        MouseDownMonitor& globalMouseDowns;
        MouseDownMonitor& localMouseDowns;
        Executor& mainQueue;
        const Clock& clock;
        // When to sample; when absent, a 60 Hz timer on the main queue.
        std::unique_ptr<HoverSampleSource> sampleSource = nullptr;
    };

    // The rectangle the island occupies on screen right now.
    using IslandFrameProvider = std::function<Rect()>;
    // Told true when the pointer arrives at the notch, false when the island should close.
    using HoverChangeHandler = std::function<void(bool)>;
    // Told the screen the pointer has moved to (valid during the call only); null for no screen.
    using ScreenChangeHandler = std::function<void(const ScreenDescription*)>;

    static constexpr double defaultCollapseDelay = hoverDefaults::collapseDelay;
    // How far outside the open island the pointer may stray before the countdown starts.
    static constexpr double islandMargin = 8;
    // A press this close to the side of the island, or above or below it, does not close it.
    static constexpr double clickMarginHorizontal = 36;
    static constexpr double clickMarginVertical = 28;

    // Nothing starts until start().
    static std::shared_ptr<NotchHoverMonitor> create(Ports ports, IslandFrameProvider islandFrameProvider,
                                                     HoverChangeHandler onHoverChange,
                                                     ScreenChangeHandler onScreenChange);
    ~NotchHoverMonitor();
    NotchHoverMonitor(const NotchHoverMonitor&) = delete;
    NotchHoverMonitor& operator=(const NotchHoverMonitor&) = delete;

    // Both are read afresh on every use, so a changed setting counts from the next sample.
    // An empty function restores the default (hoverDefaults).
    void setTriggerPaddingProvider(std::function<double()> provider);
    // A negative, zero, not-a-number or infinite delay closes on the first sample outside.
    void setCollapseDelayProvider(std::function<double()> provider);
    // Whether the island is open now, by whatever road (the hot key, a drop, a new note): a press
    // elsewhere closes an open island even when the pointer never opened it. An empty function
    // restores the default, which knows only the monitor's own hover state.
    void setIslandOpenProvider(std::function<bool()> provider);

    // Starts sampling and watching presses; starting again restarts both, never doubles them.
    void start();
    // Stops sampling and removes the press monitors. The hover state, the countdown and the last
    // screen keep their values.
    void stop();
    bool isStarted() const { return static_cast<bool>(sampling_); }

    // One sample of the pointer. The sample source calls it; anything else on the main thread may
    // call it too. A sample in which nothing changes calls no callback and allocates nothing.
    void tick();

    bool isHovering() const { return isHovering_; }
    // When the island will be closed unless the pointer comes back; nothing while no countdown runs.
    std::optional<Timestamp> pendingCollapseAt() const { return pendingCollapseAt_; }
    // The screen the pointer was last seen on, as it was when the pointer arrived there.
    const std::optional<ScreenDescription>& lastScreen() const { return lastScreen_; }

private:
    struct Passkey {};

public:
    NotchHoverMonitor(Passkey, Ports ports, IslandFrameProvider islandFrameProvider, HoverChangeHandler onHoverChange,
                      ScreenChangeHandler onScreenChange);

private:
    void installMouseMonitors();
    void handleMouseDown();
    void setCountdown(Timestamp dueAt);
    void clearCountdown();

    const PointerLocation& pointer_;
    const ScreenList& screens_;
    MouseDownMonitor& globalMouseDowns_;
    MouseDownMonitor& localMouseDowns_;
    Executor& mainQueue_;
    const Clock& clock_;
    std::unique_ptr<HoverSampleSource> sampleSource_;

    IslandFrameProvider islandFrameProvider_;
    HoverChangeHandler onHoverChange_;
    ScreenChangeHandler onScreenChange_;
    std::function<double()> triggerPaddingProvider_;
    std::function<double()> collapseDelayProvider_;
    std::function<bool()> islandOpenProvider_;

    bool isHovering_ = false;
    std::optional<Timestamp> pendingCollapseAt_;
    std::optional<ScreenDescription> lastScreen_;

    // Declared after the source and the callbacks, so they end before what they call.
    Subscription sampling_;
    Subscription globalMouseMonitor_;
    Subscription localMouseMonitor_;
};

} // namespace brimvale
