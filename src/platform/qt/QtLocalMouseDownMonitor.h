#pragma once

#include "notch/MouseDownMonitor.h"
#include "support/Signal.h"

#include <QObject>

#include <functional>

namespace brimvale {

// Presses of any mouse button in this application's own windows, seen by an event filter on the
// application object; the windows still get every event as usual.
//
// Needs a QGuiApplication; made, used and destroyed on the GUI thread, where handlers are called
// while the press is being delivered. Destroying it removes the filter.
class QtLocalMouseDownMonitor final : public QObject, public MouseDownMonitor {
public:
    QtLocalMouseDownMonitor();
    ~QtLocalMouseDownMonitor() override;

    Subscription install(std::function<void()> onMouseDown) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Signal<> mouseDown_;
};

} // namespace brimvale
