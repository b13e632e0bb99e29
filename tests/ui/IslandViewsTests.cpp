// The island's QML views loaded in the real overlay panel on a view model fed by fake services:
// what they show (sizes, texts) is checked by object name, and what they do by the view model.
#include "IslandServices.h"
#include "RunUntil.h"
#include "TempDir.h"
#include "model/DefaultsStore.h"
#include "platform/linux/qt/QtOverlayPanel.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickView>
#include <QUrl>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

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
        if (QQuickItem* root = top ? top : panel.window().rootObject()) walk(root);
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
    void click(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        const QPointF global = panel.window().mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel.window(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel.window(), &release);
    }

    void openClipboardTab()
    {
        model->setMode(IslandMode::clipboard);
        settle([&] { return islandHasSize(model->islandSize()) && item("tabCount"); });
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

TEST_F(IslandViews, ClipboardRowsShowEachEntryOnOneLineOfOneHeightUnderTheirCount)
{
    services.clipboardService->start();
    // Two megabytes over thousands of lines, then two short texts.
    std::string huge = "Line one of a long paste " + std::string(300, 'w');
    while (huge.size() < 2'000'000)
        huge += "\nanother line of the long paste";
    copyElsewhere(huge);
    copyElsewhere("second");
    copyElsewhere("third");
    openClipboardTab();

    settle([&] { return clipboardRows().size() == 3; });
    EXPECT_EQ(textOf(item("tabCount")), "3");
    const auto rows = clipboardRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rowText(rows[0]), "third");
    EXPECT_EQ(rowText(rows[1]), "second");
    EXPECT_TRUE(rowText(rows[2]).startsWith("Line one of a long paste www"));
    EXPECT_LT(rowText(rows[2]).size(), 300) << "the row was handed more than it can show";
    for (QQuickItem* row : rows) {
        QQuickItem* text = inside(row, "clipboardRowText");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->property("lineCount").toInt(), 1);
        EXPECT_EQ(row->height(), rows[0]->height()) << "a long entry grew its row";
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
    ASSERT_NE(inside(panel.window().rootObject(), "emptyStateTitle"), nullptr);
    ASSERT_FALSE(inside(panel.window().rootObject(), "emptyStateTitle")->isVisible());

    click(item("clipboardClearButton"));
    EXPECT_TRUE(model->clipboardEntries.get().empty());
    settle([&] {
        return clipboardRows().empty() && textOf(item("tabCount")) == "0" &&
               !item("clipboardClearButton")->isVisible() &&
               inside(panel.window().rootObject(), "emptyStateTitle")->isVisible();
    });
    EXPECT_EQ(textOf(inside(panel.window().rootObject(), "emptyStateTitle")), "Copy text to build history");
    // What was on the clipboard when it was cleared is not history again.
    scheduler.advanceBySeconds(1);
    EXPECT_TRUE(model->clipboardEntries.get().empty());
}

} // namespace
} // namespace brimvale
