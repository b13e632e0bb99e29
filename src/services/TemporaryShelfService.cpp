#include "services/TemporaryShelfService.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

namespace brimvale {

TemporaryShelfService::TemporaryShelfService(const Clock& clock)
    : clock_(clock)
    , items_({}, &willChange)
{
}

void TemporaryShelfService::add(const std::vector<Url>& urls)
{
    // A location is skipped when it was on the shelf before this drop or came earlier in it, so a
    // location listed twice in one drop lands once, even if it was pushed out meanwhile.
    const std::vector<ShelfItem> before = items_.get();
    std::set<std::pair<std::string_view, std::string_view>> added;

    for (const Url& url : urls) {
        const bool onShelf =
            std::any_of(before.begin(), before.end(), [&](const ShelfItem& item) { return item.url == url; }) ||
            added.contains({url.text, url.base});
        if (onShelf) continue;
        added.insert({url.text, url.base});

        // Every insertion is published, but a list never holds more than the twelve it will
        // keep: growing it by the whole drop first made a drop of thousands of files cost seconds.
        const auto& current = items_.get();
        const auto kept = static_cast<std::ptrdiff_t>(std::min(current.size(), maximumItems - 1));
        std::vector<ShelfItem> grown;
        grown.reserve(static_cast<std::size_t>(kept) + 1);
        grown.emplace_back(url, clock_.now());
        grown.insert(grown.end(), current.begin(), current.begin() + kept);
        items_.set(std::move(grown));
    }

    const auto& current = items_.get();
    const auto keep = static_cast<std::ptrdiff_t>(std::min(current.size(), maximumItems));
    items_.set({current.begin(), current.begin() + keep});
}

void TemporaryShelfService::remove(const ShelfItem& item)
{
    std::vector<ShelfItem> kept;
    const auto& current = items_.get();
    kept.reserve(current.size());
    std::copy_if(current.begin(), current.end(), std::back_inserter(kept),
                 [&](const ShelfItem& other) { return other.id != item.id; });
    items_.set(std::move(kept));
}

} // namespace brimvale
