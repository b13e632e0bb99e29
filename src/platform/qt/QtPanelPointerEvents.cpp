#include "platform/qt/QtPanelPointerEvents.h"

#include "platform/qt/QtScreenCoordinates.h"

#include <QDropEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <cmath>

namespace brimvale {

QtPanelPointerEvents::QtPanelPointerEvents(QWindow& window, std::function<QPoint()> origin,
                                           std::function<void(std::optional<Point>)> onPointer,
                                           std::function<bool()> onEscape)
    : window_(window)
    , origin_(std::move(origin))
    , onPointer_(std::move(onPointer))
    , onEscape_(std::move(onEscape))
{
    window_.installEventFilter(this);
}

bool QtPanelPointerEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_) return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        return onEscape_();
    const auto onScreen = [this](const QPointF& position) {
        const QPoint local(static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y())));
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
        onPointer_(onScreen(static_cast<QDropEvent*>(event)->position()));
        break;
    case QEvent::Leave:
    case QEvent::DragLeave:
        onPointer_(std::nullopt);
        break;
    default:
        break;
    }
    return false;
}

} // namespace brimvale
