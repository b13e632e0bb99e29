// The island's QML views loaded in the real overlay panel on a view model fed by fake services:
// what they show (sizes, texts) is checked by object name, and what they do by the view model.
#include "IslandServices.h"
#include "RunUntil.h"
#include "TempDir.h"
#include "island/AnimationPreset.h"
#include "model/DefaultsStore.h"
#include "platform/linux/x11/X11OverlayPanel.h"
#include "platform/qt/QtCameraPreviewSurface.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtIslandScene.h"
#include "platform/qt/QtIslandViewModel.h"
#include "platform/qt/QtShelfDrag.h"
#include "views/AudioBars.h"
#include "views/IslandRootLayout.h"
#include "views/NotchShape.h"
#include "views/NotesIslandLayout.h"

#include <QAccessible>
#include <QAnimationDriver>
#include <QColor>
#include <QCoreApplication>
#include <QDrag>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTextOption>
#include <QTimer>
#include <QUrl>
#include <QVariantAnimation>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

namespace brimvale {
namespace {

using testing::TempDir;

MediaTrack playing(std::string title, std::string artist)
{
    MediaTrack track;
    track.title = std::move(title);
    track.artist = std::move(artist);
    track.source = "Apple Music";
    track.isPlaying = true;
    track.duration = 200;
    return track;
}

// Sets environment variables for one test and puts the old values back after it.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, value, 1);
        }
    }
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A camera that draws one still picture, red on its left half and blue on its right, into the
// surface it is given whenever it runs, and that can be made to fail.
class TwoColourCamera final : public CameraCapture {
public:
    bool present = true;
    std::function<void()> fail;

    Authorization authorization() const override { return Authorization::authorized; }
    void requestAccess(std::function<void(bool)> completion) override { completion(true); }
    bool connectDefaultCamera() override { return present; }
    bool isRunning() const override { return running_; }
    void startRunning() override
    {
        running_ = true;
        draw();
    }
    void stopRunning() override { running_ = false; }
    bool canMirrorPreview() const override { return true; }
    void setPreviewMirrored(bool mirrored) override
    {
        mirrored_ = mirrored;
        if (surface_) surface_->setMirrored(mirrored);
    }
    void attachPreview(CameraPreviewSurface* surface) override
    {
        surface_ = dynamic_cast<QtCameraPreviewSurface*>(surface);
        if (surface_) surface_->setMirrored(mirrored_);
        draw();
    }
    void setFailureHandler(std::function<void()> handler) override { fail = std::move(handler); }

private:
    void draw() const
    {
        if (!running_ || !surface_ || !surface_->videoSink()) return;
        QVideoFrame frame(QVideoFrameFormat(QSize(64, 48), QVideoFrameFormat::Format_BGRA8888));
        frame.map(QVideoFrame::WriteOnly);
        for (int y = 0; y < 48; ++y) {
            auto* line = reinterpret_cast<quint32*>(frame.bits(0) + y * frame.bytesPerLine(0));
            for (int x = 0; x < 64; ++x)
                line[x] = x < 32 ? 0xFFFF0000u : 0xFF0000FFu; // ARGB in memory order B, G, R, A
        }
        frame.unmap();
        surface_->videoSink()->setVideoFrame(frame);
    }

    bool running_ = false;
    bool mirrored_ = false;
    QtCameraPreviewSurface* surface_ = nullptr;
};

// The views render on the GUI thread, before any window is made: the threaded render loop would
// bring an animation clock of its own, which a test could not move on.
const bool rendersOnTheGuiThread = [] { return qputenv("QSG_RENDER_LOOP", "basic"); }();

// The animation clock, moved on only by the test, so that frames can be looked at at chosen times
// of an animation. It runs from the start to the end of the test, with an animation of its own:
// Qt would take the time spent between two runs from the real clock.
class SteppedAnimationClock final : public QAnimationDriver {
public:
    SteppedAnimationClock()
    {
        install();
        keepRunning_.setStartValue(0.0);
        keepRunning_.setEndValue(1.0);
        keepRunning_.setLoopCount(-1);
        keepRunning_.start();
    }
    ~SteppedAnimationClock() override
    {
        keepRunning_.stop();
        uninstall();
    }

    // The windows' own frames do not move the time on.
    void advance() override {}
    qint64 elapsed() const override { return now_; }
    void stepBy(qint64 ms)
    {
        now_ += ms;
        advanceAnimation();
    }

private:
    qint64 now_ = 0;
    QVariantAnimation keepRunning_;
};

class IslandViews : public ::testing::Test {
protected:
    InMemoryDefaultsStore defaults;
    SettingsStore settings{defaults};
    ManualScheduler scheduler;
    NullLog log;
    TwoColourCamera* camera = new TwoColourCamera;
    IslandServices services{scheduler, defaults, log, std::unique_ptr<CameraCapture>(camera)};
    std::shared_ptr<IslandViewModel> model =
        IslandViewModel::create(services.dependencies(settings, scheduler.mainQueue()));
    X11OverlayPanel panel{model, scheduler, {}, scheduler.mainQueue()};

    void TearDown() override { services.mediaMonitor->stop(); }

    // The item named `name` that is on the scene: one a Loader has just let go of stays a child of
    // it, out of the scene, until its deferred deletion runs.
    QQuickItem* item(const char* name) const
    {
        QQuickItem* root = panel.scene().rootObject();
        if (!root) return nullptr;
        for (QQuickItem* found : root->findChildren<QQuickItem*>(QString::fromLatin1(name)))
            if (found->window()) return found;
        return nullptr;
    }

    void play(const MediaTrack& track)
    {
        services.players->music = track;
        services.mediaMonitor->start();
        services.players->announce();
        scheduler.advanceBySeconds(0.3); // a poll waits briefly for a burst of change signals to end
        ASSERT_EQ(model->media.get().title, track.title);
    }

    // Lets the views follow the view model, animations included, until `settled` holds.
    template <class Settled> void settle(Settled settled) { runUntil(settled, std::chrono::seconds(30)); }

    // Items made by a Repeater have no QObject parent; they are found through the scene.
    QList<QQuickItem*> visualItems(const QString& name) const
    {
        QList<QQuickItem*> found;
        QList<QQuickItem*> pending{panel.scene().window().contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeLast();
            if (next->objectName() == name) found.append(next);
            pending.append(next->childItems());
        }
        return found;
    }

    bool islandHasSize(Size size) const
    {
        QQuickItem* island = item("island");
        return island && island->width() == size.width && island->height() == size.height;
    }

    // Every item named `name` in the view, visible or not, in the order of the item tree.
    // Delegates of a list are items of it but not always its QObject children, so the walk
    // follows the item tree.
    std::vector<QQuickItem*> items(const char* name, QQuickItem* top = nullptr) const
    {
        std::vector<QQuickItem*> found;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
            if (at->objectName() == QLatin1String(name)) found.push_back(at);
            for (QQuickItem* child : at->childItems())
                walk(child);
        };
        if (QQuickItem* root = top ? top : panel.scene().rootObject()) walk(root);
        return found;
    }

    // The first item named `name` inside `top`; nothing inside nothing.
    QQuickItem* inside(QQuickItem* top, const char* name) const
    {
        if (!top) return nullptr;
        const auto found = items(name, top);
        return found.empty() ? nullptr : found.front();
    }

    // The clipboard rows shown, from the top down.
    std::vector<QQuickItem*> clipboardRows() const
    {
        std::vector<QQuickItem*> rows = items("clipboardRow");
        std::erase_if(rows, [](QQuickItem* row) { return !row->isVisible(); });
        std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return rows;
    }

    static QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }

    QString rowText(QQuickItem* row) const { return textOf(inside(row, "clipboardRowText")); }
    QQuickItem* copyButton(QQuickItem* row) const { return inside(row, "clipboardCopyButton"); }
    QString copyLabel(QQuickItem* row) const { return textOf(inside(copyButton(row), "pillLabel")); }

    QQuickItem* rowShowing(const QString& text) const
    {
        for (QQuickItem* row : clipboardRows())
            if (rowText(row) == text) return row;
        return nullptr;
    }

    // What another program's copy does: the text lands on the clipboard and the next poll takes it.
    void copyElsewhere(const std::string& text)
    {
        services.pasteboard->setPlainText(text);
        scheduler.advanceBySeconds(1);
    }

    // A left click in the middle of `target`, delivered to the panel's window.
    // A click in the middle of `target`, or at `point` in its own coordinates.
    void click(QQuickItem* target, Qt::MouseButton button = Qt::LeftButton, std::optional<QPointF> point = {})
    {
        ASSERT_NE(target, nullptr);
        const QPointF at = target->mapToScene(point.value_or(QPointF(target->width() / 2, target->height() / 2)));
        const QPointF global = panel.scene().window().mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, global, button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel.scene().window(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel.scene().window(), &release);
    }

    // Keys typed into the panel, one press and release each, as a keyboard would send them.
    void type(const QString& keys)
    {
        for (const QChar key : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QCoreApplication::sendEvent(&panel.scene().window(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(key));
            QCoreApplication::sendEvent(&panel.scene().window(), &release);
        }
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&panel.scene().window(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(&panel.scene().window(), &release);
    }

    void openNotesTab()
    {
        model->setMode(IslandMode::notes);
        settle([&] { return islandHasSize(model->islandSize()) && item("tabCount"); });
    }

    // The one note, made with `text`, open in the editor with the body taking typing.
    void editOnlyNote(const std::string& text)
    {
        services.notesService->addNote(text);
        openNotesTab();
        settle([&] { return noteRows().size() == 1; });
        click(noteRows().front());
        settle([&] { return hasActiveFocus("noteBodyField"); });
    }

    // The note rows shown, from the top down.
    std::vector<QQuickItem*> noteRows() const
    {
        std::vector<QQuickItem*> rows = items("noteRow");
        // A removed note's delegate may linger a moment before it goes; only current notes count.
        const auto current = [&](QQuickItem* row) {
            const std::string id = row->property("noteId").toString().toStdString();
            return std::ranges::any_of(model->notes.get(), [&](const NoteItem& note) { return note.id.text() == id; });
        };
        std::erase_if(rows, [&](QQuickItem* row) {
            return !row->isVisible() || !item("notesList")->isVisible() || !current(row);
        });
        std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return rows;
    }
    QQuickItem* editorField(const char* name) const
    {
        QQuickItem* editor = inside(panel.scene().rootObject(), "noteEditor");
        return editor ? inside(editor, name) : nullptr;
    }
    bool hasActiveFocus(const char* field) const
    {
        QQuickItem* found = editorField(field);
        return found && found->hasActiveFocus();
    }
    bool panelTakesKeyboard() const { return !panel.scene().window().flags().testFlag(Qt::WindowDoesNotAcceptFocus); }
    const NoteItem& onlyNote() const
    {
        EXPECT_EQ(model->notes.get().size(), 1u);
        return model->notes.get().front();
    }

    void openClipboardTab()
    {
        model->setMode(IslandMode::clipboard);
        settle([&] { return islandHasSize(model->islandSize()) && item("tabCount"); });
    }

    // What a file manager's drag does when it is dropped on the open island.
    void dropOnIsland(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPointF at(panel.scene().window().width() / 2.0, 60);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel.scene().window(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel.scene().window(), &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel.scene().window(), &drop);
        scheduler.runReady();
    }

    void openShelfTab()
    {
        model->setMode(IslandMode::shelf);
        settle([&] { return islandHasSize(model->islandSize()) && item("shelfGrid"); });
    }

    // The shelf's tiles shown, row by row from the top left.
    std::vector<QQuickItem*> shelfTiles() const
    {
        std::vector<QQuickItem*> tiles = items("shelfTile");
        std::erase_if(tiles, [](QQuickItem* tile) { return !tile->isVisible(); });
        std::sort(tiles.begin(), tiles.end(),
                  [](QQuickItem* a, QQuickItem* b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
        return tiles;
    }

    std::vector<std::string> tileNames() const
    {
        std::vector<std::string> names;
        for (QQuickItem* tile : shelfTiles())
            names.push_back(textOf(inside(tile, "shelfTileName")).toStdString());
        return names;
    }

    QQuickItem* tileNamed(const std::string& name) const
    {
        for (QQuickItem* tile : shelfTiles())
            if (textOf(inside(tile, "shelfTileName")).toStdString() == name) return tile;
        return nullptr;
    }

    static QUrl fileUrl(const std::filesystem::path& path)
    {
        return QUrl::fromEncoded(QByteArray::fromStdString(Url::fromFilePath(path.string()).text));
    }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, at, panel.scene().window().mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel.scene().window(), &event);
    }
};

TEST_F(IslandViews, TheIslandTakesTheViewModelsSizeClosedWithATrackAndOpen)
{
    play(playing("Morning Tide", "The Harbour Lights"));
    ASSERT_TRUE(model->shouldShowCompactPlayer());
    settle([&] { return islandHasSize(model->islandSize()); });

    model->setMode(IslandMode::media);
    const Size open = model->islandSize();
    EXPECT_GT(open.height, 100);
    settle([&] { return islandHasSize(open); });
}

// Opening and closing, frame by frame on the test's clock: the island's frame and its outline's
// radii follow the spring from the closed island's to the open one's and back, and nothing of the
// tabs shows outside the outline meanwhile.
TEST_F(IslandViews, TheOutlineMorphsWithTheSpringAndTheTabsStayInsideIt)
{
    play(playing("Morning Tide", "The Harbour Lights"));
    settle([&] { return islandHasSize(model->islandSize()); });
    const Size closed = model->islandSize();
    SteppedAnimationClock clock;
    QQuickItem* frame = item("island");
    QQuickItem* outline = item("islandOutline");
    ASSERT_NE(outline, nullptr);

    const AnimationPreset spring = preset(IslandAnimation::islandResize);
    const int duration = static_cast<int>(std::ceil(spring.settlingTime() * 1000));
    const auto between = [](double from, double to, double progress) { return from + (to - from) * progress; };

    // Pixels beyond the outline's straight sides (below its shoulders) or below its bottom edge,
    // with two pixels' room for the antialiased rim, that show anything but the shadow's black.
    const auto brightPixelsOutside = [&] {
        const QImage shot = panel.scene().window().grabWindow();
        const qreal ratio = panel.scene().window().devicePixelRatio();
        const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        const double shoulder = NotchShape{outline->property("topCornerRadius").toDouble(), 0}.effectiveTopRadius(
            {box.width(), box.height()});
        const QRectF body = box.adjusted(shoulder - 2, 0, 2 - shoulder, 2);
        const QRectF shoulders = box.adjusted(-2, 0, 2, shoulder + 2 - box.height());
        int bright = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QPointF at((x + 0.5) / ratio, (y + 0.5) / ratio);
                if (body.contains(at) || shoulders.contains(at)) continue;
                const QColor colour = shot.pixelColor(x, y);
                if (std::max({colour.red(), colour.green(), colour.blue()}) > 24) ++bright;
            }
        }
        return bright;
    };

    struct Ends {
        Size size;
        NotchShape shape;
    };
    // The change reaches the views in a few turns of the event loop, in which no animation time
    // passes; then the clock moves on from there.
    const auto watch = [&](const std::function<void()>& change, const Ends& from, const Ends& to) {
        change();
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        qint64 now = 0;
        for (const double fraction : {0.0, 0.04, 0.1, 0.25, 0.5, 0.75, 1.0}) {
            SCOPED_TRACE(fraction);
            const qint64 at = std::lround(fraction * duration);
            clock.stepBy(at - std::exchange(now, at));
            QCoreApplication::processEvents();
            const double progress = at >= duration ? 1 : spring.progress(double(at) / duration * spring.settlingTime());
            EXPECT_NEAR(frame->width(), between(from.size.width, to.size.width, progress), 1);
            EXPECT_NEAR(frame->height(), between(from.size.height, to.size.height, progress), 1);
            EXPECT_NEAR(outline->property("topCornerRadius").toDouble(),
                        between(from.shape.topCornerRadius, to.shape.topCornerRadius, progress), 0.1);
            EXPECT_NEAR(outline->property("bottomCornerRadius").toDouble(),
                        between(from.shape.bottomCornerRadius, to.shape.bottomCornerRadius, progress), 0.1);
            EXPECT_EQ(brightPixelsOutside(), 0);
        }
    };

    settle([&] { return clock.isRunning(); });
    const Size open = IslandViewModel::expandedSize(IslandMode::media);
    watch([&] { model->setMode(IslandMode::media); }, {closed, collapsedNotchShape}, {open, expandedNotchShape});
    ASSERT_TRUE(islandHasSize(model->islandSize()));
    watch([&] { model->toggleExpanded(); }, {open, expandedNotchShape}, {closed, collapsedNotchShape});
}

// The pointer leaving while the island opens: it turns round from where it is, at the speed it
// has, rather than stopping and starting again, and settles closed.
TEST_F(IslandViews, AnIslandClosedWhileItOpensTurnsRoundFromWhereItIsAtItsSpeed)
{
    settle([&] { return islandHasSize(model->islandSize()); });
    const Size closed = model->islandSize();
    SteppedAnimationClock clock;
    settle([&] { return clock.isRunning(); });
    QQuickItem* frame = item("island");
    const auto turnsOfTheEventLoop = [] {
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
    };

    model->setMode(IslandMode::media);
    turnsOfTheEventLoop();
    const Size open = IslandViewModel::expandedSize(IslandMode::media);
    const SpringMotion opening{preset(IslandAnimation::islandResize), closed.height, open.height};
    clock.stepBy(100);
    QCoreApplication::processEvents();
    ASSERT_NEAR(frame->height(), opening.valueAt(0.1), 1);

    model->toggleExpanded();
    turnsOfTheEventLoop();
    const SpringMotion closing = opening.redirected(0.1, closed.height);
    ASSERT_GT(closing.initialVelocity, 0) << "still growing as it turns";
    const double atTheTurn = frame->height();
    qint64 since = 0;
    for (const qint64 at : {16, 50, 150, 400}) {
        SCOPED_TRACE(at);
        clock.stepBy(at - std::exchange(since, at));
        QCoreApplication::processEvents();
        EXPECT_NEAR(frame->height(), closing.valueAt(at / 1000.0), 1);
        if (at == 16) {
            EXPECT_GT(frame->height(), atTheTurn) << "it went on growing a moment, as a spring does";
        }
    }
    clock.stepBy(static_cast<qint64>(std::ceil(closing.settlingTime() * 1000)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(islandHasSize(closed));
}

// A pop-up says why the island opened to a screen reader, once as it shows (a screen reader hears
// of an alert as it appears, and of any change of its name), however the volume goes on changing
// while it is up; the next pop-up says it again.
TEST_F(IslandViews, AVolumePopUpIsAnnouncedOnceAsItShows)
{
    const auto report = [&](std::int64_t volume) {
        services.audioMonitor->snapshot.set({"Speakers", volume, false, "speakers"});
        scheduler.runReady();
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
    };
    QQuickItem* alert = item("popUpAlert");
    ASSERT_NE(alert, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(alert);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::AlertMessage);
    // What a screen reader would hear: the alert's name each time it shows, and again whenever
    // its name changed while it showed.
    std::vector<QString> heard;
    QObject::connect(alert, &QQuickItem::visibleChanged, alert, [&] {
        if (alert->isVisible()) heard.push_back(accessible->text(QAccessible::Name));
    });
    QObject::connect(&panel.scene().island(), &QtIslandViewModel::stateChanged, alert, [&] {
        const QString name = accessible->text(QAccessible::Name);
        if (alert->isVisible() && !heard.empty() && heard.back() != name) heard.push_back(name);
    });

    report(40);
    report(50);
    settle([&] { return alert->isVisible(); });
    report(55);
    report(60);
    EXPECT_THAT(heard, ::testing::ElementsAre("Volume 50%, Speakers"));

    scheduler.advanceBySeconds(settings.hudDuration.get() + 0.1);
    settle([&] { return !alert->isVisible(); });
    report(30);
    settle([&] { return alert->isVisible(); });
    EXPECT_THAT(heard, ::testing::ElementsAre("Volume 50%, Speakers", "Volume 30%, Speakers"));
}

// A change of tab cross-fades on the content's spring: the tab before fades out as the new one
// fades in, takes no input meanwhile, and is let go of once it has gone.
TEST_F(IslandViews, ATabChangeCrossFadesAndTheTabBeforeGoesOnceFaded)
{
    model->setMode(IslandMode::media);
    settle([&] { return islandHasSize(model->islandSize()); });
    SteppedAnimationClock clock;
    settle([&] { return clock.isRunning(); });
    const auto page = [&](const char* mode) -> QQuickItem* {
        for (QQuickItem* found : items("tabPage"))
            if (found->property("mode").toString() == QLatin1String(mode)) return found;
        return nullptr;
    };
    const auto viewsLoaded = [&] {
        const auto pages = items("tabPage");
        return std::count_if(pages.begin(), pages.end(),
                             [](QQuickItem* found) { return found->property("item").value<QObject*>() != nullptr; });
    };
    QQuickItem* media = page("media");
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(viewsLoaded(), 1) << "a tab at rest has one view";

    model->selectTab(IslandMode::calendar);
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    QQuickItem* calendar = page("calendar");
    ASSERT_NE(calendar, nullptr);
    EXPECT_FALSE(media->isEnabled()) << "the tab being left takes input";
    EXPECT_TRUE(calendar->isEnabled());

    const AnimationPreset fade = preset(IslandAnimation::islandContent);
    const int duration = static_cast<int>(std::ceil(fade.settlingTime() * 1000));
    clock.stepBy(duration / 4);
    QCoreApplication::processEvents();
    const double progress = fade.progress(double(duration / 4) / duration * fade.settlingTime());
    EXPECT_NEAR(calendar->opacity(), progress, 0.01);
    EXPECT_NEAR(media->opacity(), 1 - progress, 0.01);
    EXPECT_TRUE(media->isVisible() && calendar->isVisible()) << "both show while they cross";

    clock.stepBy(duration);
    QCoreApplication::processEvents();
    EXPECT_EQ(calendar->opacity(), 1);
    EXPECT_EQ(media->property("item").value<QObject*>(), nullptr) << "the faded tab's view is still there";
    EXPECT_EQ(viewsLoaded(), 1);
}

// After the hot key the island holds the keyboard: Tab walks the bar's selected tab and the shown
// tab's controls, each drawn with its ring while it has the focus, Left and Right move along the
// bar, Return and Space press, and Escape closes and gives the keyboard back. The pointer's island
// leaves the keyboard alone.
TEST_F(IslandViews, TheKeyboardWalksTheIslandTheHotKeyOpenedAndPressesWhatItReaches)
{
    play(playing("Song", "Band"));
    QQuickWindow& window = panel.scene().window();
    const auto focusedName = [&]() -> QString {
        QQuickItem* focused = window.activeFocusItem();
        QAccessibleInterface* accessible = focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    // The rings drawn now, and whether each is around the focused control.
    const auto ringsShown = [&] {
        std::vector<QQuickItem*> rings = items("focusRing");
        std::erase_if(rings, [](QQuickItem* ring) { return !ring->isVisible(); });
        return rings;
    };
    const auto ringIsAroundTheFocus = [&] {
        const auto rings = ringsShown();
        return rings.size() == 1 && window.activeFocusItem() && window.activeFocusItem()->isAncestorOf(rings[0]);
    };

    model->hover(true);
    settle([&] { return islandHasSize(model->islandSize()) && model->isExpanded.get(); });
    EXPECT_FALSE(panelTakesKeyboard()) << "the pointer's island takes no keys";
    model->hover(false);
    settle([&] { return !model->isExpanded.get() && item("island")->height() == model->islandSize().height; });

    model->toggleExpanded();
    settle([&] { return islandHasSize(model->islandSize()) && panelTakesKeyboard() && window.isActive(); });
    EXPECT_TRUE(ringsShown().empty()) << "no ring before the keyboard moves";

    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "Media") << "the bar is reached at its selected tab";
    EXPECT_TRUE(ringIsAroundTheFocus());
    press(Qt::Key_Right);
    EXPECT_EQ(model->mode.get(), IslandMode::calendar);
    // The views learn of the change on the next turn of the main queue.
    settle([&] { return focusedName() == "Calendar"; });
    EXPECT_TRUE(ringIsAroundTheFocus()) << "the focus follows the selection along the bar";
    press(Qt::Key_Left);
    EXPECT_EQ(model->mode.get(), IslandMode::media);
    settle([&] { return focusedName() == "Media" && item("tabPage") && item("mediaTitle"); });

    // On through the media tab's controls to play/pause, which Space presses; the scrubber takes
    // Left and Right for itself and seeks with them.
    QStringList walked;
    for (int step = 0; step < 6 && focusedName() != "Pause"; ++step) {
        press(Qt::Key_Tab);
        walked << focusedName();
        EXPECT_TRUE(ringIsAroundTheFocus()) << walked.join(", ").toStdString();
    }
    EXPECT_EQ(walked, QStringList({"Playback position", "Previous track", "Pause"}));
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_EQ(focusedName(), "Next track");
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), "Pause");
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), "Playback position");
    press(Qt::Key_Right);
    EXPECT_EQ(model->mode.get(), IslandMode::media);
    scheduler.runReady(); // the media queue
    EXPECT_THAT(services.players->received,
                ::testing::ElementsAre("playPause", "next", ::testing::StartsWith("seek 5.")));

    press(Qt::Key_Escape);
    EXPECT_FALSE(model->isExpanded.get());
    settle([&] { return !panelTakesKeyboard() && !window.isActive() && ringsShown().empty(); });
}

// The level bars step, and so ask for frames, only while a track plays in the strip as shown, with
// the bars switched on; their steps come once a refresh of the screen, never more often.
TEST_F(IslandViews, TheBarsStepOnlyWhilePlayingInTheShownStripWithTheBarsOn)
{
    const auto clock = [&] { return panel.scene().rootObject()->findChild<QObject*>(QStringLiteral("barsClock")); };
    const auto stepping = [&] { return clock() && clock()->property("running").toBool(); };
    play(playing("Morning Tide", "The Harbour Lights"));
    settle([&] { return islandHasSize(model->islandSize()) && stepping(); });
    // Each bar stands as high as its own level at the bars' time, once the start's ease is over.
    const auto barsAtTheirLevels = [&] {
        const double time = clock()->parent()->property("time").toDouble();
        const auto shown = items("audioBar");
        return shown.size() == AudioBars::barCount && std::ranges::all_of(shown, [&](const QQuickItem* bar) {
                   return bar->height() == AudioBars::barHeight(bar->property("index").toInt(), time, true);
               });
    };
    settle(barsAtTheirLevels);
    const QScreen* screen = panel.scene().window().screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(clock()->property("interval").toInt(), static_cast<int>(std::ceil(1000 / screen->refreshRate())));
    panel.scene().island().setScreenRefreshRate(144); // as on a faster screen
    EXPECT_EQ(clock()->property("interval").toInt(), 7);
    panel.scene().island().setScreenRefreshRate(0); // a screen that does not say keeps the last rate
    EXPECT_EQ(clock()->property("interval").toInt(), 7);

    settings.showEqualizer.set(false);
    settle([&] { return !stepping(); });
    settings.showEqualizer.set(true);
    settle(stepping);

    model->setMode(IslandMode::media);
    settle([&] { return islandHasSize(model->islandSize()) && !stepping(); });
    model->toggleExpanded();
    settle(stepping);

    MediaTrack paused = playing("Morning Tide", "The Harbour Lights");
    paused.isPlaying = false;
    play(paused);
    settle([&] { return !stepping(); });
}

// The time labels give each digit a cell as wide as the font's widest digit, so that a counting
// time moves none of its characters, whatever digits the desktop's font draws.
TEST_F(IslandViews, TheTimeLabelsGiveEveryDigitTheWidthOfTheWidest)
{
    MediaTrack track = playing("Song", "Band");
    track.isPlaying = false;
    track.playbackPosition = 71;
    track.duration = 3725;
    play(track);
    model->toggleExpanded();
    settle([&] { return item("scrubberElapsed") && item("scrubberElapsed")->property("text") == "1:11"; });
    for (const char* name : {"scrubberElapsed", "scrubberDuration"}) {
        QQuickItem* label = item(name);
        const QFontMetricsF metrics(label->property("font").value<QFont>());
        qreal widest = 0;
        for (const QChar digit : QStringLiteral("0123456789"))
            widest = std::max(widest, metrics.horizontalAdvance(digit));
        QString shown;
        for (QQuickItem* cell : label->childItems()) {
            const QString character = cell->property("character").toString();
            shown += character;
            if (character.size() == 1 && character[0].isDigit()) {
                EXPECT_NEAR(cell->width(), widest, 0.01) << name;
            }
        }
        EXPECT_EQ(shown, label->property("text").toString()) << name;
    }
    EXPECT_EQ(item("scrubberDuration")->property("text"), "62:05");
}

TEST_F(IslandViews, MediaTextsStayOnOneElidedLineWhateverThePlayerSends)
{
    const std::string longTitle(2000, 'W');
    struct Case {
        std::string title;
        std::string artist;
    };
    for (const Case& c : {Case{longTitle, "Line one\nLine two\r\nLine three"},
                          Case{"שלום עולם 🎵 مرحبا", "😀😀😀 " + std::string(500, 'x')}}) {
        SCOPED_TRACE(c.title.substr(0, 20));
        play(playing(c.title, c.artist));
        model->setMode(IslandMode::media);
        settle([&] {
            return item("mediaTitle") && item("mediaTitle")->property("text").toString().toStdString() == c.title;
        });
        for (const char* name : {"mediaTitle", "mediaArtist"}) {
            QQuickItem* text = item(name);
            ASSERT_NE(text, nullptr) << name;
            EXPECT_EQ(text->property("lineCount").toInt(), 1) << name;
            EXPECT_LE(text->property("contentWidth").toReal(), text->width() + 1) << name;
        }
        EXPECT_TRUE(item("mediaTitle")->property("truncated").toBool() || c.title.size() < 100);
        EXPECT_THAT(item("mediaArtist")->property("text").toString().toStdString(),
                    ::testing::Not(::testing::HasSubstr("\n")));
    }
}

TEST_F(IslandViews, DroppingThreeFilesOnTheOpenIslandAddsThreeShelfTiles)
{
    TempDir dir;
    QList<QUrl> urls;
    // The last name is not UTF-8, as a file made on an older system can be.
    for (const char* name : {"b b.pdf", "c%20d.png", "caf\xE9.txt"}) {
        std::ofstream(dir.path() / name) << "x";
        urls << fileUrl(dir.path() / name);
    }
    model->setMode(IslandMode::media);
    settle([&] { return islandHasSize(model->islandSize()); });

    dropOnIsland(urls);

    std::vector<std::string> names;
    for (const ShelfItem& tile : model->shelfItems.get()) {
        names.push_back(tile.url.lastPathComponent());
        const auto path = tile.url.filePath();
        ASSERT_TRUE(path);
        EXPECT_TRUE(std::filesystem::exists(*path)) << *path << " is not the file that was dropped";
    }
    // The shelf lists the newest first.
    EXPECT_THAT(names, ::testing::ElementsAre("caf\xE9.txt", "c%20d.png", "b b.pdf"));
    EXPECT_EQ(model->mode.get(), IslandMode::shelf);

    // Three tiles in the first row, one column each, of one size, under the count.
    settle([&] { return shelfTiles().size() == 3 && islandHasSize(model->islandSize()); });
    EXPECT_THAT(tileNames(), ::testing::ElementsAre("caf\uFFFD.txt", "c%20d.png", "b b.pdf"));
    EXPECT_EQ(textOf(item("tabCount")), "3");
    EXPECT_EQ(textOf(item("tabTitle")), "Temporary Shelf");
    EXPECT_EQ(item("shelfGrid")->parentItem()->width(), 402);
    // The grid places its tiles when it is next polished, after the island's last size.
    const double column = (402 - 16) / 3.0;
    settle([&] { return std::abs(shelfTiles()[2]->x() - 2 * (column + 8)) < 0.01; });
    const auto tiles = shelfTiles();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->y(), 0);
        EXPECT_NEAR(tiles[i]->x(), i * (column + 8), 0.01);
        EXPECT_NEAR(tiles[i]->width(), column, 0.01);
        EXPECT_EQ(tiles[i]->height(), tiles[0]->height());
    }
    EXPECT_FALSE(inside(panel.scene().rootObject(), "emptyStateTitle")->isVisible());
}

TEST_F(IslandViews, ALongNameStaysOnOneLineWithTheXAtTheTilesRightEdge)
{
    TempDir dir;
    const std::string longName = "A quarterly report with a very long name that no tile can hold.pdf";
    std::ofstream(dir.path() / longName) << "x";
    model->addShelfItems({Url::fromFilePath((dir.path() / longName).string())});
    openShelfTab();
    settle([&] { return shelfTiles().size() == 1; });

    QQuickItem* tile = shelfTiles().front();
    QQuickItem* name = inside(tile, "shelfTileName");
    QQuickItem* remove = inside(tile, "shelfTileRemove");
    ASSERT_TRUE(name && remove);
    EXPECT_EQ(name->property("lineCount").toInt(), 1);
    EXPECT_TRUE(name->property("truncated").toBool());
    EXPECT_LE(name->x() + name->width(), remove->x());
    EXPECT_NEAR(remove->x() + remove->width(), tile->width() - 8, 0.01);
    EXPECT_GT(remove->width(), 10);
    EXPECT_EQ(textOf(item("tabCount")), "1");
}

TEST_F(IslandViews, TheXTakesItsTileOffAndTheLastOneBringsBackTheEmptyState)
{
    TempDir dir;
    for (const char* name : {"one.txt", "two.txt"}) {
        std::ofstream(dir.path() / name) << "x";
        model->addShelfItems({Url::fromFilePath((dir.path() / name).string())});
    }
    openShelfTab();
    settle([&] { return shelfTiles().size() == 2; });

    click(inside(tileNamed("one.txt"), "shelfTileRemove"));
    ASSERT_EQ(model->shelfItems.get().size(), 1u);
    EXPECT_EQ(model->shelfItems.get().front().displayName(), "two.txt");
    settle([&] { return tileNames() == std::vector<std::string>{"two.txt"} && textOf(item("tabCount")) == "1"; });
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "one.txt")) << "the file itself is left alone";

    click(inside(tileNamed("two.txt"), "shelfTileRemove"));
    EXPECT_TRUE(model->shelfItems.get().empty());
    QQuickItem* placeholder = inside(panel.scene().rootObject(), "emptyStateTitle");
    settle([&] { return shelfTiles().empty() && textOf(item("tabCount")) == "0" && placeholder->isVisible(); });
    EXPECT_EQ(textOf(placeholder), "Drop files on the island");
}

TEST_F(IslandViews, ATileWhoseFileWasDeletedStillShowsWithItsIconAndCanBeRemoved)
{
    TempDir dir;
    std::ofstream(dir.path() / "gone.pdf") << "x";
    model->addShelfItems({Url::fromFilePath((dir.path() / "gone.pdf").string())});
    std::filesystem::remove(dir.path() / "gone.pdf");
    openShelfTab();

    settle([&] { return tileNames() == std::vector<std::string>{"gone.pdf"}; });
    QQuickItem* icon = inside(shelfTiles().front(), "shelfTileIcon");
    ASSERT_NE(icon, nullptr);
    settle([&] { return icon->property("status").toInt() == 1; }); // Image.Ready
    EXPECT_GT(icon->width(), 10);

    click(inside(shelfTiles().front(), "shelfTileRemove"));
    EXPECT_TRUE(model->shelfItems.get().empty());
}

// The drag is real: the tile's drag handler asks the view model, which runs a QDrag; it is looked
// at while it runs and then abandoned, as a user would with Escape.
TEST_F(IslandViews, DraggingATileOutCarriesItsFileAndLeavesTheTile)
{
    TempDir dir;
    std::ofstream(dir.path() / "Report.pdf") << "x";
    model->addShelfItems({Url::fromFilePath((dir.path() / "Report.pdf").string())});
    openShelfTab();
    settle([&] { return shelfTiles().size() == 1; });
    QQuickItem* tile = shelfTiles().front();

    QObject* island = &panel.scene().island();
    std::optional<QList<QUrl>> carried;
    QByteArray suggested;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* drag = island->findChild<QDrag*>();
        if (!drag || !drag->mimeData()) return;
        carried = drag->mimeData()->urls();
        suggested = drag->mimeData()->data(QString::fromLatin1(QtShelfDrag::suggestedNameFormat));
        look.stop();
        QDrag::cancel();
    });
    look.start(10);

    const QPointF start = tile->mapToScene(QPointF(20, tile->height() / 2));
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 6; ++step)
        mouse(QEvent::MouseMove, start + QPointF(0, 8 * step), Qt::NoButton, Qt::LeftButton);
    settle([&] { return carried.has_value(); });
    mouse(QEvent::MouseButtonRelease, start + QPointF(0, 48), Qt::LeftButton, Qt::NoButton);

    ASSERT_EQ(carried->size(), 1);
    EXPECT_EQ(carried->front().toLocalFile().toStdString(), (dir.path() / "Report.pdf").string());
    EXPECT_EQ(suggested, "Report");
    QCoreApplication::processEvents();
    EXPECT_EQ(model->shelfItems.get().size(), 1u);
    EXPECT_EQ(shelfTiles().size(), 1u);
}

// The shelf keeps the newest twelve of any drop, and the grid makes a tile for each of those only.
TEST_F(IslandViews, ADropOfFiveThousandFilesShowsTheLastTwelveDroppedNewestFirst)
{
    TempDir dir;
    QList<QUrl> urls;
    for (int i = 0; i < 5000; ++i)
        urls << fileUrl(dir.path() / ("file " + std::to_string(i) + ".txt"));
    model->setMode(IslandMode::shelf);
    settle([&] { return islandHasSize(model->islandSize()) && item("shelfGrid"); });

    dropOnIsland(urls);
    ASSERT_EQ(model->shelfItems.get().size(), 12u);
    EXPECT_EQ(model->shelfItems.get().front().displayName(), "file 4999.txt");
    EXPECT_EQ(model->shelfItems.get().back().displayName(), "file 4988.txt");

    settle([&] { return textOf(item("tabCount")) == "12" && !shelfTiles().empty(); });
    EXPECT_LE(items("shelfTile").size(), 12u);
    // Three columns: the first row holds the three newest.
    const auto names = tileNames();
    ASSERT_GE(names.size(), 3u);
    EXPECT_THAT(std::vector(names.begin(), names.begin() + 3),
                ::testing::ElementsAre("file 4999.txt", "file 4998.txt", "file 4997.txt"));
}

TEST_F(IslandViews, ClipboardRowsShowEachEntryOnOneLineOfOneHeightUnderTheirCount)
{
    services.clipboardService->start();
    // Two megabytes over thousands of lines, right-to-left, emoji and control characters, then two
    // short texts.
    std::string huge = "Line one of a long paste " + std::string(300, 'w');
    while (huge.size() < 2'000'000)
        huge += "\nanother line of the long paste";
    for (const char* text : {"שלום עולם\nمرحبا بالعالم", "😀🎵👍🏽 emoji\n🇩🇪 flags",
                             "bell\a tab\t\x1b[31m escape\x0c form feed\r\nsecond line"})
        copyElsewhere(text);
    copyElsewhere(huge);
    copyElsewhere("second");
    copyElsewhere("third");
    openClipboardTab();

    settle([&] { return clipboardRows().size() == 6; });
    EXPECT_EQ(textOf(item("tabCount")), "6");
    const auto rows = clipboardRows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rowText(rows[0]), "third");
    EXPECT_EQ(rowText(rows[1]), "second");
    EXPECT_TRUE(rowText(rows[2]).startsWith("Line one of a long paste www"));
    EXPECT_LT(rowText(rows[2]).size(), 300) << "the row was handed more than it can show";
    EXPECT_TRUE(rowText(rows[5]).startsWith(QString::fromUtf8("שלום עולם")));
    for (QQuickItem* row : rows) {
        SCOPED_TRACE(rowText(row).left(20).toStdString());
        QQuickItem* text = inside(row, "clipboardRowText");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->property("lineCount").toInt(), 1);
        EXPECT_EQ(row->height(), rows[0]->height()) << "an entry grew its row";
        EXPECT_LE(text->x() + text->width(), copyButton(row)->x());
    }
    EXPECT_TRUE(inside(rows[2], "clipboardRowText")->property("truncated").toBool());
    EXPECT_TRUE(item("clipboardClearButton")->isVisible());
}

TEST_F(IslandViews, CopyPutsTheEntryBackAndItsRowShowsCopiedUntilOnePointTwoSecondsAfterThePress)
{
    services.clipboardService->start();
    copyElsewhere("older");
    copyElsewhere("newer");
    openClipboardTab();
    settle([&] { return clipboardRows().size() == 2; });

    click(copyButton(rowShowing("older")));
    EXPECT_EQ(services.pasteboard->plainText(), "older");
    // The entry goes to the top, and its row with it, still showing the feedback.
    settle([&] {
        const auto rows = clipboardRows();
        return rows.size() == 2 && rowText(rows[0]) == "older" && copyLabel(rows[0]) == "Copied";
    });
    EXPECT_EQ(copyLabel(rowShowing("newer")), "Copy");

    // A second press half a second later does not keep it longer.
    scheduler.advanceBySeconds(0.5);
    click(copyButton(rowShowing("older")));
    scheduler.advanceBySeconds(0.69);
    QCoreApplication::processEvents();
    EXPECT_EQ(copyLabel(rowShowing("older")), "Copied");
    scheduler.advanceBySeconds(0.01);
    settle([&] { return copyLabel(rowShowing("older")) == "Copy"; });
    EXPECT_EQ(model->clipboardEntries.get().size(), 2u);
}

TEST_F(IslandViews, ClearEmptiesTheListIntoTheEmptyState)
{
    services.clipboardService->start();
    copyElsewhere("one");
    copyElsewhere("two");
    openClipboardTab();
    settle([&] { return clipboardRows().size() == 2; });
    ASSERT_NE(inside(panel.scene().rootObject(), "emptyStateTitle"), nullptr);
    ASSERT_FALSE(inside(panel.scene().rootObject(), "emptyStateTitle")->isVisible());

    click(item("clipboardClearButton"));
    EXPECT_TRUE(model->clipboardEntries.get().empty());
    settle([&] {
        return clipboardRows().empty() && textOf(item("tabCount")) == "0" &&
               !item("clipboardClearButton")->isVisible() &&
               inside(panel.scene().rootObject(), "emptyStateTitle")->isVisible();
    });
    EXPECT_EQ(textOf(inside(panel.scene().rootObject(), "emptyStateTitle")), "Copy text to build history");
    // What was on the clipboard when it was cleared is not history again.
    scheduler.advanceBySeconds(1);
    EXPECT_TRUE(model->clipboardEntries.get().empty());
}

TEST_F(IslandViews, TheCalendarTabShowsThisMonthAndMovesTodaysPillAtMidnight)
{
    // The scheduler's clock reads Saturday 9 May 2026, 06:13:20 UTC; May 2026 begins on a Friday,
    // so an American week needs six rows.
    ScopedEnvironment environment{{"TZ", "UTC"}, {"LC_ALL", "en_US.UTF-8"}};
    model->setMode(IslandMode::calendar);
    const auto named = [&](const char* name) { return visualItems(QString::fromLatin1(name)); };
    const auto todayText = [&] {
        const auto today = named("calendarToday");
        if (today.size() != 1 || today.front()->childItems().isEmpty()) return QString();
        return today.front()->childItems().front()->property("text").toString();
    };
    settle([&] { return islandHasSize(model->islandSize()) && todayText() == "9"; });

    ASSERT_EQ(named("calendarToday").size(), 1);
    EXPECT_EQ(named("calendarDay").size(), 30);
    EXPECT_EQ(named("calendarFiller").size(), 11);
    QQuickItem* today = named("calendarToday").front();
    EXPECT_EQ(today->height(), 22);
    EXPECT_EQ(today->property("color").value<QColor>(), toQColor(settings.accentColor()));
    EXPECT_EQ(item("calendarMonthYear")->property("text").toString(), "May 2026");
    EXPECT_EQ(item("calendarWeekdayDay")->property("text").toString(), "Sat 9");

    // Six rows of 22 points fit in the open island above its bottom inset.
    QQuickItem* grid = item("calendarGrid");
    QQuickItem* island = item("island");
    const double gridBottom = grid->mapToItem(island, QPointF(0, grid->height())).y();
    EXPECT_LE(gridBottom, island->height() - expandedContentInsets(IslandMode::calendar).bottom);

    // At midnight the pill moves on while the tab stays open.
    scheduler.advanceBySeconds(17 * 3600 + 46 * 60 + 40 + 0.01);
    settle([&] { return todayText() == "10"; });
    EXPECT_EQ(item("calendarWeekdayDay")->property("text").toString(), "Sun 10");
}

// A word typed past the length that word wrapping can lay out breaks the body anywhere, from the
// keystroke that makes it too long; once it is gone the body wraps at words again.
TEST_F(IslandViews, AWordTypedTooLongBreaksTheBodyAnywhereUntilItIsGone)
{
    openNotesTab();
    click(item("newNoteButton"));
    settle([&] { return hasActiveFocus("noteTitleField"); });
    press(Qt::Key_Return);
    ASSERT_TRUE(hasActiveFocus("noteBodyField"));
    const auto wrapMode = [&] { return editorField("noteBodyField")->property("wrapMode").toInt(); };
    const int longest = static_cast<int>(NoteEditorStyle::longestWordWrappedAtBoundaries);

    type("some words, then ");
    type(QString(longest, u'a'));
    EXPECT_EQ(wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere)
        << "a word as long as the limit still wraps at words";
    type("a");
    EXPECT_EQ(wrapMode(), QTextOption::WrapAnywhere);
    press(Qt::Key_Backspace);
    EXPECT_EQ(wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere) << "the word is short enough again";
    EXPECT_EQ(onlyNote().text, "some words, then " + std::string(static_cast<std::size_t>(longest), 'a'));
}

TEST_F(IslandViews, PlusOpensAFreshNoteTitleFirstAndEveryKeystrokeReachesTheNote)
{
    openNotesTab();
    EXPECT_EQ(textOf(item("tabCount")), "0");
    settle([&] { return item("emptyStateTitle") && item("emptyStateTitle")->isVisible(); });
    EXPECT_EQ(textOf(item("emptyStateTitle")), "Tap + to jot a quick note");
    EXPECT_FALSE(panelTakesKeyboard());

    click(item("newNoteButton"));
    ASSERT_EQ(model->notes.get().size(), 1u);
    settle([&] { return hasActiveFocus("noteTitleField"); });
    EXPECT_FALSE(item("tabCount")->isVisible()) << "the editor's header has no count";
    // The panel takes the keyboard while a field is edited.
    settle([&] { return panelTakesKeyboard(); });

    type("Hi");
    EXPECT_EQ(onlyNote().title, "Hi") << "each keystroke is handed on as it is typed";
    const Timestamp titled = onlyNote().updatedAt;
    press(Qt::Key_Return);
    EXPECT_TRUE(hasActiveFocus("noteBodyField")) << "Return moves on to the body";
    EXPECT_NE(inside(panel.scene().rootObject(), "noteEditor"), nullptr) << "Return does not close the editor";
    type("a");
    EXPECT_EQ(onlyNote().text, "a");
    type("b");
    EXPECT_EQ(onlyNote().text, "ab");
    EXPECT_EQ(onlyNote().title, "Hi");
    EXPECT_GE(onlyNote().updatedAt, titled);

    // "+" again switches to a new, empty note; the first keeps what was typed.
    click(item("newNoteButton"));
    ASSERT_EQ(model->notes.get().size(), 2u);
    settle([&] { return hasActiveFocus("noteTitleField") && textOf(editorField("noteBodyField")).isEmpty(); });
    EXPECT_EQ(model->notes.get()[1].text, "ab");

    // Back returns to the list and gives the keyboard back.
    click(item("noteBackButton"));
    settle([&] { return noteRows().size() == 2 && !panelTakesKeyboard(); });
    EXPECT_EQ(inside(panel.scene().rootObject(), "noteEditor"), nullptr);
    EXPECT_EQ(textOf(item("tabCount")), "2");
}

TEST_F(IslandViews, OpeningANoteFocusesItsBodyAndTheRowsTrashDeletesWithoutOpening)
{
    services.notesService->addNote("first line\nsecond line");
    const Uuid untitled = services.notesService->addNote("body only").id;
    openNotesTab();
    settle([&] { return noteRows().size() == 2; });
    QQuickItem* top = noteRows().front();
    EXPECT_EQ(textOf(inside(top, "noteRowTitle")), "body only");
    EXPECT_FALSE(inside(top, "noteRowPreview")->isVisible()) << "an empty snippet leaves no second line";
    EXPECT_LT(top->height(), noteRows().back()->height());
    EXPECT_EQ(textOf(inside(noteRows().back(), "noteRowPreview")), "second line");

    click(noteRows().back());
    settle([&] { return hasActiveFocus("noteBodyField"); });
    EXPECT_EQ(textOf(editorField("noteBodyField")), "first line\nsecond line");
    EXPECT_EQ(textOf(editorField("noteTitleField")), "");
    EXPECT_EQ(model->notes.get().size(), 2u) << "loading the fields is no edit";
    click(item("noteBackButton"));
    settle([&] { return noteRows().size() == 2; });

    click(inside(noteRows().front(), "noteRowDeleteButton"));
    settle([&] { return noteRows().size() == 1; });
    EXPECT_EQ(inside(panel.scene().rootObject(), "noteEditor"), nullptr) << "deleting does not open the note";
    for (const NoteItem& note : model->notes.get())
        EXPECT_NE(note.id, untitled);

    click(inside(noteRows().front(), "noteRowDeleteButton"));
    settle([&] { return item("emptyStateTitle") && item("emptyStateTitle")->isVisible(); });
    EXPECT_TRUE(model->notes.get().empty());
}

// The key returns before the clipboard's owner answers; the text then replaces the selection of
// the field that asked, and an answer for a note that has been left goes nowhere.
TEST_F(IslandViews, APasteGoesInOnceTheClipboardAnswersInPlaceOfTheSelection)
{
    editOnlyNote("hello world");

    services.pasteboard->setPlainText("there");
    QMetaObject::invokeMethod(editorField("noteBodyField"), "select", Q_ARG(int, 6), Q_ARG(int, 11));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(services.pasteboard->pastesWaiting(), 1u);
    EXPECT_EQ(onlyNote().text, "hello world") << "nothing goes in before the clipboard answers";
    services.pasteboard->answerPastes();
    EXPECT_EQ(onlyNote().text, "hello there");
    EXPECT_EQ(editorField("noteBodyField")->property("cursorPosition").toInt(), 11);

    // Shift+Insert pastes too; into the title, which the note then has.
    click(editorField("noteTitleField"));
    settle([&] { return hasActiveFocus("noteTitleField"); });
    services.pasteboard->setPlainText("Greeting");
    press(Qt::Key_Insert, Qt::ShiftModifier);
    services.pasteboard->answerPastes();
    EXPECT_EQ(onlyNote().title, "Greeting");
    EXPECT_EQ(onlyNote().text, "hello there");

    // A clipboard without text leaves the selection as it was.
    services.pasteboard->setPlainText("");
    QMetaObject::invokeMethod(editorField("noteTitleField"), "selectAll");
    press(Qt::Key_V, Qt::ControlModifier);
    services.pasteboard->answerPastes();
    EXPECT_EQ(onlyNote().title, "Greeting");

    press(Qt::Key_V, Qt::ControlModifier);
    click(item("noteBackButton"));
    settle([&] { return noteRows().size() == 1; });
    services.pasteboard->setPlainText("too late");
    services.pasteboard->answerPastes();
    EXPECT_EQ(onlyNote().title, "Greeting");
    EXPECT_EQ(onlyNote().text, "hello there");
}

// A middle click pastes the primary selection where it clicked, once it answers, and leaves the
// field's own selection be; the clipboard is not asked.
TEST_F(IslandViews, AMiddleClickPastesTheSelectionWhereItClickedOnceItAnswers)
{
    editOnlyNote("hello world");

    services.pasteboard->setPlainText("from the clipboard");
    services.pasteboard->selection = SharedText("big ");
    QQuickItem* body = editorField("noteBodyField");
    QMetaObject::invokeMethod(body, "select", Q_ARG(int, 0), Q_ARG(int, 5));
    QRectF beforeWorld;
    QMetaObject::invokeMethod(body, "positionToRectangle", Q_RETURN_ARG(QRectF, beforeWorld), Q_ARG(int, 6));
    click(body, Qt::MiddleButton, QPointF(beforeWorld.x(), beforeWorld.center().y()));
    EXPECT_EQ(services.pasteboard->pastesWaiting(), 1u);
    EXPECT_EQ(onlyNote().text, "hello world") << "nothing goes in before the selection's owner answers";
    services.pasteboard->answerPastes();
    EXPECT_EQ(onlyNote().text, "hello big world");
    EXPECT_EQ(body->property("cursorPosition").toInt(), 10);
}

TEST_F(IslandViews, TheEditorClosesWhenItsNoteGoesByItsDeleteOrFromElsewhere)
{
    services.notesService->addNote("kept");
    const Uuid doomed = services.notesService->addNote("doomed").id;
    openNotesTab();
    settle([&] { return noteRows().size() == 2; });

    click(noteRows().front());
    settle([&] { return hasActiveFocus("noteBodyField") && panelTakesKeyboard(); });
    services.notesService->remove(doomed);
    settle([&] { return noteRows().size() == 1 && !panelTakesKeyboard(); });
    EXPECT_EQ(inside(panel.scene().rootObject(), "noteEditor"), nullptr);

    click(noteRows().front());
    settle([&] { return hasActiveFocus("noteBodyField"); });
    click(item("noteDeleteButton"));
    EXPECT_TRUE(model->notes.get().empty());
    settle([&] { return item("emptyStateTitle")->isVisible() && !panelTakesKeyboard(); });
    EXPECT_EQ(inside(panel.scene().rootObject(), "noteEditor"), nullptr);
}

TEST_F(IslandViews, NoteRowsStayOneLineHighWhateverTheNoteHoldsAndAMegabyteNoteOpens)
{
    std::string lines;
    while (lines.size() < 2'000'000)
        lines += "a line of a very long note\n";
    // A megabyte of writing: lines of words, as a note grows.
    std::string megabyte;
    while (megabyte.size() < 1'000'000)
        megabyte += "the megabyte note goes on\n";
    for (const std::string& text :
         {lines, std::string(2'000'000, 'w'), std::string("שלום עולם\nمرحبا بالعالم"),
          std::string("😀🎵👍🏽 emoji\n🇩🇪 flags"),
          std::string("bell\a tab\t nul").append(1, '\0').append("\x1b[31m escape\x0c form feed"), megabyte})
        services.notesService->addNote(text);
    openNotesTab();
    settle([&] { return noteRows().size() == 6; });
    const auto rows = noteRows();
    std::set<double> oneLineHeights;
    std::set<double> twoLineHeights;
    for (QQuickItem* row : rows) {
        SCOPED_TRACE(textOf(inside(row, "noteRowTitle")).left(20).toStdString());
        for (const char* name : {"noteRowTitle", "noteRowPreview"}) {
            QQuickItem* text = inside(row, name);
            ASSERT_NE(text, nullptr);
            EXPECT_LE(text->property("lineCount").toInt(), 1) << name;
            EXPECT_LT(textOf(text).size(), 300) << name << ": the row was handed more than it can show";
        }
        (inside(row, "noteRowPreview")->isVisible() ? twoLineHeights : oneLineHeights).insert(row->height());
    }
    // Every row with a preview is as high as every other, and so is every row without one.
    EXPECT_EQ(twoLineHeights.size(), 1u);
    EXPECT_EQ(oneLineHeights.size(), 1u);
    EXPECT_FALSE(textOf(inside(rows.front(), "noteRowDate")).isEmpty());

    click(rows.front());
    settle([&] { return textOf(editorField("noteBodyField")).size() == static_cast<qsizetype>(megabyte.size()); });
    EXPECT_EQ(editorField("noteBodyField")->property("wrapMode").toInt(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    type("!");
    EXPECT_EQ(model->notes.get().front().text.size(), megabyte.size() + 1);
    // A long word pasted in: the wrapping changes before the word goes in, not after its layout.
    services.pasteboard->setPlainText(std::string(300'000, 'p'));
    press(Qt::Key_V, Qt::ControlModifier);
    services.pasteboard->answerPastes();
    EXPECT_EQ(model->notes.get().front().text.size(), megabyte.size() + 1 + 300'000);
    EXPECT_EQ(editorField("noteBodyField")->property("wrapMode").toInt(), QTextOption::WrapAnywhere);

    // Two megabytes that are one word open too: such a body is broken anywhere, which the text
    // layout does in one pass, where looking for word boundaries would take it minutes.
    click(item("noteBackButton"));
    settle([&] { return noteRows().size() == 6; });
    // It is the fifth row, below the fold: scrolled into view first.
    QMetaObject::invokeMethod(item("notesList"), "positionViewAtEnd");
    settle([&] { return item("notesList")->property("atYEnd").toBool(); });
    ASSERT_TRUE(textOf(inside(noteRows()[4], "noteRowTitle")).startsWith("wwww"));
    click(noteRows()[4]);
    settle([&] { return editorField("noteBodyField") && textOf(editorField("noteBodyField")).size() == 2'000'000; });
    ASSERT_NE(editorField("noteBodyField"), nullptr);
    EXPECT_EQ(editorField("noteBodyField")->property("wrapMode").toInt(), QTextOption::WrapAnywhere);
}

} // namespace
} // namespace brimvale

namespace brimvale {
namespace {

class MirrorView : public IslandViews {
protected:
    // Lets the camera's work (queued in virtual time) and the views run until `settled` holds.
    template <class Settled> void settleCamera(Settled settled)
    {
        settle([&] {
            scheduler.runReady();
            return settled();
        });
    }

    void openMirrorTab()
    {
        model->setMode(IslandMode::mirror);
        settleCamera([&] { return islandHasSize(model->islandSize()) && item("mirrorFrame"); });
    }

    QString messageTitle() const { return textOf(item("mirrorMessageTitle")); }

    // The colour the screen shows a quarter of the frame's width in from its left or right edge.
    QColor pictureColour(bool left) const
    {
        QQuickItem* frame = item("mirrorFrame");
        const QPointF at = frame->mapToScene(
            QPointF(left ? frame->width() / 4 : frame->width() * 3 / 4, frame->height() / 2));
        const qreal ratio = panel.scene().window().devicePixelRatio();
        return panel.scene().window().grabWindow().pixelColor((at * ratio).toPoint());
    }
    bool pictureShows(Qt::GlobalColor left, Qt::GlobalColor right) const
    {
        return pictureColour(true) == QColor(left) && pictureColour(false) == QColor(right);
    }
};

TEST_F(MirrorView, AClickStartsTheLivePictureMirroredByTheSettingAndStopEndsIt)
{
    openMirrorTab();
    EXPECT_EQ(messageTitle(), "Tap to enable camera");
    EXPECT_FALSE(item("mirrorMessageSubtitle")->isVisible()) << "access is never asked for on Linux";
    EXPECT_FALSE(item("mirrorStop")->isVisible());

    click(item("mirrorFrame"));
    settleCamera([&] { return item("mirrorStop")->isVisible() && !item("mirrorMessage")->isVisible(); });
    // Mirrored by default: the camera's red left half shows on the right.
    settleCamera([&] { return pictureShows(Qt::blue, Qt::red); });

    settings.mirrorFlip.set(false);
    settleCamera([&] { return pictureShows(Qt::red, Qt::blue); });

    click(item("mirrorStop"));
    settleCamera([&] { return messageTitle() == "Tap to enable camera" && !item("mirrorStop")->isVisible(); });
    EXPECT_FALSE(camera->isRunning());
}

TEST_F(MirrorView, LeavingTheTabOrClosingTheIslandStopsTheCamera)
{
    openMirrorTab();
    click(item("mirrorFrame"));
    settleCamera([&] { return camera->isRunning() && item("mirrorStop") && item("mirrorStop")->isVisible(); });
    model->setMode(IslandMode::calendar);
    settleCamera([&] { return !camera->isRunning() && !item("mirrorFrame"); });

    openMirrorTab();
    EXPECT_EQ(messageTitle(), "Tap to enable camera");
    click(item("mirrorFrame"));
    settleCamera([&] { return camera->isRunning(); });
    model->toggleExpanded(); // the hot key closes it
    settleCamera([&] { return !camera->isRunning(); });
}

TEST_F(MirrorView, ACameraMissingOrFailingShowsNoCameraAndIgnoresClicks)
{
    camera->present = false;
    openMirrorTab();
    click(item("mirrorFrame"));
    settleCamera([&] { return messageTitle() == "No camera available"; });
    click(item("mirrorFrame"));
    scheduler.runReady();
    EXPECT_EQ(messageTitle(), "No camera available");

    // Another visit tries again; a camera that then fails while live ends the same way.
    model->setMode(IslandMode::calendar);
    settleCamera([&] { return !item("mirrorFrame"); });
    camera->present = true;
    openMirrorTab();
    click(item("mirrorFrame"));
    settleCamera([&] { return camera->isRunning() && !item("mirrorMessage")->isVisible(); });
    camera->fail();
    settleCamera([&] { return messageTitle() == "No camera available" && item("mirrorMessage")->isVisible(); });
    EXPECT_FALSE(item("mirrorStop")->isVisible());
}

TEST_F(IslandViews, ALongNoteComesIntoTheEditorASliceAFrameAndAnEditMeanwhileKeepsAllOfIt)
{
    std::string body;
    while (body.size() < 1'000'000)
        body += "a line of a long note that grows day by day\n";
    editOnlyNote(body);
    const auto loader = [&] {
        return inside(panel.scene().rootObject(), "noteEditor")->findChild<QObject*>("noteBodyLoader");
    };
    const auto loading = [&] { return loader()->property("loading").toBool(); };
    const auto bodyText = [&] { return textOf(editorField("noteBodyField")).toStdString(); };
    const auto reopen = [&] {
        click(item("noteBackButton"));
        settle([&] { return noteRows().size() == 1; });
        click(noteRows().front());
        settle([&] { return hasActiveFocus("noteBodyField"); });
    };

    // Opened, the field holds the first slice; the rest is still to come.
    ASSERT_TRUE(loading());
    EXPECT_LT(bodyText().size(), body.size());
    // A keystroke meanwhile goes to the note with all of it.
    type("!");
    body = "!" + body;
    EXPECT_EQ(model->notes.get().front().text, body);
    // A cursor put at the end of what has come stays there as more comes.
    QQuickItem* field = editorField("noteBodyField");
    const int end = field->property("length").toInt();
    field->setProperty("cursorPosition", end);
    settle([&] { return field->property("length").toInt() > end; });
    EXPECT_EQ(field->property("cursorPosition").toInt(), end);
    settle([&] { return !loading(); });
    EXPECT_EQ(bodyText(), body);
    // Coming in was no edit: undoing takes none of it out of the note.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(model->notes.get().front().text.str().ends_with(body.substr(1)));

    // The end of the note is the end of all of it, not of what has come so far.
    reopen();
    ASSERT_TRUE(loading());
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_FALSE(loading());
    field = editorField("noteBodyField");
    EXPECT_EQ(field->property("cursorPosition").toInt(), field->property("length").toInt());
    EXPECT_EQ(bodyText().size(), model->notes.get().front().text.size());

    // Selecting all while the rest comes in selects all of the note.
    reopen();
    ASSERT_TRUE(loading());
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(loading());
    press(Qt::Key_Delete);
    EXPECT_EQ(model->notes.get().front().text, "");
}

} // namespace
} // namespace brimvale
