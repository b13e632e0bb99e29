/*
 * Watches one window through an event filter and reports each pointer position over it as a screen
 * point, or an empty value once the pointer or a drag has left.
 */
#include "platform/qt/QtPanelPointerEvents.h"

#include "platform/qt/QtScreenCoordinates.h"

#include <QDropEvent>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWindow>

#include <cmath>

namespace brimvale {

QtPanelPointerEvents::QtPanelPointerEvents(QWindow& window, std::function<QPoint()> origin,
                                           std::function<void(std::optional<Point>)> onPointer)
    : window_(window)
    , origin_(std::move(origin))
    , onPointer_(std::move(onPointer))
{
    window_.installEventFilter(this);
}

bool QtPanelPointerEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_) return false;
    const auto onScreen = [this](const QPointF& position) {
        // Rounds down, where a plain cast would round towards zero: -0.5 becomes -1, outside the
        // window, and not 0, its first pixel.
        const QPoint local(static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y())));
        // The origin is asked for on each event, so a window that has moved still reports
        // correctly.
        return QtScreenCoordinates::ofPrimaryScreen().pixelCentre(origin_() + local);
    };
    switch (event->type()) {
    case QEvent::Enter:
        onPointer_(onScreen(static_cast<QEnterEvent*>(event)->position()));
        break;
    case QEvent::MouseMove:
        onPointer_(onScreen(static_cast<QMouseEvent*>(event)->position()));
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // Qt's drag enter and drag move events both derive from QDropEvent, so one cast serves
        // both.
        onPointer_(onScreen(static_cast<QDropEvent*>(event)->position()));
        break;
    case QEvent::Leave:
    case QEvent::DragLeave:
        onPointer_(std::nullopt);
        break;
    default:
        break;
    }
    // The event is only observed; false lets the window handle it as usual.
    return false;
}

} // namespace brimvale
