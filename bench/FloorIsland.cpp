// The least any Qt build of the island can cost while it sits still: the same kind of window as the
// overlay panel (frameless, transparent, always on top, a dock, the panel's size at the top centre)
// with a black rounded rectangle the size of the closed island in it, and, unless --no-poll is
// given, the pointer read 60 times a second as a polling hover design would. With --bars instead,
// five 2-point bars at the island's right end move once per refresh of the screen, each height made
// of two sines, without any polling: the least a playing strip can cost. Nothing else runs and
// nothing is printed, so its CPU, memory, frames and wake-ups are the floor that
// bench/measure-island.sh holds Brimvale against.
#include "notch/NotchMetrics.h"
#include "views/NotchShape.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// Qt's xcb platform reads the EWMH window type from this property when it makes the window; 0x4 is
// _NET_WM_WINDOW_TYPE_DOCK in Qt's own flag values, as the overlay panel asks for.
constexpr const char* xcbWindowTypeProperty = "_q_xcb_wm_window_type";
constexpr int xcbDockWindowType = 0x4;

// 1/60 s as QTimer counts it, in whole milliseconds.
constexpr std::chrono::milliseconds pollInterval{1000 / 60};

// The closed island on the primary screen, from the same rule the program uses: a desktop panel
// at the top plays the menu bar.
brimvale::Size closedIslandSize(const QScreen& screen)
{
    const QRect frame = screen.geometry();
    const QRect available = screen.availableGeometry();
    brimvale::ScreenDescription description;
    description.frame = brimvale::Rect(0, 0, frame.width(), frame.height());
    description.visibleFrame =
        brimvale::Rect(0, 0, available.width(), frame.height() - (available.top() - frame.top()));
    return brimvale::NotchMetrics::closedNotchSize(&description);
}

QByteArray islandQml(brimvale::Size island, double cornerRadius, bool bars)
{
    // Five bars, stepped by a timer at the screen's refresh interval, as the strip's are. They are
    // placed by hand rather than by a Row, whose layout would take a frame of its own after each step.
    const QString barsQml = QStringLiteral("        Item {\n"
                                           "            id: bars\n"
                                           "            property double time: 0\n"
                                           "            anchors.right: parent.right\n"
                                           "            anchors.rightMargin: 12\n"
                                           "            anchors.verticalCenter: parent.verticalCenter\n"
                                           "            width: 18; height: 14\n"
                                           "            Timer {\n"
                                           "                interval: Math.ceil(1000 / (Screen.refreshRate > 0 ? "
                                           "Screen.refreshRate : 60))\n"
                                           "                repeat: true; running: true\n"
                                           "                onTriggered: bars.time = Date.now() / 1000\n"
                                           "            }\n"
                                           "            Repeater {\n"
                                           "                model: 5\n"
                                           "                Rectangle {\n"
                                           "                    required property int index\n"
                                           "                    x: index * 4; y: (bars.height - height) / 2\n"
                                           "                    width: 2; radius: 1; color: \"white\"\n"
                                           "                    height: 2 + 3 * (2 + Math.sin(bars.time * (5 + index)) "
                                           "+ Math.sin(bars.time * (3.1 + index * 0.7)))\n"
                                           "                }\n"
                                           "            }\n"
                                           "        }\n");
    return QStringLiteral("import QtQuick\n"
                          "Item {\n"
                          "    Rectangle {\n"
                          "        anchors.top: parent.top\n"
                          "        anchors.horizontalCenter: parent.horizontalCenter\n"
                          "        width: %1; height: %2; radius: %3; color: \"black\"\n"
                          "%4"
                          "    }\n"
                          "}\n")
        .arg(island.width)
        .arg(island.height)
        .arg(cornerRadius)
        .arg(bars ? barsQml : QString())
        .toUtf8();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication::setApplicationName(QStringLiteral("FloorIsland"));
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    const bool bars = arguments.contains(QStringLiteral("--bars"));
    const bool polls = !bars && !arguments.contains(QStringLiteral("--no-poll"));
    if (arguments.size() > (polls ? 1 : 2)) {
        std::fprintf(stderr, "usage: bench_floor_island [--no-poll | --bars]\n");
        return 2;
    }

    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenGeometry = screen->geometry();
    const brimvale::Size panel = brimvale::NotchMetrics::maxPanelSize;
    const int panelWidth = static_cast<int>(panel.width);
    const int panelHeight = static_cast<int>(panel.height);

    QQuickWindow::setDefaultAlphaBuffer(true);
    QQuickView view;
    view.setProperty(xcbWindowTypeProperty, xcbDockWindowType);
    view.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                  Qt::WindowTransparentForInput);
    view.setTitle(QStringLiteral("Brimvale floor"));
    view.setColor(Qt::transparent);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setGeometry(screenGeometry.x() + (screenGeometry.width() - panelWidth) / 2, screenGeometry.y(), panelWidth,
                     panelHeight);

    // The type loader may finish `import QtQuick` on its own thread, so the island is made once the
    // component is ready rather than straight away.
    QQmlComponent component(view.engine());
    const auto showIsland = [&view, &component] {
        if (component.isLoading()) return;
        auto* root = component.isReady() ? qobject_cast<QQuickItem*>(component.create()) : nullptr;
        if (!root) {
            std::fprintf(stderr, "bench_floor_island: %s\n", qPrintable(component.errorString()));
            QCoreApplication::exit(1);
            return;
        }
        view.setContent(component.url(), &component, root);
        view.show();
    };
    QObject::connect(&component, &QQmlComponent::statusChanged, showIsland);
    component.setData(islandQml(closedIslandSize(*screen), brimvale::collapsedNotchShape.bottomCornerRadius, bars),
                      QUrl(QStringLiteral("inline:FloorIsland.qml")));
    if (component.isError()) return 1; // said above, before the event loop could end us

    // A polling hover design reads the pointer on every tick whether or not it moved.
    QTimer poll;
    QPoint lastPointer;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&lastPointer] { lastPointer = QCursor::pos(); });
    if (polls) poll.start(pollInterval);

    return QGuiApplication::exec();
}
