#include "platform/linux/DesktopPrivacySettings.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace brimvale {

namespace {

// GNOME Settings' pages, the camera's own first; GNOME before 41 kept the camera under privacy.
constexpr const char* gnomeEntries[] = {"gnome-camera-panel.desktop", "gnome-privacy-panel.desktop"};

// The names in a colon-separated list, as the XDG variables hold them; empty ones are left out.
std::vector<std::string_view> colonSeparated(std::string_view list)
{
    std::vector<std::string_view> names;
    while (!list.empty()) {
        const auto colon = list.find(':');
        if (colon != 0) names.push_back(list.substr(0, colon));
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return names;
}

bool isGnomeFamily(std::string_view currentDesktop)
{
    // Ubuntu's and Budgie's sessions run GNOME's Settings as their own.
    return std::ranges::any_of(colonSeparated(currentDesktop), [](std::string_view name) {
        return name == "GNOME" || name == "Unity" || name == "Budgie";
    });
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
    for (const std::string_view folder : colonSeparated(dirs && *dirs ? dirs : "/usr/local/share:/usr/share"))
        folders.emplace_back(folder);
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

bool DesktopPrivacySettings::open() const
{
    if (!entry_) return false;
    // gio reads the entry's Exec line with the Desktop Entry rules (quoting, field codes), and
    // starts the page as the desktop's menu would; the page outlives us if it likes.
    return QProcess::startDetached(QStringLiteral("gio"),
                                   {QStringLiteral("launch"), QString::fromStdString(entry_->string())});
}

} // namespace brimvale
