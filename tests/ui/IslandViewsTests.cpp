// The island's QML views loaded in the real overlay panel on a view model fed by fake services:
// what they show (sizes, texts) is checked by object name, and what they do by the view model.
#include "IslandServices.h"
#include "RunUntil.h"
#include "TempDir.h"
#include "model/DefaultsStore.h"
#include "platform/linux/qt/QtOverlayPanel.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickView>
#include <QUrl>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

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

class IslandViews : public ::testing::Test {
protected:
    InMemoryDefaultsStore defaults;
    SettingsStore settings{defaults};
    ManualScheduler scheduler;
    NullLog log;
    IslandServices services{scheduler, defaults, log};
    std::shared_ptr<IslandViewModel> model =
        IslandViewModel::create(services.dependencies(settings, scheduler.mainQueue()));
    QtOverlayPanel panel{model, scheduler, {}, scheduler.mainQueue()};

    void TearDown() override { services.mediaMonitor->stop(); }

    QQuickItem* item(const char* name) const
    {
        QQuickItem* root = panel.window().rootObject();
        return root ? root->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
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
    template <class Settled> void settle(Settled settled) { runUntil(settled, std::chrono::seconds(5)); }

    bool islandHasSize(Size size) const
    {
        QQuickItem* island = item("island");
        return island && island->width() == size.width && island->height() == size.height;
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
        settle([&] { return item("mediaTitle") && item("mediaTitle")->property("text").toString().toStdString() == c.title; });
        for (const char* name : {"mediaTitle", "mediaArtist"}) {
            QQuickItem* text = item(name);
            ASSERT_NE(text, nullptr) << name;
            EXPECT_EQ(text->property("lineCount").toInt(), 1) << name;
            EXPECT_LE(text->property("contentWidth").toReal(), text->width() + 1) << name;
        }
        EXPECT_TRUE(item("mediaTitle")->property("truncated").toBool() || c.title.size() < 100);
        EXPECT_THAT(item("mediaArtist")->property("text").toString().toStdString(), ::testing::Not(::testing::HasSubstr("\n")));
    }
}

TEST_F(IslandViews, DroppingThreeFilesOnTheOpenIslandAddsThreeShelfTiles)
{
    TempDir dir;
    QList<QUrl> urls;
    for (const char* name : {"a.txt", "b b.pdf", "c%20d.png"}) {
        std::ofstream(dir.path() / name) << "x";
        urls << QUrl::fromLocalFile(QString::fromStdString((dir.path() / name).string()));
    }
    model->setMode(IslandMode::media);
    settle([&] { return islandHasSize(model->islandSize()); });

    QMimeData data;
    data.setUrls(urls);
    const QPointF at(panel.window().width() / 2.0, 60);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel.window(), &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel.window(), &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel.window(), &drop);
    scheduler.runReady();

    std::vector<std::string> names;
    for (const ShelfItem& tile : model->shelfItems.get()) names.push_back(tile.url.lastPathComponent());
    // The shelf lists the newest first.
    EXPECT_THAT(names, ::testing::ElementsAre("c%20d.png", "b b.pdf", "a.txt"));
    EXPECT_EQ(model->mode.get(), IslandMode::shelf);
}

} // namespace
} // namespace brimvale
