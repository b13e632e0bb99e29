/*
 * Keeps handlers under ids that are not reused, so each Subscription's closure erases only its
 * own.
 */
#pragma once

#include "notch/MouseDownMonitor.h"

#include <cstddef>
#include <functional>
#include <map>
#include <utility>

namespace brimvale {

// Presses happen when the test says so, to every installed handler.
class FakeMouseDownMonitor final : public MouseDownMonitor {
public:
    Subscription install(std::function<void()> onMouseDown) override
    {
        const int id = next_++;
        handlers_[id] = std::move(onMouseDown);
        // The closure holds this, so the monitor must outlive it.
        return Subscription([this, id] { handlers_.erase(id); });
    }
    void press()
    {
        // Walks a copy, so a handler may install or erase entries; one erased during a press is
        // still called in it.
        auto handlers = handlers_;
        for (auto& [id, handler] : handlers)
            handler();
    }
    std::size_t installed() const { return handlers_.size(); }

private:
    std::map<int, std::function<void()>> handlers_;
    int next_ = 0;
};

} // namespace brimvale
