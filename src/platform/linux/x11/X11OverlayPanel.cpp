/*
 * Keeps a dock window's input region, visible shape and keyboard focus in step with the island
 * drawn in it. The island's signals drive the visible shape and the focus, while a native event
 * filter repeats the input shaping when a window manager frames the window or changes a frame's
 * shape. ignoresMouseEvents_ holds the wanted input state for both the setter and the filter, and
 * composited_ decides whether the window is cut to the island's outline.
 */
#include "platform/linux/x11/X11OverlayPanel.h"

#include "platform/linux/x11/XcbSupport.h"
#include "platform/qt/QtIslandScene.h"
#include "platform/qt/QtIslandViewModel.h"
#include "platform/qt/QtNotchOutlineItem.h"
#include "platform/qt/QtScreenCoordinates.h"
#include "views/NotchShape.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace brimvale {

// scene_ is declared before keyboard_, which keeps a reference to the scene's window, so the
// window exists first and outlives it.
X11OverlayPanel::X11OverlayPanel(std::shared_ptr<IslandViewModel> viewModel, const Clock& clock,
                                 std::weak_ptr<ArtworkCache> artworkCache, Executor& mainQueue)
    : scene_(std::make_unique<QtIslandScene>(std::move(viewModel), clock, std::move(artworkCache), mainQueue))
    , keyboard_(scene_->window())
    , connection_(qtXcbConnection())
    , compositorSelection_(connection_ ? xcbAtom(connection_, "_NET_WM_CM_S0") : xcb_atom_t{XCB_ATOM_NONE})
{
    QQuickWindow& window = scene_->window();
    makeDockWindow(window);
    // Matches the initial value of ignoresMouseEvents_, which shapeFrameInput() applies to the
    // frames.
    window.setFlag(Qt::WindowTransparentForInput, true);
    const QRect geometry = QtScreenCoordinates::ofPrimaryScreen().qtRect(initialFrame);
    scene_->place(geometry, geometry);
    QtIslandViewModel& island = scene_->island();
    if (QQuickItem* islandItem = scene_->islandItem()) {
        connect(islandItem, &QQuickItem::widthChanged, this, &X11OverlayPanel::updateShape);
        connect(islandItem, &QQuickItem::heightChanged, this, &X11OverlayPanel::updateShape);
        connect(&island, &QtIslandViewModel::stateChanged, this, &X11OverlayPanel::checkCompositor);
    }
    connect(&island, &QtIslandViewModel::editingTextChanged, this, &X11OverlayPanel::followKeyboard);
    connect(&island, &QtIslandViewModel::stateChanged, this, &X11OverlayPanel::followKeyboard);
    // composited_ starts as true, so this first query puts the right mask on the window before it
    // is shown.
    checkCompositor();
    // Installed before show(), because mapping the window is what makes a window manager reparent
    // it, and that event triggers the shaping of its frames.
    qGuiApp->installNativeEventFilter(this);
    showOnEveryDesktop(window);
    window.show();
}

X11OverlayPanel::~X11OverlayPanel()
{
    qGuiApp->removeNativeEventFilter(this);
    // The focus goes back here, while the scene's window still exists; without a prior take this
    // does nothing.
    setTakesKeyboardFocus(false);
}

Rect X11OverlayPanel::frame() const
{
    return QtScreenCoordinates::ofPrimaryScreen().rect(scene_->window().geometry());
}

void X11OverlayPanel::setFrame(const Rect& frame)
{
    const QRect geometry = QtScreenCoordinates::ofPrimaryScreen().qtRect(frame);
    scene_->place(geometry, geometry);
}

void X11OverlayPanel::setIgnoresMouseEvents(bool ignores)
{
    ignoresMouseEvents_ = ignores;
    scene_->window().setFlag(Qt::WindowTransparentForInput, ignores);
    shapeFrameInput();
}

void X11OverlayPanel::setTakesKeyboardFocus(bool takes)
{
    // Both island signals can report the same state repeatedly, so only a change reaches
    // keyboard_.
    if (takes == takesKeyboardFocus_) return;
    takesKeyboardFocus_ = takes;
    if (takes) keyboard_.take();
    else keyboard_.giveBack();
}

void X11OverlayPanel::followKeyboard()
{
    setTakesKeyboardFocus(scene_->island().holdsKeyboard());
}

bool X11OverlayPanel::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // This test also keeps the extension lookup below off other Qt platforms, where connection_ is
    // null.
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // A window manager that starts, or starts again, frames the panel anew.
    const auto type = event->response_type & 0x7f;
    if (type == XCB_REPARENT_NOTIFY &&
        reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == scene_->window().winId()) {
        shapeFrameInput();
    }
    // It may also give a frame back its full input shape whenever it likes; only our frames'
    // shape changes are selected, and the empty shape we set ends the exchange.
    const auto* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
    if (shape && shape->present && type == shape->first_event + XCB_SHAPE_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_shape_notify_event_t*>(event);
        // A frame reset to 800 by 40 is emptied again, and the notice of that change has extents 0
        // by 0 and stops here. While input is wanted, the first condition keeps the restored full
        // shape from triggering another pass.
        if (ignoresMouseEvents_ && notify->shape_kind == XCB_SHAPE_SK_INPUT && notify->extents_width > 0 &&
            notify->extents_height > 0) {
            shapeFrameInput();
        }
    }
    return false;
}

void X11OverlayPanel::shapeFrameInput()
{
    if (!connection_) return;
    // Every ancestor below the root: some window managers nest the client in more than one frame.
    auto window = static_cast<xcb_window_t>(scene_->window().winId());
    // One parent is climbed per round trip. With the panel in frame A, and A in frame B under the
    // root, the rounds shape A, then B, and the third finds the root and stops. An unframed panel
    // stops in the first round.
    for (;;) {
        auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
        // A window can vanish between two rounds, which gives a null reply; requests for the
        // frames below it were already sent along with this query.
        if (!tree) return;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_NONE) break;
        // The selection belongs to the individual frame, so a new frame needs its own; asking
        // again for a known one changes nothing.
        xcb_shape_select_input(connection_, parent, 1);
        if (ignoresMouseEvents_) {
            xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, parent,
                                 0, 0, 0, nullptr);
        } else {
            // A mask of None removes the input shape and brings back the default region, whereas
            // the empty rectangle list above leaves a region that catches nothing.
            xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, parent, 0, 0, XCB_NONE);
        }
        window = parent;
    }
    xcb_flush(connection_);
}

void X11OverlayPanel::checkCompositor()
{
    // A compositing manager owns the _NET_WM_CM_S<n> selection while it runs; not on X11, the
    // platform composites.
    composited_ = !connection_;
    if (connection_ && compositorSelection_ != XCB_ATOM_NONE) {
        auto* owner = xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, compositorSelection_), nullptr);
        // A failed query counts as no compositor, so the window is then cut to the outline.
        composited_ = owner && owner->owner != XCB_NONE;
        std::free(owner);
    }
    // Runs even if the answer is unchanged, because the outline also depends on expanded(), which
    // a state change may alter.
    updateShape();
}

void X11OverlayPanel::updateShape()
{
    if (!connection_) return;
    QQuickWindow& window = scene_->window();
    QQuickItem* islandItem = scene_->islandItem();
    if (!islandItem || composited_) {
        // Clears a mask left from a time without a compositor, and skips the call when there is
        // none.
        if (!window.mask().isEmpty()) window.setMask(QRegion());
        return;
    }
    // The island's outline as drawn now, in window pixels; an empty island leaves one transparent
    // pixel rather than an empty shape, which X reads as "no shape at all".
    const QRectF drawn = islandItem->mapRectToScene(QRectF(0, 0, islandItem->width(), islandItem->height()));
    // toPolygon() rounds each point to a whole pixel, 10.6 becoming 11, so a very thin island can
    // collapse to an empty region although its size is not zero.
    QRegion region(
        QtNotchOutlineItem::path(islandOutline(scene_->island().expanded()), drawn).toFillPolygon().toPolygon());
    if (region.isEmpty()) region = QRegion(0, 0, 1, 1);
    window.setMask(region);
}

} // namespace brimvale
