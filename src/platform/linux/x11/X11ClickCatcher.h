#pragma once

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <optional>

struct xcb_connection_t;

namespace brimvale {

// While the island the hot key opened is open through XWayland: an input-only X window over the
// rest of the screen. XWayland shows an X program the pointer only over its own windows, so a
// click beside the island would reach no part of Brimvale; this window takes that click, which goes
// no further, and reports where it was and then the press. It draws nothing and takes no input
// where the panel does.
//
// Main thread only, on Qt's xcb connection. Made when such an island opens and destroyed when it
// closes; the press is reported from Qt's event handling, so the handler must only schedule what
// follows.
class X11ClickCatcher final : private QAbstractNativeEventFilter {
public:
    // Where the pointer is, in Qt's coordinates of the desktop.
    using PointerHandler = std::function<void(QPoint)>;

    // Covers `screen` (Qt's coordinates, at `devicePixelRatio` device pixels to the point).
    X11ClickCatcher(xcb_connection_t* connection, const QRect& screen, qreal devicePixelRatio, PointerHandler onPointer,
                    std::function<void()> onPress);
    ~X11ClickCatcher() override;
    X11ClickCatcher(const X11ClickCatcher&) = delete;
    X11ClickCatcher& operator=(const X11ClickCatcher&) = delete;

    // Where the panel takes input, in Qt's coordinates of the desktop: the catcher takes none there.
    void leaveOut(const QRegion& panelInput);

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    xcb_connection_t* connection_;
    QRect screen_;
    qreal devicePixelRatio_;
    PointerHandler onPointer_;
    std::function<void()> onPress_;
    std::uint32_t window_ = 0;
    std::optional<QRegion> leftOut_;
};

} // namespace brimvale
