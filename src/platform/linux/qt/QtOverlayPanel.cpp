#include "platform/linux/qt/QtOverlayPanel.h"

#include "platform/linux/qt/QtScreenCoordinates.h"
#include "platform/linux/wayland/WaylandClickCatcher.h"
#include "platform/linux/wayland/WaylandLayerShell.h"
#include "platform/linux/x11/X11ClickCatcher.h"
#include "platform/linux/x11/XcbRectangles.h"
#include "platform/qt/QtArtworkImageProvider.h"
#include "platform/qt/QtCalendarIslandModel.h"
#include "platform/qt/QtMirrorIslandModel.h"
#include "platform/qt/QtCornerMaskItem.h"
#include "platform/qt/QtFileIconProvider.h"
#include "platform/qt/QtIslandViewModel.h"
#include "platform/qt/QtIslandStyle.h"
#include "platform/qt/QtNotchShadowItem.h"
#include "platform/qt/QtNotchShapeItem.h"
#include "platform/qt/QtSymbolIconProvider.h"
#include "views/UserCalendar.h"

#include <QDropEvent>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegion>
#include <QScreen>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace brimvale {

namespace {

// Qt's xcb platform reads the EWMH window type from this property when it makes the window.
constexpr const char* xcbWindowTypeProperty = "_q_xcb_wm_window_type";
// _NET_WM_WINDOW_TYPE_DOCK in Qt's own flag values: a dock stays above ordinary windows, on every
// desktop, out of the taskbar and the window switcher, and window managers leave its place alone.
constexpr int xcbDockWindowType = 0x4;

xcb_connection_t* xcbConnection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A compositing manager owns the _NET_WM_CM_S<n> selection while it runs.
bool hasCompositor()
{
    xcb_connection_t* connection = xcbConnection();
    if (!connection) return true; // not X11: the platform composites
    static const char name[] = "_NET_WM_CM_S0";
    auto* atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom) return false;
    auto* owner = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    free(owner);
    free(atom);
    return owned;
}

// Docks are not on every desktop under every window manager (openbox keeps them on the first):
// ask for all of them, before the window manager first reads the window.
void showOnEveryDesktop(xcb_window_t window)
{
    xcb_connection_t* connection = xcbConnection();
    if (!connection) return;
    static const char name[] = "_NET_WM_DESKTOP";
    auto* atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom) return;
    const std::uint32_t everyDesktop = 0xFFFFFFFF;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom->atom, XCB_ATOM_CARDINAL, 32, 1, &everyDesktop);
    free(atom);
}

// The calendar a POSIX desktop describes: date texts in the locale of LC_ALL, LC_TIME or LANG,
// days in the system's time zone. Asked each time the calendar tab is shown, so a zone changed
// meanwhile (a laptop that travelled) is followed without a restart.
CalendarDescription posixUserCalendar()
{
    return {localeFromPosixEnvironment(std::getenv("LC_ALL"), std::getenv("LC_TIME"), std::getenv("LANG")),
            systemTimeZoneId(), std::nullopt};
}

void registerQmlTypes()
{
    static const bool registered = [] {
        qmlRegisterType<QtNotchShapeItem>("Brimvale", 1, 0, "NotchShape");
        qmlRegisterType<QtNotchShadowItem>("Brimvale", 1, 0, "NotchShadow");
        qmlRegisterType<QtCornerMaskItem>("Brimvale", 1, 0, "CornerMask");
        qmlRegisterSingletonType<QtIslandStyle>("Brimvale", 1, 0, "IslandStyle",
                                                [](QQmlEngine*, QJSEngine*) -> QObject* { return new QtIslandStyle; });
        return true;
    }();
    (void)registered;
}

} // namespace

QtOverlayPanel::QtOverlayPanel(std::shared_ptr<IslandViewModel> viewModel, const Clock& clock,
                               std::weak_ptr<ArtworkCache> artworkCache, Executor& mainQueue, RegionInput regionInput)
    : island_(std::make_unique<QtIslandViewModel>(std::move(viewModel), clock, mainQueue, &posixUserCalendar))
    , calendar_(std::make_unique<QtCalendarIslandModel>(*island_, &posixUserCalendar, clock, mainQueue))
    , mirror_(std::make_unique<QtMirrorIslandModel>(*island_, island_->model().cameraService()))
    , regionInput_(std::move(regionInput))
    , input_(regionInput_.onPointer ? Input::region : Input::wholeWindow)
{
    WaylandLayerShell* const layerShell = regionInput_.layerShell;
    registerQmlTypes();
    QQuickWindow::setDefaultAlphaBuffer(true);
    window_ = std::make_unique<QQuickView>();
    window_->setProperty(xcbWindowTypeProperty, xcbDockWindowType);
    Qt::WindowFlags flags =
        Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    // On Wayland: a surface with no role of Qt's own, which the layer shell gives its role.
    if (layerShell) flags |= Qt::BypassWindowManagerHint;
    if (input_ == Input::wholeWindow) flags |= Qt::WindowTransparentForInput;
    window_->setFlags(flags);
    window_->setTitle(QStringLiteral("Brimvale"));
    window_->setColor(Qt::transparent);
    window_->setResizeMode(QQuickView::SizeRootObjectToView);
    window_->setGeometry(QtScreenCoordinates::ofPrimaryScreen().qtRect(initialFrame));
    window_->rootContext()->setContextProperty(QStringLiteral("island"), island_.get());
    window_->rootContext()->setContextProperty(QStringLiteral("calendar"), calendar_.get());
    window_->rootContext()->setContextProperty(QStringLiteral("mirrorTab"), mirror_.get());
    window_->engine()->addImageProvider(QString::fromLatin1(QtSymbolIconProvider::providerId),
                                        new QtSymbolIconProvider);
    window_->engine()->addImageProvider(QString::fromLatin1(QtFileIconProvider::providerId), new QtFileIconProvider);
    window_->engine()->addImageProvider(QString::fromLatin1(QtArtworkImageProvider::providerId),
                                        new QtArtworkImageProvider(std::move(artworkCache), mainQueue));
    window_->setSource(QUrl(QStringLiteral("qrc:/brimvale/views/IslandRootView.qml")));
    if (auto* root = window_->rootObject()) {
        islandItem_ = root->findChild<QQuickItem*>(QStringLiteral("island"));
    }
    if (islandItem_) {
        connect(islandItem_, &QQuickItem::widthChanged, this, &QtOverlayPanel::updateShape);
        connect(islandItem_, &QQuickItem::heightChanged, this, &QtOverlayPanel::updateShape);
        connect(island_.get(), &QtIslandViewModel::stateChanged, this, &QtOverlayPanel::checkCompositor);
    }
    connect(island_.get(), &QtIslandViewModel::editingTextChanged, this, &QtOverlayPanel::followTextEditing);
    connect(island_.get(), &QtIslandViewModel::stateChanged, this, &QtOverlayPanel::followTextEditing);
    checkCompositor();
    qGuiApp->installNativeEventFilter(this);
    if (input_ == Input::region) window_->installEventFilter(this);
    if (layerShell) {
        // A surface lives on one output: when its output goes, the window is made again on the
        // one in use, or on the first that comes while there is none.
        connect(qGuiApp, &QGuiApplication::screenAdded, this, [this] {
            if (!layerSurface_) attachLayerSurface();
        });
        attachLayerSurface();
        return;
    }
    showOnEveryDesktop(static_cast<xcb_window_t>(window_->winId()));
    applyInputRegion();
    window_->show();
}

void QtOverlayPanel::attachLayerSurface()
{
    const QSize size = window_->geometry().size();
    layerSurface_ = regionInput_.layerShell->attach(
        *window_,
        {.layer = WaylandLayerShell::Layer::overlay,
         .anchors = WaylandLayerShell::Anchor::top,
         .width = size.width(),
         .height = size.height(),
         .exclusiveZone = -1,
         .scope = "brimvale"},
        [this] { QMetaObject::invokeMethod(this, &QtOverlayPanel::replaceClosedLayerSurface, Qt::QueuedConnection); });
    if (!layerSurface_) return;
    if (layerSurface_->isClosed()) {
        // No output to be on: nothing is tried again before an output comes.
        layerSurface_.reset();
        window_->destroy();
        return;
    }
    layerKeyboard_ = WaylandLayerSurface::Keyboard::none;
    followKeyboardOnWayland();
    // The new surface has no input region yet, whatever the window remembers.
    window_->setMask(QRegion());
    applyInputRegion();
    window_->show();
}

void QtOverlayPanel::replaceClosedLayerSurface()
{
    if (!layerSurface_ || !layerSurface_->isClosed()) return;
    clickCatcher_.reset();
    layerSurface_.reset();
    window_->destroy();
    attachLayerSurface();
}

QtOverlayPanel::~QtOverlayPanel()
{
    qGuiApp->removeNativeEventFilter(this);
    setTakesKeyboardFocus(false);
    // The views go before the view model they read.
    window_.reset();
}

Rect QtOverlayPanel::frame() const
{
    return QtScreenCoordinates::ofPrimaryScreen().rect(geometry());
}

QRect QtOverlayPanel::geometry() const
{
    // Qt on Wayland keeps no position for a surface it does not place itself.
    return regionInput_.layerShell ? QRect(layerPosition_, window_->geometry().size()) : window_->geometry();
}

void QtOverlayPanel::setFrame(const Rect& frame)
{
    const QRect geometry = QtScreenCoordinates::ofPrimaryScreen().qtRect(frame);
    if (geometry == this->geometry()) return;
    // On Wayland the compositor places the layer surface, at the top centre as the positioning
    // asks; the position is kept here for the pointer's and the input region's coordinates.
    if (regionInput_.layerShell) {
        layerPosition_ = geometry.topLeft();
        if (layerSurface_ && geometry.size() != window_->geometry().size())
            layerSurface_->setSize(geometry.width(), geometry.height());
    }
    window_->setGeometry(geometry);
    applyInputRegion();
}

void QtOverlayPanel::setIgnoresMouseEvents(bool ignores)
{
    ignoresMouseEvents_ = ignores;
    if (input_ == Input::region) return;
    window_->setFlag(Qt::WindowTransparentForInput, ignores);
    shapeFrameInput();
}

void QtOverlayPanel::setInputRegion(const HoverInputRegion& region)
{
    if (input_ != Input::region || region == inputRegion_) return;
    inputRegion_ = region;
    applyInputRegion();
}

void QtOverlayPanel::applyInputRegion()
{
    if (input_ != Input::region) return;
    const QRect window = geometry();
    QRegion local;
    for (const Rect& rect : inputRegion_.rects)
        local += QtScreenCoordinates::ofPrimaryScreen().qtRect(rect).translated(-window.topLeft());
    local &= QRect(QPoint(), window.size());
    // Never empty: on Wayland an empty region is the whole surface.
    if (local.isEmpty()) local = QRegion(0, 0, 1, 1);
    if (xcb_connection_t* connection = xcbConnection()) {
        const std::vector<xcb_rectangle_t> rectangles = xcbRectangles(local, window_->devicePixelRatio());
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                             static_cast<xcb_window_t>(window_->winId()), 0, 0,
                             static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
        shapeFrameInput();
    } else if (window_->mask() != local) {
        window_->setMask(local);
    }
    followOutsidePresses(local.translated(window.topLeft()));
}

void QtOverlayPanel::DeleteLater::operator()(QObject* object) const
{
    object->deleteLater();
}

void QtOverlayPanel::followOutsidePresses(const QRegion& panelInput)
{
    if (!regionInput_.onOutsidePress) return;
    const QScreen* screen = window_->screen();
    const QRect screenArea = screen ? screen->geometry() : QRect(QPoint(), geometry().size());
    const auto reportPointer = [onPointer = regionInput_.onPointer](QPoint at) {
        onPointer(QtScreenCoordinates::ofPrimaryScreen().pixelCentre(at));
    };
    if (!regionInput_.layerShell) {
        // Through XWayland only the island the hot key opened needs it: one the pointer opened
        // closes as the pointer leaves, and clicks beside it stay the other programs'.
        if (!island_->model().isOpenFromHotKey()) {
            x11ClickCatcher_.reset();
            return;
        }
        if (!x11ClickCatcher_) {
            x11ClickCatcher_ = std::make_unique<X11ClickCatcher>(
                xcbConnection(), screenArea, window_->devicePixelRatio(), reportPointer, regionInput_.onOutsidePress);
        }
        x11ClickCatcher_->leaveOut(panelInput);
        return;
    }
    if (!island_->expanded() || !layerSurface_) {
        clickCatcher_.reset();
        return;
    }
    if (!clickCatcher_) {
        clickCatcher_.reset(
            new WaylandClickCatcher(*regionInput_.layerShell, screenArea, reportPointer, regionInput_.onOutsidePress));
    }
    clickCatcher_->leaveOut(panelInput);
}

bool QtOverlayPanel::eventFilter(QObject* watched, QEvent* event)
{
    const PointerHandler& onPointer_ = regionInput_.onPointer;
    if (watched != window_.get() || !onPointer_) return false;
    // Where the panel has the keyboard without a field that asked for it (Wayland, after the hot
    // key), Escape closes the open island as the hot key would.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        island_->expanded()) {
        island_->model().toggleExpanded();
        return true;
    }
    const auto onScreen = [this](const QPointF& position) {
        const QPoint local(static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y())));
        return QtScreenCoordinates::ofPrimaryScreen().pixelCentre(geometry().topLeft() + local);
    };
    // A drag over the panel is the pointer too: dragging a file to the notch opens the island.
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

void QtOverlayPanel::setTakesKeyboardFocus(bool takes)
{
    if (takes == takesKeyboardFocus_) return;
    takesKeyboardFocus_ = takes;
    if (layerSurface_) {
        followKeyboardOnWayland();
        return;
    }
    xcb_connection_t* connection = xcbConnection();
    const auto panel = static_cast<xcb_window_t>(window_->winId());
    if (takes) {
        if (connection) {
            auto* focus = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
            previousFocus_ = focus && focus->focus != panel ? focus->focus : 0;
            free(focus);
        }
        // Without the "no focus" hint a window manager lets the panel be activated; docks are not
        // activated by every window manager even so, so the keyboard is also set on the window.
        window_->setFlag(Qt::WindowDoesNotAcceptFocus, false);
        window_->requestActivate();
        if (connection) {
            xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, panel, XCB_CURRENT_TIME);
            xcb_flush(connection);
        }
        return;
    }
    window_->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    if (!connection) return;
    // Only a keyboard the panel still holds is handed back: if the user has clicked into another
    // window meanwhile, that window keeps it.
    auto* focus = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const bool holds = focus && focus->focus == panel;
    free(focus);
    if (holds) {
        // A window that has gone meanwhile leaves the keyboard with the root, as X does by itself.
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT,
                            previousFocus_ ? previousFocus_ : static_cast<xcb_window_t>(XCB_INPUT_FOCUS_POINTER_ROOT),
                            XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
    previousFocus_ = 0;
}

void QtOverlayPanel::followTextEditing()
{
    setTakesKeyboardFocus(island_->editingText() && island_->expanded());
    // Also when the editing state stays as it was but the island opened or closed.
    followKeyboardOnWayland();
}

void QtOverlayPanel::followKeyboardOnWayland()
{
    // The compositor hands the keyboard to a layer surface that asks for all of it, and back when
    // it stops asking: while a field is edited, and while the island the hot key opened is open,
    // so that Escape closes it as the hot key would. An island the pointer opened takes the
    // keyboard only when the user clicks into it (where the protocol has that): hovering past
    // must not take the keys from the window the user types in.
    if (!layerSurface_) return;
    using Keyboard = WaylandLayerSurface::Keyboard;
    Keyboard keyboard = Keyboard::none;
    if (island_->expanded())
        keyboard = takesKeyboardFocus_ || island_->model().isOpenFromHotKey() ? Keyboard::exclusive : Keyboard::onDemand;
    if (keyboard == layerKeyboard_) return;
    layerKeyboard_ = keyboard;
    layerSurface_->setKeyboard(keyboard);
}

bool QtOverlayPanel::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // A window manager that starts, or starts again, frames the panel anew.
    const auto type = event->response_type & 0x7f;
    if (type == XCB_REPARENT_NOTIFY &&
        reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == window_->winId()) {
        shapeFrameInput();
    }
    // It may also give a frame back its full input shape whenever it likes; only our frames'
    // shape changes are selected, and the empty shape we set ends the exchange.
    const auto* shape = xcb_get_extension_data(xcbConnection(), &xcb_shape_id);
    if (shape && shape->present && type == shape->first_event + XCB_SHAPE_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_shape_notify_event_t*>(event);
        if (input_ == Input::wholeWindow && ignoresMouseEvents_ && notify->shape_kind == XCB_SHAPE_SK_INPUT &&
            notify->extents_width > 0 &&
            notify->extents_height > 0) {
            shapeFrameInput();
        }
    }
    return false;
}

void QtOverlayPanel::shapeFrameInput()
{
    xcb_connection_t* connection = xcbConnection();
    if (!connection) return;
    // Every ancestor below the root: some window managers nest the client in more than one frame.
    auto window = static_cast<xcb_window_t>(window_->winId());
    for (;;) {
        auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree) return;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        free(tree);
        if (parent == root || parent == XCB_NONE) break;
        if (input_ == Input::region) {
            // The frame takes input where its client does, wherever the client sits in it.
            auto* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
            const std::int16_t x = geometry ? geometry->x : 0;
            const std::int16_t y = geometry ? geometry->y : 0;
            free(geometry);
            xcb_shape_combine(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_SHAPE_SK_INPUT, parent, x, y, window);
            window = parent;
            continue;
        }
        xcb_shape_select_input(connection, parent, 1);
        if (ignoresMouseEvents_) {
            xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, parent,
                                 0, 0, 0, nullptr);
        } else {
            xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, parent, 0, 0, XCB_NONE);
        }
        window = parent;
    }
    xcb_flush(connection);
}

void QtOverlayPanel::checkCompositor()
{
    composited_ = hasCompositor();
    updateShape();
}

void QtOverlayPanel::updateShape()
{
    // On Wayland the compositor always composites, and the window's mask is its input region.
    if (!xcbConnection()) return;
    if (!islandItem_ || composited_) {
        if (!window_->mask().isEmpty()) window_->setMask(QRegion());
        return;
    }
    // The island's outline as drawn now, in window pixels; an empty island leaves one transparent
    // pixel rather than an empty shape, which X reads as "no shape at all".
    const QRectF drawn = islandItem_->mapRectToScene(QRectF(0, 0, islandItem_->width(), islandItem_->height()));
    QRegion region(QtNotchOutlineItem::path(islandOutline(island_->expanded()), drawn).toFillPolygon().toPolygon());
    if (region.isEmpty()) region = QRegion(0, 0, 1, 1);
    window_->setMask(region);
}

} // namespace brimvale
