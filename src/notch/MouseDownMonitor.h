#pragma once

#include "support/Signal.h"

#include <functional>

namespace brimvale {

// Port: tells about mouse-button presses (left, right or any other button). The platform gives
// two: one for presses in other applications' windows (global) and one for presses in this
// application's own windows (local), which still receive their events as usual.
//
// `install` starts calling `onMouseDown` on the main thread, once per press, until the returned
// token is reset or destroyed; after that it is never called again. Several installs may be
// active at once. The owner of the hover monitor owns the implementation and keeps it alive
// longer than every token it has handed out.
class MouseDownMonitor {
public:
    virtual ~MouseDownMonitor() = default;
    [[nodiscard]] virtual Subscription install(std::function<void()> onMouseDown) = 0;
};

// Where presses cannot be watched: never calls.
class NullMouseDownMonitor final : public MouseDownMonitor {
public:
    Subscription install(std::function<void()>) override { return {}; }
};

} // namespace brimvale
