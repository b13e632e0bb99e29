#pragma once

#include "model/DefaultsStore.h"
#include "model/ModelTypes.h"
#include "services/Pasteboard.h"
#include "support/Published.h"
#include "support/Queue.h"
#include "support/Time.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brimvale {

// Remembers the plain texts the user copies: once a second it looks at the clipboard and puts a
// newly copied, trimmed text at the front of `entries`; it drops entries older than the retention
// and keeps at most max(maxItems, 1) of them; it can copy an entry back and clear the history.
// The history lives in memory only.
//
// Held by std::shared_ptr (the timer holds it weakly). Main queue only. The defaults store, the
// main queue and the clock must outlive it.
class ClipboardHistoryService final : public std::enable_shared_from_this<ClipboardHistoryService> {
public:
    ClipboardHistoryService(std::shared_ptr<Pasteboard> pasteboard, DefaultsStore& defaults, Executor& mainQueue,
                            const Clock& clock);
    ClipboardHistoryService(const ClipboardHistoryService&) = delete;
    ClipboardHistoryService& operator=(const ClipboardHistoryService&) = delete;

    // Sent just before `entries` or `retention` changes.
    WillChangeSignal willChange;

    // The history, newest first.
    const Published<std::vector<ClipboardEntry>>& entries() const { return entries_; }

    // How long entries stay. Read from "clipboardRetentionSeconds" at construction.
    const Published<ClipboardRetention>& retention() const { return retention_; }
    // Publishes the value, writes it under "clipboardRetentionSeconds" and drops what has expired,
    // all three also when the value is unchanged.
    void setRetention(ClipboardRetention retention);

    std::int64_t maxItems() const { return maxItems_; }
    // Trims the history at once when it is longer than the new limit; otherwise publishes nothing.
    void setMaxItems(std::int64_t maxItems);

    // Starts the one-second poll. Called once.
    void start();
    // Puts the entry's text on the clipboard and, if the entry is still in the history, moves it
    // to the front with a fresh time. The write itself is never recorded.
    void copy(const ClipboardEntry& entry);
    // Empties the history; the text now on the clipboard is not recorded again.
    void clear();
    // The watched clipboard's (or the selection's) text now, for a paste (Pasteboard::readForPaste);
    // records nothing.
    void readForPaste(Pasteboard::PasteSource source, Pasteboard::PasteDelivery done)
    {
        pasteboard_->readForPaste(source, std::move(done));
    }

private:
    void poll();
    void pruneExpired();
    std::size_t effectiveLimit() const;

    std::shared_ptr<Pasteboard> pasteboard_;
    DefaultsStore& defaults_;
    Executor& mainQueue_;
    const Clock& clock_;

    Published<std::vector<ClipboardEntry>> entries_;
    Published<ClipboardRetention> retention_;
    TaskHandle timer_;
    std::int64_t lastChangeCount_;
    std::int64_t maxItems_ = 15;
};

} // namespace brimvale
