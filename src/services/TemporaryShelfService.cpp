#include "services/TemporaryShelfService.h"

#include <algorithm>

namespace brimvale {

TemporaryShelfService::TemporaryShelfService(const Clock& clock) : clock_(clock), items_({}, &willChange) {}

void TemporaryShelfService::add(const std::vector<Url>& urls)
{
    for (const Url& url : urls) {
        // Compared with the shelf as it is now, so a location listed twice in one drop lands once.
        const auto& current = items_.get();
        const bool onShelf =
            std::any_of(current.begin(), current.end(), [&](const ShelfItem& item) { return item.url == url; });
        if (onShelf) continue;

        std::vector<ShelfItem> grown;
        grown.reserve(current.size() + 1);
        grown.emplace_back(url, clock_.now());
        grown.insert(grown.end(), current.begin(), current.end());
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
