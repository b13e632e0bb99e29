/*
 * Sizes one X11 window to what must take input or is drawn, and follows whether that window has
 * the keyboard. A new frame, a new region, or a change of the island's size or state leads to
 * updateBounds(), which works the bounds out afresh and places the scene. State and editing
 * changes also lead to followKeyboard(), which asks for the keyboard or gives it back. The
 * window's own activeChanged signal then shows whether the keyboard has arrived or been lost.
 */
#include "platform/linux/x11/XWaylandOverlayPanel.h"

#include "platform/linux/x11/XcbSupport.h"
#include "platform/qt/QtIslandScene.h"
#include "platform/qt/QtIslandViewModel.h"
#include "platform/qt/QtScreenCoordinates.h"
#include "views/IslandWindowBounds.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace brimvale {

XWaylandOverlayPanel::XWaylandOverlayPanel(std::shared_ptr<IslandViewModel> viewModel, const Clock& clock,
                                           std::weak_ptr<ArtworkCache> artworkCache, Executor& mainQueue,
                                           PanelRegionInput input)
    : scene_(std::make_unique<QtIslandScene>(std::move(viewModel), clock, std::move(artworkCache), mainQueue))
    , input_(std::move(input))
    , keyboard_(scene_->window())
{
    QQuickWindow& window = scene_->window();
    makeDockWindow(window);
    // Members are destroyed in reverse order, so this goes before scene_, whose window the lambda
    // refers to.
    pointerEvents_ = std::make_unique<QtPanelPointerEvents>(
        window, [&window] { return window.geometry().topLeft(); }, input_.onPointer);
    QtIslandViewModel& island = scene_->island();
    if (QQuickItem* islandItem = scene_->islandItem()) {
        connect(islandItem, &QQuickItem::widthChanged, this, &XWaylandOverlayPanel::updateBounds);
        connect(islandItem, &QQuickItem::heightChanged, this, &XWaylandOverlayPanel::updateBounds);
    }
    connect(&island, &QtIslandViewModel::stateChanged, this, &XWaylandOverlayPanel::updateBounds);
    connect(&island, &QtIslandViewModel::editingTextChanged, this, &XWaylandOverlayPanel::followKeyboard);
    connect(&island, &QtIslandViewModel::stateChanged, this, &XWaylandOverlayPanel::followKeyboard);
    connect(&window, &QWindow::activeChanged, this, &XWaylandOverlayPanel::activeChanged);
    // Bounds first, so that the window is already in place when show() maps it.
    updateBounds();
    showOnEveryDesktop(window);
    window.show();
}

XWaylandOverlayPanel::~XWaylandOverlayPanel()
{
    // Runs while scene_ and its window still exist; does nothing if the keyboard is not taken.
    setTakesKeyboardFocus(false);
}

void XWaylandOverlayPanel::setFrame(const Rect& frame)
{
    if (frame == frame_) return;
    frame_ = frame;
    updateBounds();
}

void XWaylandOverlayPanel::setInputRegion(const HoverInputRegion& region)
{
    if (region == region_) return;
    region_ = region;
    updateBounds();
}

void XWaylandOverlayPanel::updateBounds()
{
    const QtScreenCoordinates coordinates = QtScreenCoordinates::ofPrimaryScreen();
    const QRect panel = coordinates.qtRect(frame_);
    Rect drawn = Rect::null();
    Rect target = Rect::null();
    QtIslandViewModel& island = scene_->island();
    if (QQuickItem* islandItem = scene_->islandItem()) {
        const QRectF inPanel =
            islandItem->mapRectToItem(scene_->rootObject(), QRectF(0, 0, islandItem->width(), islandItem->height()));
        // toAlignedRect() grows outwards to whole pixels, so no drawn edge is cut off: with the
        // panel at x 400, an item from 100.5 to 300.5 covers 500.5 to 700.5 and becomes 500 to
        // 701.
        drawn = coordinates.rect(inPanel.translated(panel.topLeft()).toAlignedRect());
        target = island.model().screenIslandFrame(frame_);
    }
    Rect bounds = IslandWindowBounds::of(region_, drawn, target, island.expanded(), bounds_, frame_);
    // A window cannot be empty: one point at the top centre, where nothing is drawn.
    if (bounds.isNull()) bounds = Rect(frame_.midX(), frame_.maxY() - 1, 1, 1);
    // Stored only now, as the calculation above takes the previous bounds as an input.
    bounds_ = bounds;
    scene_->place(panel, coordinates.qtRect(bounds));
}

void XWaylandOverlayPanel::setTakesKeyboardFocus(bool takes)
{
    if (takes == takesKeyboardFocus_) return;
    takesKeyboardFocus_ = takes;
    // Cleared before the keyboard changes hands, so that losing it through our own giveBack() is
    // not taken for a click outside.
    holdsKeyboard_ = false;
    if (takes) keyboard_.take();
    else keyboard_.giveBack();
}

void XWaylandOverlayPanel::followKeyboard()
{
    setTakesKeyboardFocus(scene_->island().holdsKeyboard());
}

void XWaylandOverlayPanel::activeChanged()
{
    if (scene_->window().isActive()) {
        holdsKeyboard_ = takesKeyboardFocus_;
        return;
    }
    // Taken away, not given back: the user clicked into another window, so the pointer is not over
    // the island, whatever XWayland last said (it does not follow the pointer over Wayland windows).
    // Reported a turn later, outside Qt's handling of the focus change, since it may close the island.
    if (!std::exchange(holdsKeyboard_, false) || !takesKeyboardFocus_ || !input_.onOutsidePress) return;
    // With the panel as context, Qt drops the queued call if the panel is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            input_.onPointer(std::nullopt);
            input_.onOutsidePress();
        },
        Qt::QueuedConnection);
}

} // namespace brimvale
