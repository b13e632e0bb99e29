#pragma once

#include "notch/ScreenList.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace brimvale {

// The displays the test attaches; the main one is the first unless the test says otherwise.
class FakeScreenList final : public ScreenList {
public:
    std::vector<ScreenDescription> list;
    std::optional<std::size_t> mainIndex = 0;
    const std::vector<ScreenDescription>& screens() const override { return list; }
    const ScreenDescription* mainScreen() const override
    {
        return mainIndex && *mainIndex < list.size() ? &list[*mainIndex] : nullptr;
    }
};

} // namespace brimvale
