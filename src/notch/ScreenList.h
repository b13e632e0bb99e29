#pragma once

#include "notch/ScreenDescription.h"

#include <vector>

namespace brimvale {

// Port: the displays attached now, in the order the system lists them, and the main one.
//
// Called on the main thread on every hover sample, so both reads must be cheap and must not
// allocate: the implementation keeps its list and refreshes it when the displays change. The
// returned reference and pointer stay valid until the list next changes, which happens only on
// the main thread between samples. The owner of the hover monitor owns the implementation and
// keeps it alive longer than the monitor.
class ScreenList {
public:
    virtual ~ScreenList() = default;
    virtual const std::vector<ScreenDescription>& screens() const = 0;
    // The screen with the active menu bar; null when there is none.
    virtual const ScreenDescription* mainScreen() const = 0;

    // The screen `location` lies on: the first listed whose frame holds it, else the main screen,
    // else the first listed; null when there are no screens.
    const ScreenDescription* screenUnder(Point location) const
    {
        const auto& all = screens();
        for (const auto& screen : all) {
            if (screen.frame.containsPointer(location)) return &screen;
        }
        if (const auto* main = mainScreen()) return main;
        return all.empty() ? nullptr : &all.front();
    }
};

// No displays at all.
class NullScreenList final : public ScreenList {
public:
    const std::vector<ScreenDescription>& screens() const override { return none_; }
    const ScreenDescription* mainScreen() const override { return nullptr; }

private:
    std::vector<ScreenDescription> none_;
};

} // namespace brimvale
