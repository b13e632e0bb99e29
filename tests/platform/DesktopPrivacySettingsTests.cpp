/*
 * Checks which settings entry counts as a desktop's privacy page, and that opening it really runs
 * it. The table cases install entries under a temporary directory and compare the path that
 * findEntry returns. The launch test hands an entry to DesktopPrivacySettings and watches for a
 * file that the entry's command creates. It changes the PATH of the whole process for a moment, so
 * it has to put it back before it ends.
 */
#include "platform/linux/DesktopPrivacySettings.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace brimvale {
namespace {

// Two data folders as XDG_DATA_HOME and XDG_DATA_DIRS name them; the test installs entries in them.
struct PrivacyCase {
    const char* name;
    const char* currentDesktop;
    std::vector<std::string> installed; // "<folder index>/<entry file>"
    const char* found;                  // the same form, or "" for none
};

class PrivacySettingsEntry : public ::testing::TestWithParam<PrivacyCase> {};

TEST_P(PrivacySettingsEntry, IsTheDesktopsOwnPageWhereItHasOne)
{
    const PrivacyCase& c = GetParam();
    testing::TempDir home;
    // The order is the precedence: an entry in folder 0 has to win over the same one in folder 1.
    const std::vector<std::filesystem::path> folders{home / "0", home / "1"};
    for (const std::string& entry : c.installed) {
        // The index is a single digit, so the entry's name starts at offset 2:
        // "1/gnome-camera-panel.desktop" becomes "1/applications/gnome-camera-panel.desktop" under
        // home.
        const auto path = home / (entry.substr(0, 1) + "/applications/" + entry.substr(2));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "[Desktop Entry]\nType=Application\nExec=true\n";
    }
    const auto entry = DesktopPrivacySettings::findEntry(c.currentDesktop, folders);
    if (std::string(c.found).empty()) {
        // The message is evaluated only on failure, which is when entry holds a path to
        // dereference.
        EXPECT_FALSE(entry) << entry->string();
    } else {
        const std::string found(c.found);
        EXPECT_EQ(entry, home / (found.substr(0, 1) + "/applications/" + found.substr(2)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, PrivacySettingsEntry,
    ::testing::Values(PrivacyCase{"GnomeOpensItsCameraPage",
                                  "GNOME",
                                  {"1/gnome-privacy-panel.desktop", "1/gnome-camera-panel.desktop"},
                                  "1/gnome-camera-panel.desktop"},
                      PrivacyCase{"OlderGnomeOpensItsPrivacyPage",
                                  "GNOME",
                                  {"1/gnome-privacy-panel.desktop"},
                                  "1/gnome-privacy-panel.desktop"},
                      PrivacyCase{"TheUsersOwnEntryComesFirst",
                                  "ubuntu:GNOME",
                                  {"0/gnome-camera-panel.desktop", "1/gnome-camera-panel.desktop"},
                                  "0/gnome-camera-panel.desktop"},
                      PrivacyCase{"GnomeWithoutItsSettingsHasNone", "GNOME", {}, ""},
                      PrivacyCase{"AnotherDesktopDoesNotOpenGnomesPage", "KDE", {"1/gnome-camera-panel.desktop"}, ""},
                      PrivacyCase{"NoDesktopNamedHasNone", "", {"1/gnome-camera-panel.desktop"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The page is started by the desktop's launcher, which runs the entry's Exec line; a launcher
// that cannot be started is reported, so the button never fails in silence.
TEST(PrivacySettingsOpen, RunsTheEntryThroughGioAndSaysWhenItCannot)
{
    testing::TempDir home;
    const auto opened = home / "opened";
    const auto entry = home / "applications/gnome-camera-panel.desktop";
    std::filesystem::create_directories(entry.parent_path());
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Camera\nExec=touch " << opened.string() << "\n";

    EXPECT_FALSE(DesktopPrivacySettings(std::nullopt).open());

    const DesktopPrivacySettings settings(entry);
    ASSERT_TRUE(settings.open());
    // open() can return before the command has run, so the file is polled for, up to 500 times 10
    // ms, or about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(opened); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(opened));

    // Copied into a string, since the pointer from getenv may not outlive the setenv below.
    const std::string path = std::getenv("PATH");
    ::setenv("PATH", home.path().c_str(), 1);
    // PATH now names a folder without any programs, so the launcher is not found. An EXPECT, not
    // an ASSERT: a failure must still reach the line that restores PATH.
    EXPECT_FALSE(settings.open());
    ::setenv("PATH", path.c_str(), 1);
}

} // namespace
} // namespace brimvale
