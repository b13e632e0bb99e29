#pragma once

#include "model/ModelTypes.h"
#include "support/Published.h"
#include "support/Time.h"

#include <vector>

namespace brimvale {

// Holds the files and folders dropped on the island, most recent first and at most twelve, so
// that they can be dragged out again. It keeps locations only: nothing is copied, opened, run or
// stored, and a location is kept exactly as given, whatever its scheme or characters.
//
// Held by std::shared_ptr. Main queue only. The clock must outlive it.
class TemporaryShelfService final {
public:
    static constexpr std::size_t maximumItems = 12;

    explicit TemporaryShelfService(const Clock& clock);
    TemporaryShelfService(const TemporaryShelfService&) = delete;
    TemporaryShelfService& operator=(const TemporaryShelfService&) = delete;

    // Sent just before `items` changes.
    WillChangeSignal willChange;

    const Published<std::vector<ShelfItem>>& items() const { return items_; }

    // Puts each location not yet on the shelf in front, in order, then keeps the newest twelve.
    // Publishes the list at the end also when nothing changed.
    void add(const std::vector<Url>& urls);
    // Removes every item with the item's identifier; publishes the list also when none matched.
    void remove(const ShelfItem& item);

private:
    const Clock& clock_;
    Published<std::vector<ShelfItem>> items_;
};

} // namespace brimvale
