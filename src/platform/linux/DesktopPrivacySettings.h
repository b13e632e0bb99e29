#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace brimvale {

// The desktop's own settings page for privacy or the camera, where the desktop has one: the
// preferences form offers it to the user who wants to let Brimvale use the camera.
//
// GNOME's Settings installs one launcher entry per page; other desktops have no such page, and
// the form then hides its button. Main thread only.
class DesktopPrivacySettings {
public:
    // The page found for the running session (XDG_CURRENT_DESKTOP, XDG_DATA_HOME, XDG_DATA_DIRS).
    static DesktopPrivacySettings ofThisSession();
    // The page's launcher entry for `currentDesktop` (XDG_CURRENT_DESKTOP's colon-separated
    // names), searched in the "applications" folder of each data folder in order.
    static std::optional<std::filesystem::path> findEntry(std::string_view currentDesktop,
                                                          const std::vector<std::filesystem::path>& dataFolders);

    explicit DesktopPrivacySettings(std::optional<std::filesystem::path> entry)
        : entry_(std::move(entry))
    {
    }

    bool isAvailable() const { return entry_.has_value(); }
    const std::optional<std::filesystem::path>& entry() const { return entry_; }
    // Starts the page through the desktop's own launcher (gio). False when there is no page or the
    // launcher could not be started, so the caller can say so rather than leave a dead button.
    bool open() const;

private:
    std::optional<std::filesystem::path> entry_;
};

} // namespace brimvale
