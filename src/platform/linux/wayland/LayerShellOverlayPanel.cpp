#include "platform/linux/wayland/LayerShellOverlayPanel.h"

#include "platform/linux/wayland/WaylandClickCatcher.h"
#include "platform/qt/QtIslandScene.h"
#include "platform/qt/QtIslandViewModel.h"
#include "platform/qt/QtScreenCoordinates.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

namespace brimvale {

LayerShellOverlayPanel::LayerShellOverlayPanel(std::shared_ptr<IslandViewModel> viewModel, const Clock& clock,
                                               std::weak_ptr<ArtworkCache> artworkCache, Executor& mainQueue,
                                               WaylandLayerShell& layerShell, PanelRegionInput input)
    : scene_(std::make_unique<QtIslandScene>(std::move(viewModel), clock, std::move(artworkCache), mainQueue))
    , layerShell_(layerShell)
    , input_(std::move(input))
{
    QQuickWindow& window = scene_->window();
    // A surface with no role of Qt's own, which the layer shell gives its role.
    window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                    Qt::BypassWindowManagerHint);
    const QRect geometry = QtScreenCoordinates::ofPrimaryScreen().qtRect(initialFrame);
    position_ = geometry.topLeft();
    scene_->place(geometry, geometry);
    pointerEvents_ = std::make_unique<QtPanelPointerEvents>(
        window, [this] { return position_; }, input_.onPointer);
    QtIslandViewModel& island = scene_->island();
    connect(&island, &QtIslandViewModel::editingTextChanged, this, &LayerShellOverlayPanel::followKeyboard);
    connect(&island, &QtIslandViewModel::stateChanged, this, &LayerShellOverlayPanel::followKeyboard);
    // A surface lives on one output: when its output goes, the window is made again on the one in
    // use, or on the first that comes while there is none.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this] {
        if (!layerSurface_) attachLayerSurface();
    });
    attachLayerSurface();
}

LayerShellOverlayPanel::~LayerShellOverlayPanel() = default;

void LayerShellOverlayPanel::DeleteLater::operator()(QObject* object) const
{
    object->deleteLater();
}

void LayerShellOverlayPanel::attachLayerSurface()
{
    QQuickWindow& window = scene_->window();
    const QSize size = window.geometry().size();
    layerSurface_ = layerShell_.attach(
        window,
        {.layer = WaylandLayerShell::Layer::overlay,
         .anchors = WaylandLayerShell::Anchor::top,
         .width = size.width(),
         .height = size.height(),
         .exclusiveZone = -1,
         .scope = "brimvale"},
        [this] {
            QMetaObject::invokeMethod(this, &LayerShellOverlayPanel::replaceClosedLayerSurface, Qt::QueuedConnection);
        });
    if (!layerSurface_) return;
    if (layerSurface_->isClosed()) {
        // No output to be on: nothing is tried again before an output comes.
        layerSurface_.reset();
        window.destroy();
        return;
    }
    keyboard_ = WaylandLayerSurface::Keyboard::none;
    followKeyboard();
    // The new surface has no input region yet, whatever the window remembers.
    window.setMask(QRegion());
    applyInputRegion();
    window.show();
}

void LayerShellOverlayPanel::replaceClosedLayerSurface()
{
    if (!layerSurface_ || !layerSurface_->isClosed()) return;
    clickCatcher_.reset();
    layerSurface_.reset();
    scene_->window().destroy();
    attachLayerSurface();
}

Rect LayerShellOverlayPanel::frame() const
{
    return QtScreenCoordinates::ofPrimaryScreen().rect(geometry());
}

QRect LayerShellOverlayPanel::geometry() const
{
    return QRect(position_, scene_->window().geometry().size());
}

void LayerShellOverlayPanel::setFrame(const Rect& frame)
{
    const QRect geometry = QtScreenCoordinates::ofPrimaryScreen().qtRect(frame);
    if (geometry == this->geometry()) return;
    // The compositor places the layer surface, at the top centre as the positioning asks; the
    // position is kept here for the pointer's and the input region's coordinates.
    position_ = geometry.topLeft();
    if (layerSurface_ && geometry.size() != scene_->window().geometry().size())
        layerSurface_->setSize(geometry.width(), geometry.height());
    scene_->place(geometry, geometry);
    applyInputRegion();
}

void LayerShellOverlayPanel::setInputRegion(const HoverInputRegion& region)
{
    if (region == inputRegion_) return;
    inputRegion_ = region;
    applyInputRegion();
}

void LayerShellOverlayPanel::applyInputRegion()
{
    const QRect panel = geometry();
    QRegion local;
    for (const Rect& rect : inputRegion_.rects)
        local += QtScreenCoordinates::ofPrimaryScreen().qtRect(rect).translated(-panel.topLeft());
    local &= QRect(QPoint(), panel.size());
    // Never empty: an empty region is the whole surface.
    if (local.isEmpty()) local = QRegion(0, 0, 1, 1);
    if (scene_->window().mask() != local) scene_->window().setMask(local);
    followOutsidePresses(local.translated(panel.topLeft()));
}

void LayerShellOverlayPanel::followOutsidePresses(const QRegion& panelInput)
{
    if (!input_.onOutsidePress || !scene_->island().expanded() || !layerSurface_) {
        clickCatcher_.reset();
        return;
    }
    if (!clickCatcher_) {
        const QScreen* screen = scene_->window().screen();
        const QRect output = screen ? screen->geometry() : QRect(QPoint(), geometry().size());
        const auto reportPointer = [onPointer = input_.onPointer](QPoint at) {
            onPointer(QtScreenCoordinates::ofPrimaryScreen().pixelCentre(at));
        };
        clickCatcher_.reset(new WaylandClickCatcher(layerShell_, output, reportPointer, input_.onOutsidePress));
    }
    clickCatcher_->leaveOut(panelInput);
}

void LayerShellOverlayPanel::setTakesKeyboardFocus(bool takes)
{
    takesKeyboardFocus_ = takes;
    followKeyboard();
}

void LayerShellOverlayPanel::followKeyboard()
{
    // The compositor hands the keyboard to a layer surface that asks for all of it, and back when
    // it stops asking: while the island holds the keyboard, or the shell asked for it. An island
    // the pointer opened takes the keyboard only when the user clicks into it (where the protocol
    // has that): hovering past must not take the keys from the window the user types in.
    if (!layerSurface_) return;
    using Keyboard = WaylandLayerSurface::Keyboard;
    const QtIslandViewModel& island = scene_->island();
    Keyboard keyboard = Keyboard::none;
    if (island.expanded())
        keyboard = takesKeyboardFocus_ || island.holdsKeyboard() ? Keyboard::exclusive : Keyboard::onDemand;
    if (keyboard == keyboard_) return;
    keyboard_ = keyboard;
    layerSurface_->setKeyboard(keyboard);
}

} // namespace brimvale
