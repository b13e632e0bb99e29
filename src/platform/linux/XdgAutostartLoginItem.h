#pragma once

#include "app/LoginItem.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

// The login item of freedesktop desktops: an autostart entry (a desktop entry file in
// $XDG_CONFIG_HOME/autostart) whose Exec line starts this program by its absolute path, which the
// session runs at login. Registering writes it atomically; unregistering removes it.
//
// An entry that already starts this program and is not switched off (Hidden=true,
// X-GNOME-Autostart-enabled=false) is left as it is, so a user's own additions to it survive.
//
// One call at a time, on any thread; synchronous. It keeps no state besides the two paths.
class XdgAutostartLoginItem final : public LoginItem {
public:
    XdgAutostartLoginItem(std::filesystem::path entry, std::filesystem::path program);

    // The path of the running program's executable, as the kernel knows it.
    static std::filesystem::path runningProgram();

    std::optional<std::string> registerItem() override;
    std::optional<std::string> unregisterItem() override;

    // The Exec value, as written in the file, of a command line that is `program` alone: quoted
    // when it holds a reserved character, '%' doubled, and the backslashes escaped once more for
    // the file's string rules.
    static std::string execValue(const std::filesystem::path& program);
    // The program an Exec value, as written in the file, starts (its first argument); nothing for
    // a value that cannot be read.
    static std::optional<std::string> programOf(std::string_view execValue);

private:
    bool entryStartsThisProgram() const;

    std::filesystem::path entry_;
    std::filesystem::path program_;
};

} // namespace brimvale
