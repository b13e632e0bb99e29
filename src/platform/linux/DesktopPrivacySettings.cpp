#include "platform/linux/DesktopPrivacySettings.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <string>

namespace brimvale {

namespace {

// GNOME Settings' pages, the camera's own first; GNOME before 41 kept the camera under privacy.
constexpr const char* gnomeEntries[] = {"gnome-camera-panel.desktop", "gnome-privacy-panel.desktop"};

bool isGnomeFamily(std::string_view currentDesktop)
{
    while (!currentDesktop.empty()) {
        const auto colon = currentDesktop.find(':');
        const std::string_view name = currentDesktop.substr(0, colon);
        // Ubuntu's and Budgie's sessions run GNOME's Settings as their own.
        if (name == "GNOME" || name == "Unity" || name == "Budgie") return true;
        if (colon == std::string_view::npos) break;
        currentDesktop.remove_prefix(colon + 1);
    }
    return false;
}

std::vector<std::filesystem::path> dataFoldersOfThisSession()
{
    std::vector<std::filesystem::path> folders;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home) {
        folders.emplace_back(home);
    } else if (const char* userHome = std::getenv("HOME"); userHome && *userHome) {
        folders.emplace_back(std::filesystem::path(userHome) / ".local/share");
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string_view list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    while (!list.empty()) {
        const auto colon = list.find(':');
        if (colon != 0) folders.emplace_back(std::string(list.substr(0, colon)));
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return folders;
}

} // namespace

DesktopPrivacySettings DesktopPrivacySettings::ofThisSession()
{
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return DesktopPrivacySettings(findEntry(desktop ? desktop : "", dataFoldersOfThisSession()));
}

std::optional<std::filesystem::path>
DesktopPrivacySettings::findEntry(std::string_view currentDesktop,
                                  const std::vector<std::filesystem::path>& dataFolders)
{
    if (!isGnomeFamily(currentDesktop)) return std::nullopt;
    for (const char* name : gnomeEntries) {
        for (const auto& folder : dataFolders) {
            std::error_code error;
            const auto entry = folder / "applications" / name;
            if (std::filesystem::is_regular_file(entry, error)) return entry;
        }
    }
    return std::nullopt;
}

void DesktopPrivacySettings::open() const
{
    if (!entry_) return;
    // gio reads the entry's Exec line with the Desktop Entry rules (quoting, field codes), and
    // starts the page as the desktop's menu would; the page outlives us if it likes.
    QProcess::startDetached(QStringLiteral("gio"),
                            {QStringLiteral("launch"), QString::fromStdString(entry_->string())});
}

} // namespace brimvale
