#pragma once

#include "support/Signal.h"
#include "support/Time.h"

#include <functional>
#include <optional>

namespace brimvale {

// Port: decides when the hover monitor samples the pointer. The default samples on a fixed
// timer; a platform that is told about pointer motion may instead sample on motion, on changes
// of the island's frame or of the screens, and when the collapse countdown falls due.
//
// `start` begins calling `sample` on the main queue, one call per sample, until the returned token
// is reset or destroyed. Only one start is active at a time: the monitor drops the old token
// before starting again. Called on the main thread. The hover monitor owns its source.
class HoverSampleSource {
public:
    virtual ~HoverSampleSource() = default;

    [[nodiscard]] virtual Subscription start(std::function<void()> sample) = 0;

    // The monitor's collapse countdown was set to fall due at `dueAt`, or was cleared (nothing).
    // A source that does not sample regularly must sample once at or after that time, or the
    // island would stay open under a pointer that has left and stopped moving. Called on the
    // main thread, only when the countdown changes.
    virtual void collapseCountdownChanged(std::optional<Timestamp> dueAt) { (void)dueAt; }
};

// Never samples: the monitor only reacts to clicks and to direct calls of its tick().
class NullHoverSampleSource final : public HoverSampleSource {
public:
    Subscription start(std::function<void()>) override { return {}; }
};

} // namespace brimvale
