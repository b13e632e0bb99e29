#include "platform/qt/QtLocalMouseDownMonitor.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace brimvale {

QtLocalMouseDownMonitor::QtLocalMouseDownMonitor()
{
    QCoreApplication::instance()->installEventFilter(this);
}

QtLocalMouseDownMonitor::~QtLocalMouseDownMonitor()
{
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

Subscription QtLocalMouseDownMonitor::install(std::function<void()> onMouseDown)
{
    return mouseDown_.connect(std::move(onMouseDown));
}

bool QtLocalMouseDownMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // A press reaches the window first; widgets inside it may pass it on to their parents, and
    // each of those deliveries passes this filter again. Counting the window's alone counts it once.
    if (event->type() == QEvent::MouseButtonPress && watched->isWindowType()) mouseDown_.emit();
    return false;
}

} // namespace brimvale
