#include "platform/qt/QtIslandScene.h"

#include "platform/qt/QtArtworkImageProvider.h"
#include "platform/qt/QtCalendarIslandModel.h"
#include "platform/qt/QtFileIconProvider.h"
#include "platform/qt/QtFreeMemory.h"
#include "platform/qt/QtIslandViewModel.h"
#include "platform/qt/QtMirrorIslandModel.h"
#include "platform/qt/QtQmlModule.h"
#include "platform/qt/QtSymbolIconProvider.h"
#include "platform/qt/QtWebArtworkAccess.h"
#include "views/AlbumArtworkImage.h"
#include "views/UserCalendar.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>

#include <cstdlib>

namespace brimvale {

namespace {

constexpr std::chrono::seconds returnMemoryAfterClosing{2};

// The calendar a POSIX desktop describes: date texts in the locale of LC_ALL, LC_TIME or LANG,
// days in the system's time zone. Asked each time the calendar tab is shown, so a zone changed
// meanwhile (a laptop that travelled) is followed without a restart.
CalendarDescription posixUserCalendar()
{
    return {localeFromPosixEnvironment(std::getenv("LC_ALL"), std::getenv("LC_TIME"), std::getenv("LANG")),
            systemTimeZoneId(), std::nullopt};
}

} // namespace

QtIslandScene::QtIslandScene(std::shared_ptr<IslandViewModel> viewModel, const Clock& clock,
                             std::weak_ptr<ArtworkCache> artworkCache, Executor& mainQueue)
    : island_(std::make_unique<QtIslandViewModel>(std::move(viewModel), clock, mainQueue, &posixUserCalendar))
    , calendar_(std::make_unique<QtCalendarIslandModel>(*island_, &posixUserCalendar, clock, mainQueue))
    , mirror_(std::make_unique<QtMirrorIslandModel>(*island_, island_->model().cameraService()))
    , webArtworkAccess_(std::make_unique<QtWebArtworkAccess>(WebArtworkLimits::maxBytes, WebArtworkLimits::deadline))
    , engine_(std::make_unique<QQmlEngine>())
{
    registerQmlModule();
    QQuickWindow::setDefaultAlphaBuffer(true);
    window_ = std::make_unique<QQuickWindow>();
    window_->setTitle(QStringLiteral("Brimvale"));
    window_->setColor(Qt::transparent);
    window_->installEventFilter(this);
    // The bars step once per refresh of the screen the island is on.
    const auto followScreen = [this](QScreen* screen) {
        disconnect(refreshRateChanged_);
        if (!screen) return;
        island_->setScreenRefreshRate(screen->refreshRate());
        refreshRateChanged_ = connect(screen, &QScreen::refreshRateChanged, this,
                                      [this](qreal hertz) { island_->setScreenRefreshRate(hertz); });
    };
    connect(window_.get(), &QWindow::screenChanged, this, followScreen);
    followScreen(window_->screen());
    // A tab's view and its pictures are let go of as the island closes; the allocator's pages they
    // freed go back to the system once it has been closed a while (past its closing animation),
    // on a pool thread, so that neither the closing nor a quick reopening waits for it.
    returnMemoryWhenClosed_ = new QTimer(this);
    returnMemoryWhenClosed_->setSingleShot(true);
    returnMemoryWhenClosed_->setInterval(returnMemoryAfterClosing);
    connect(returnMemoryWhenClosed_, &QTimer::timeout, this,
            [] { QThreadPool::globalInstance()->start(&returnFreeMemory); });
    connect(island_.get(), &QtIslandViewModel::stateChanged, this, [this, wasExpanded = false]() mutable {
        const bool expanded = island_->expanded();
        if (expanded)
            returnMemoryWhenClosed_->stop();
        else if (wasExpanded)
            returnMemoryWhenClosed_->start();
        wasExpanded = expanded;
    });
    // Loaders that load asynchronously do so between the window's frames.
    engine_->setIncubationController(window_->incubationController());
    provideQmlSingleton(*engine_, *island_);
    provideQmlSingleton(*engine_, *calendar_);
    provideQmlSingleton(*engine_, *mirror_);
    engine_->setNetworkAccessManagerFactory(webArtworkAccess_.get());
    engine_->addImageProvider(QString::fromLatin1(QtSymbolIconProvider::providerId), new QtSymbolIconProvider);
    engine_->addImageProvider(QString::fromLatin1(QtFileIconProvider::providerId), new QtFileIconProvider);
    engine_->addImageProvider(QString::fromLatin1(QtArtworkImageProvider::providerId),
                              new QtArtworkImageProvider(std::move(artworkCache), mainQueue));
    QQmlComponent component(engine_.get(), QUrl(QStringLiteral("qrc:/brimvale/Brimvale/IslandRootView.qml")));
    root_.reset(qobject_cast<QQuickItem*>(component.create()));
    if (!root_) {
        qWarning("Brimvale: the island's views did not load: %s", qPrintable(component.errorString()));
        return;
    }
    root_->setParentItem(window_->contentItem());
    islandItem_ = root_->findChild<QQuickItem*>(QStringLiteral("island"));
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
QtIslandScene::~QtIslandScene() = default;

bool QtIslandScene::eventFilter(QObject* watched, QEvent* event)
{
    // The order of the tests matters: the cast to QKeyEvent is valid only once the type is known
    // to be KeyPress. Since expanded() is tested too, the toggle below can only close the island,
    // and Escape on a collapsed one goes on to the window.
    if (watched != window_.get() || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape || !island_->expanded())
        return QObject::eventFilter(watched, event);
    island_->model().toggleExpanded();
    return true;
}

void QtIslandScene::place(const QRect& panel, const QRect& window)
{
    if (root_) {
        // The offset cancels the window's own position. With a panel at (500, 0) sized 600x400 and
        // a window at (700, 0), the root sits at (-200, 0) inside the window, so its left edge is
        // still at desktop x = 500.
        root_->setPosition(panel.topLeft() - window.topLeft());
        root_->setSize(panel.size());
    }
    if (window != window_->geometry()) window_->setGeometry(window);
}

} // namespace brimvale
