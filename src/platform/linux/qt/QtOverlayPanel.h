#pragma once

#include "app/OverlayPanel.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <memory>

class QQuickView;
class QQuickItem;

namespace brimvale {

class ArtworkCache;
class Executor;
class IslandViewModel;
class QtCalendarIslandModel;
class QtMirrorIslandModel;
class QtIslandViewModel;
class Clock;

// The overlay panel on X11: a frameless, transparent, always-on-top dock window with the island's
// QML views in it. It takes the keyboard only while one of the island's text fields is being
// edited and the island is open, and then hands it back to the window that had it; it is out of
// the taskbar and the window switcher and on
// every desktop; while the island is closed an empty input shape lets every click through, on the
// window and on any frame a window manager put around it.
// Without a compositor transparent pixels would show black, so the window's shape then follows
// the island as it is drawn.
//
// Main thread only. Owned by the application delegate; destroying it closes the window and ends
// the views, and with them their share of the view model.
class QtOverlayPanel final : public QObject, public OverlayPanel, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The views show covers from `artworkCache`, held weakly; the main queue must outlive the panel.
    QtOverlayPanel(std::shared_ptr<IslandViewModel> viewModel, const Clock& clock,
                   std::weak_ptr<ArtworkCache> artworkCache, Executor& mainQueue);
    ~QtOverlayPanel() override;

    Rect frame() const override;
    void setFrame(const Rect& frame) override;
    void setIgnoresMouseEvents(bool ignores) override;
    void setTakesKeyboardFocus(bool takes) override;

    QQuickView& window() const { return *window_; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Reparenting window managers (openbox among them) put the panel in a frame of their own and
    // do not all copy an empty input shape onto it, so the frame would take the clicks the panel
    // lets through; the frames get the panel's input shape too.
    void shapeFrameInput();
    void updateShape();
    // Whether a compositor draws our transparency; asked again only when the island changes state,
    // not on every frame of an animation.
    void checkCompositor();
    // Follows the views: the keyboard while a text field is edited in the open island.
    void followTextEditing();

    std::unique_ptr<QtIslandViewModel> island_;
    std::unique_ptr<QtCalendarIslandModel> calendar_;
    std::unique_ptr<QtMirrorIslandModel> mirror_;
    std::unique_ptr<QQuickView> window_;
    QQuickItem* islandItem_ = nullptr;
    bool composited_ = true;
    bool ignoresMouseEvents_ = true;
    bool takesKeyboardFocus_ = false;
    // The X window that had the keyboard before the panel took it; 0 for none.
    unsigned int previousFocus_ = 0;
};

} // namespace brimvale
