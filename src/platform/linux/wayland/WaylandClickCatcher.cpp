/*
 * Lays a transparent window over one whole output and turns the mouse events it gets into desktop
 * positions and press calls. The constructor attaches the layer surface before it shows the
 * window; from then on leaveOut() cuts the panel's area out of the input mask, while event() feeds
 * the two callbacks.
 */
#include "platform/linux/wayland/WaylandClickCatcher.h"

#include "platform/linux/wayland/WaylandLayerShell.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace brimvale {

WaylandClickCatcher::WaylandClickCatcher(WaylandLayerShell& layerShell, const QRect& output, PointerHandler onPointer,
                                         std::function<void()> onPress)
    : output_(output)
    , onPointer_(std::move(onPointer))
    , onPress_(std::move(onPress))
{
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
    setGeometry(output);
    using Anchor = WaylandLayerShell::Anchor;
    layerSurface_ = layerShell.attach(*this, {.layer = WaylandLayerShell::Layer::overlay,
                                              .anchors = Anchor::top | Anchor::bottom | Anchor::left | Anchor::right,
                                              .width = 0,
                                              .height = 0,
                                              .exclusiveZone = -1,
                                              .scope = "brimvale-outside"});
    show();
}

WaylandClickCatcher::~WaylandClickCatcher() = default;

void WaylandClickCatcher::leaveOut(const QRegion& panelInput)
{
    // Both regions are in the window's own coordinates here: with the output at (1920, 0), a panel
    // at desktop x 2500 is cut out at x 580.
    QRegion input = QRegion(QRect(QPoint(), output_.size())) - panelInput.translated(-output_.topLeft());
    // Never empty, which on Wayland would be the whole surface.
    if (input.isEmpty()) input = QRegion(0, 0, 1, 1);
    if (mask() != input) setMask(input);
}

void WaylandClickCatcher::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Source mode overwrites the old pixels; blending a transparent colour over them would change
    // nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), Qt::transparent);
}

bool WaylandClickCatcher::event(QEvent* event)
{
    const auto onDesktop = [this](const QPointF& position) {
        // The cast alone rounds toward zero: -0.5 must become -1, left of the output, and not 0,
        // which is on it.
        return output_.topLeft() +
               QPoint(static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y())));
    };
    switch (event->type()) {
    case QEvent::Enter:
        onPointer_(onDesktop(static_cast<QEnterEvent*>(event)->position()));
        break;
    case QEvent::MouseMove:
        onPointer_(onDesktop(static_cast<QMouseEvent*>(event)->position()));
        break;
    case QEvent::MouseButtonPress:
        // The position goes out first, so that the press handler runs with the pointer already
        // reported.
        onPointer_(onDesktop(static_cast<QMouseEvent*>(event)->position()));
        onPress_();
        return true;
    default:
        break;
    }
    return QRasterWindow::event(event);
}

} // namespace brimvale
