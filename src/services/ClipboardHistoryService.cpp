#include "services/ClipboardHistoryService.h"

#include "model/SettingsStore.h"
#include "support/Text.h"

#include <algorithm>

namespace brimvale {

ClipboardHistoryService::ClipboardHistoryService(std::shared_ptr<Pasteboard> pasteboard, DefaultsStore& defaults,
                                                 Executor& mainQueue, const Clock& clock)
    : pasteboard_(pasteboard ? std::move(pasteboard) : std::make_shared<NullPasteboard>())
    , defaults_(defaults)
    , mainQueue_(mainQueue)
    , clock_(clock)
    , entries_({}, &willChange)
    , retention_(storedClipboardRetention(defaults), &willChange,
                 [this](ClipboardRetention value) {
                     defaults_.setValue(clipboardRetentionKey, DefaultsValue(rawValue(value)));
                     pruneExpired();
                 })
    // What is on the clipboard before launch is not history.
    , lastChangeCount_(pasteboard_->changeCount())
{
}

void ClipboardHistoryService::setRetention(ClipboardRetention retention)
{
    retention_.set(retention);
}

void ClipboardHistoryService::setMaxItems(std::int64_t maxItems)
{
    maxItems_ = maxItems;
    const auto& current = entries_.get();
    const std::size_t limit = effectiveLimit();
    if (current.size() > limit) entries_.set({current.begin(), current.begin() + static_cast<std::ptrdiff_t>(limit)});
}

void ClipboardHistoryService::start()
{
    // The timer already fires on the main queue, so a tick polls right there instead of posting
    // once more: a quiet second then costs no allocation at all.
    timer_ = mainQueue_.repeatEvery(std::chrono::seconds(1), [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->poll();
    });
}

void ClipboardHistoryService::copy(const ClipboardEntry& entry)
{
    pasteboard_->setPlainText(entry.text);
    lastChangeCount_ = pasteboard_->changeCount();

    const auto& current = entries_.get();
    const auto found = std::find(current.begin(), current.end(), entry);
    if (found == current.end()) return;

    ClipboardEntry moved = *found;
    moved.copiedAt = clock_.now();
    auto without = current;
    without.erase(without.begin() + (found - current.begin()));
    entries_.set(without);

    std::vector<ClipboardEntry> reordered;
    reordered.reserve(without.size() + 1);
    reordered.push_back(std::move(moved));
    reordered.insert(reordered.end(), std::make_move_iterator(without.begin()), std::make_move_iterator(without.end()));
    entries_.set(std::move(reordered));
}

void ClipboardHistoryService::clear()
{
    if (entries_.get().empty()) return;
    entries_.set({});
    lastChangeCount_ = pasteboard_->changeCount();
}

void ClipboardHistoryService::poll()
{
    pruneExpired();

    const std::int64_t changeCount = pasteboard_->changeCount();
    if (changeCount == lastChangeCount_) return;
    lastChangeCount_ = changeCount;

    const auto text = pasteboard_->plainText();
    if (!text) return;
    const std::string_view kept = trimmed(*text);
    if (kept.empty()) return;
    // A text with nothing to trim is shared with the clipboard's copy rather than copied again.
    const SharedText recordedText = kept.size() == text->size() ? *text : SharedText(kept);

    const auto& current = entries_.get();
    if (!current.empty() && current.front().text == recordedText) return;

    std::vector<ClipboardEntry> grown;
    grown.reserve(current.size() + 1);
    grown.emplace_back(recordedText, clock_.now());
    grown.insert(grown.end(), current.begin(), current.end());
    entries_.set(std::move(grown));

    // Published again even when nothing had to go, so subscribers always see the trim step.
    const auto& recorded = entries_.get();
    const auto keep = static_cast<std::ptrdiff_t>(std::min(recorded.size(), effectiveLimit()));
    entries_.set({recorded.begin(), recorded.begin() + keep});
}

void ClipboardHistoryService::pruneExpired()
{
    const Timestamp cutoff = clock_.now() - seconds(retention_.get());
    const auto& current = entries_.get();
    // An entry exactly at the cut-off goes.
    const auto expired = [cutoff](const ClipboardEntry& entry) { return entry.copiedAt <= cutoff; };
    // The common case, nothing expired, looks and leaves without building a list.
    if (std::none_of(current.begin(), current.end(), expired)) return;

    std::vector<ClipboardEntry> kept;
    kept.reserve(current.size());
    std::copy_if(current.begin(), current.end(), std::back_inserter(kept),
                 [&](const ClipboardEntry& entry) { return !expired(entry); });
    entries_.set(std::move(kept));
}

std::size_t ClipboardHistoryService::effectiveLimit() const
{
    return static_cast<std::size_t>(std::max<std::int64_t>(maxItems_, 1));
}

} // namespace brimvale
