#include "views/ClipboardCopyFeedback.h"

#include "support/Time.h"

#include <utility>

namespace brimvale {

ClipboardCopyFeedback::ClipboardCopyFeedback(Executor& mainQueue, Changed changed)
    : mainQueue_(mainQueue)
    , changed_(std::move(changed))
{
}

void ClipboardCopyFeedback::pressed(const Uuid& entry)
{
    State& state = states_[entry];
    // The reset belongs to this press: it captures `this` safely because the handle it is kept by
    // dies with this object and cancels it.
    state.resets.push_back(mainQueue_.postAfter(durationFromSeconds(holdSeconds), [this, entry] { reset(entry); }));
    if (std::exchange(state.showing, true)) return;
    if (changed_) changed_(entry);
}

bool ClipboardCopyFeedback::isShowing(const Uuid& entry) const
{
    const auto found = states_.find(entry);
    return found != states_.end() && found->second.showing;
}

void ClipboardCopyFeedback::forget(const Uuid& entry)
{
    states_.erase(entry);
}

void ClipboardCopyFeedback::reset(const Uuid& entry)
{
    const auto found = states_.find(entry);
    if (found == states_.end()) return;
    State& state = found->second;
    // The oldest reset is the one running now. Dropping its handle only marks a task that is
    // already running, which finishes.
    if (!state.resets.empty()) state.resets.pop_front();
    const bool wasShowing = std::exchange(state.showing, false);
    if (state.resets.empty()) states_.erase(found);
    if (wasShowing && changed_) changed_(entry);
}

} // namespace brimvale
