#pragma once

#include "support/Geometry.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

class QWindow;

namespace brimvale {

// What a panel that sees the pointer only over its own input (Wayland, XWayland) tells the
// platform: where the pointer is over that input, and a press beside the open island that the
// panel caught.
struct PanelRegionInput {
    // Where the pointer is over the panel's input (screen coordinates), or nothing once it has left.
    std::function<void(std::optional<Point>)> onPointer;
    // A press beside the open island, which no program would otherwise see.
    std::function<void()> onOutsidePress;
};

// Turns a panel window's own pointer events into pointer reports in screen coordinates: enter,
// motion and drags over it (a file dragged to the notch opens the island) say where the pointer is,
// leaving says it has gone.
//
// Main thread only; installed on the window, which must outlive it.
class QtPanelPointerEvents final : public QObject {
public:
    // `origin` tells where the window's top left is now, in Qt's coordinates of the desktop.
    QtPanelPointerEvents(QWindow& window, std::function<QPoint()> origin,
                         std::function<void(std::optional<Point>)> onPointer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWindow& window_;
    std::function<QPoint()> origin_;
    std::function<void(std::optional<Point>)> onPointer_;
};

} // namespace brimvale
