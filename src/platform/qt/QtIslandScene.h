#pragma once

#include <QObject>
#include <QRect>

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class QTimer;

namespace brimvale {

class ArtworkCache;
class Clock;
class Executor;
class IslandViewModel;
class QtCalendarIslandModel;
class QtIslandViewModel;
class QtMirrorIslandModel;
class QtWebArtworkAccess;

// The island's views in a window of their own: the QML engine, the faces of the core that the
// views bind to, and the window that draws them. Each overlay panel path wraps one and decides how
// its window meets the desktop; the scene only draws the panel's contents where place() says, so a
// window may cover the whole panel or only the part of it that must take input.
//
// Main thread only. The window is made but neither created nor shown: the path sets its flags
// first. Destroying the scene ends the views before the faces they read, and closes the window.
class QtIslandScene final : public QObject {
    Q_OBJECT
public:
    // The views show covers from `artworkCache`, held weakly; the clock and the main queue must
    // outlive the scene.
    QtIslandScene(std::shared_ptr<IslandViewModel> viewModel, const Clock& clock,
                  std::weak_ptr<ArtworkCache> artworkCache, Executor& mainQueue);
    ~QtIslandScene() override;
    QtIslandScene(const QtIslandScene&) = delete;
    QtIslandScene& operator=(const QtIslandScene&) = delete;

    QQuickWindow& window() const { return *window_; }
    QtIslandViewModel& island() const { return *island_; }
    // The views' root, as large as the panel; null if the views failed to load.
    QQuickItem* rootObject() const { return root_.get(); }
    // The island's own frame among the views (its outline is drawn in it); null if the views failed.
    QQuickItem* islandItem() const { return islandItem_; }

    // Shows the panel's area `panel` through a window at `window` (both in Qt's coordinates of the
    // desktop): the views keep their places on the desktop, whatever part of the panel the window
    // covers.
    void place(const QRect& panel, const QRect& window);

protected:
    // Escape, which reaches the window only while the island holds the keyboard (after the hot key,
    // or while a text field is edited), closes the island as the hot key would, and with it the
    // keyboard goes back.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QtIslandViewModel> island_;
    std::unique_ptr<QtCalendarIslandModel> calendar_;
    std::unique_ptr<QtMirrorIslandModel> mirror_;
    // Outlives the engine, which only borrows it.
    std::unique_ptr<QtWebArtworkAccess> webArtworkAccess_;
    // Declared in the order they are made, so that they end in reverse: the views, then the
    // window that draws them, then the engine that made them.
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QQuickItem> root_;
    QQuickItem* islandItem_ = nullptr;
    QMetaObject::Connection refreshRateChanged_;
    // Runs once the island has been closed a while: see the constructor.
    QTimer* returnMemoryWhenClosed_ = nullptr;
};

} // namespace brimvale
