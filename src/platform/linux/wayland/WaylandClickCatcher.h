#pragma once

#include <QRasterWindow>
#include <QRegion>

#include <functional>
#include <memory>

namespace brimvale {

class WaylandLayerShell;
class WaylandLayerSurface;

// While the island is open on Wayland, a transparent layer surface over the rest of the output:
// Wayland shows no program the clicks in other programs' windows, and a click beside the open
// island must still close it. It takes input everywhere except where the panel does, reports the
// pointer over it (so the hover monitor sees the pointer all over the output while the island is
// open) and each press. The press is its own: the window below does not get that first click.
//
// Main thread only. Made when the island opens and destroyed when it closes; a layer surface
// cannot be hidden and shown again.
class WaylandClickCatcher final : public QRasterWindow {
public:
    // Where the pointer is, in Qt's coordinates of the desktop.
    using PointerHandler = std::function<void(QPoint)>;

    // Covers the output the compositor picks (the one in use), whose geometry is `output`.
    WaylandClickCatcher(WaylandLayerShell& layerShell, const QRect& output, PointerHandler onPointer,
                        std::function<void()> onPress);
    ~WaylandClickCatcher() override;

    // Where the panel takes input, in Qt's coordinates of the desktop: the catcher takes none there.
    void leaveOut(const QRegion& panelInput);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect output_;
    PointerHandler onPointer_;
    std::function<void()> onPress_;
    std::unique_ptr<WaylandLayerSurface> layerSurface_;
};

} // namespace brimvale
