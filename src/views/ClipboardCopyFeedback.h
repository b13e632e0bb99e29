#pragma once

#include "support/Queue.h"
#include "support/Uuid.h"
#include "views/ViewStyle.h"

#include <deque>
#include <functional>
#include <map>

namespace brimvale {

// The "Copied" moment of the clipboard rows, kept by entry so that it moves with its entry when a
// copy brings that entry to the top. A press shows it at once; each press takes it away again
// `holdSeconds` after itself, and no press cancels an earlier one's reset: pressing again while
// it shows does not make it last longer.
//
// Main queue only; the resets run there. It owns its pending resets: forgetting an entry or
// destroying the object cancels them, so `changed` is never called after either.
class ClipboardCopyFeedback {
public:
    static constexpr EaseOut appearance{0.15};
    static constexpr double holdSeconds = 1.2;
    static constexpr EaseOut disappearance{0.2};

    // Told of every entry whose feedback appears or disappears.
    using Changed = std::function<void(const Uuid& entry)>;

    ClipboardCopyFeedback(Executor& mainQueue, Changed changed);
    ClipboardCopyFeedback(const ClipboardCopyFeedback&) = delete;
    ClipboardCopyFeedback& operator=(const ClipboardCopyFeedback&) = delete;

    // The entry's Copy pill was pressed, after its text went to the clipboard.
    void pressed(const Uuid& entry);
    bool isShowing(const Uuid& entry) const;
    // The entry left the list: its feedback and pending resets go, without a report.
    void forget(const Uuid& entry);

private:
    struct State {
        bool showing = false;
        // One per press still to be reset, oldest first; they fall due in the same order.
        std::deque<TaskHandle> resets;
    };

    void reset(const Uuid& entry);

    Executor& mainQueue_;
    Changed changed_;
    std::map<Uuid, State> states_;
};

} // namespace brimvale
