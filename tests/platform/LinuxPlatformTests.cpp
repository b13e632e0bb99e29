// The composition root against the real peers: it starts every part, and its shutdown ends them
// in the written order and releases them, with a track playing so that the media queue is busy.
#include "FileText.h"
#include "MpvPlayer.h"
#include "RecordingLog.h"
#include "RunUntil.h"
#include "TempDir.h"
#include "island/IslandViewModel.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/XdgAutostartLoginItem.h"

#include <QGuiApplication>
#include <QWindow>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace brimvale {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using testing::MpvPlayer;
using ::testing::Not;
using testing::readText;
using testing::RecordingLog;
using testing::TempDir;

bool islandWindowShown()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->title() == QStringLiteral("Brimvale") && window->isVisible()) return true;
    }
    return false;
}

TEST(LinuxPlatform, ShutdownEndsEveryPartAfterTheWorkItStartedAndReleasesThem)
{
    TempDir dir;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.path().string()));
    MpvPlayer player(dir.path(), QStringLiteral("Closing Time"), QStringLiteral("The Testers"));
    RecordingLog log;
    std::weak_ptr<IslandViewModel> viewModel;
    {
        LinuxPlatform platform(log);
        platform.launch();
        viewModel = platform.delegate().viewModel();
        runUntil([&] { return viewModel.lock()->media.get().title == "Closing Time"; });
        EXPECT_TRUE(islandWindowShown());
        // A setting changed just before quitting is on disk afterwards.
        platform.delegate().settings().autoCollapseDelay.set(0.5);

        EXPECT_TRUE(platform.shutdown()) << "work was left running on a queue";
        EXPECT_THAT(readText(dir.path() / "brimvale" / "defaults.json"), HasSubstr("\"autoCollapseDelay\":0.5"));
        EXPECT_TRUE(viewModel.expired()) << "the view model outlived the shutdown";
        EXPECT_FALSE(islandWindowShown());
        EXPECT_TRUE(platform.shutdown()); // a second call, as the destructor makes, does nothing
    }
    EXPECT_THAT(log.lines, Not(Contains(HasSubstr("did not finish in time"))));
}

TEST(LinuxPlatform, LaunchAtLoginWritesAndRemovesTheAutostartEntryAndALaunchLeavesItAlone)
{
    TempDir dir;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.path().string()));
    const std::filesystem::path entry = dir.path() / "autostart" / "org.brimvale.Brimvale.desktop";
    RecordingLog log;
    {
        LinuxPlatform platform(log);
        platform.launch();
        SettingsStore& settings = platform.delegate().settings();
        EXPECT_FALSE(settings.launchAtLogin.get());
        // The entry is written on the disk queue, a moment later. Waited for without running the
        // main thread's events: the island has nothing to do with it, and would draw meanwhile.
        const auto waitForEntry = [&](bool present) {
            for (int tries = 0; tries < 500 && std::filesystem::exists(entry) != present; ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        };
        settings.launchAtLogin.set(true);
        waitForEntry(true);
        EXPECT_THAT(
            readText(entry),
            HasSubstr("\nExec=" + XdgAutostartLoginItem::execValue(XdgAutostartLoginItem::runningProgram()) + "\n"));
        settings.launchAtLogin.set(false);
        waitForEntry(false);
        EXPECT_FALSE(std::filesystem::exists(entry));
        settings.launchAtLogin.set(true);
    }
    // The record, not the file, is the state: a launch with it on leaves the login item alone.
    std::filesystem::remove(entry);
    {
        LinuxPlatform platform(log);
        platform.launch();
        EXPECT_TRUE(platform.delegate().settings().launchAtLogin.get());
        EXPECT_FALSE(std::filesystem::exists(entry)) << "the launch registered the login item";
    }
    EXPECT_THAT(log.lines, Not(Contains(HasSubstr("Login item"))));
}

} // namespace
} // namespace brimvale
