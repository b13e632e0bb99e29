/*
 * Keeps a snapshot of Qt's screens, in Qt's order, and rebuilds it whole on every screen signal it
 * listens to. The constructor connects first, then watches the screens already present and takes
 * the first snapshot. Identifiers live apart from the snapshot, so a screen keeps its number
 * across rebuilds.
 */
#include "platform/qt/QtScreenList.h"

#include "platform/qt/QtScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace brimvale {

QtScreenList::QtScreenList()
    : context_(std::make_unique<QObject>())
{
    auto* app = qGuiApp;
    QObject::connect(app, &QGuiApplication::screenAdded, context_.get(), [this](QScreen* screen) {
        watch(screen);
        refresh();
    });
    // Qt has already taken the screen out of its list when it says so.
    QObject::connect(app, &QGuiApplication::screenRemoved, context_.get(), [this](QScreen* screen) {
        forget(screen);
        refresh();
    });
    // The origin of every rectangle is the primary screen's corner, so all of them move with it.
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, context_.get(), [this] { refresh(); });
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    refresh();
}

QtScreenList::~QtScreenList() = default;

void QtScreenList::watch(QScreen* screen)
{
    QObject::connect(screen, &QScreen::geometryChanged, context_.get(), [this] { refresh(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, context_.get(), [this] { refresh(); });
}

void QtScreenList::forget(const QScreen* screen)
{
    // Only the address is compared; the screen itself is not read.
    std::erase_if(ids_, [screen](const auto& entry) { return entry.first == screen; });
}

std::uint64_t QtScreenList::idOf(const QScreen* screen)
{
    for (const auto& [known, id] : ids_) {
        if (known == screen) return id;
    }
    // Numbers are not reused: with screens 1 and 2, unplugging 2 and adding a new QScreen gives 3.
    ids_.emplace_back(screen, nextId_);
    return nextId_++;
}

void QtScreenList::refresh()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    const auto coordinates = QtScreenCoordinates::ofPrimaryScreen();
    std::vector<ScreenDescription> list;
    std::optional<std::size_t> mainIndex;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The size before the push is the index this screen is about to take.
        if (screen == primary) mainIndex = list.size();
        ScreenDescription description;
        description.id = idOf(screen);
        description.frame = coordinates.rect(screen->geometry());
        description.visibleFrame = coordinates.rect(screen->availableGeometry());
        list.push_back(description);
    }
    // One change can raise several signals; those that find nothing new stop here.
    if (list == list_ && mainIndex == mainIndex_) return;
    // This ends pointers got from mainScreen(). Both fields are set before the signal, so
    // listeners read the new state.
    list_ = std::move(list);
    mainIndex_ = mainIndex;
    changed_.emit();
}

} // namespace brimvale
