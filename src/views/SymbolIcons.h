#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace brimvale {

// The views name their icons by SF Symbols names; desktops without those symbols draw the
// icon-theme icon of the same meaning (freedesktop Icon Naming Specification) instead.

// SF Symbols name → freedesktop icon name, for every symbol the island and the preferences form draw.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 29> symbolIconNames{{
    {"music.note", "audio-x-generic"},
    {"calendar", "x-office-calendar"},
    {"person.crop.square", "camera-web"},
    {"tray.full", "folder"},
    {"note.text", "text-x-generic"},
    {"doc.on.clipboard", "edit-paste"},
    {"backward.fill", "media-skip-backward"},
    {"forward.fill", "media-skip-forward"},
    {"play.fill", "media-playback-start"},
    {"pause.fill", "media-playback-pause"},
    {"trash", "user-trash"},
    {"doc.on.doc", "edit-copy"},
    {"checkmark", "object-select"},
    {"plus", "list-add"},
    {"chevron.left", "go-previous"},
    {"doc", "text-x-generic"},
    {"xmark", "window-close"},
    {"tray.and.arrow.down", "folder-download"},
    {"camera.fill", "camera-video"},
    {"video.slash", "camera-disabled"},
    {"stop.fill", "media-playback-stop"},
    {"gearshape", "preferences-system"},
    {"hand.tap", "input-mouse"},
    {"paintbrush", "preferences-desktop-theme"},
    {"square.grid.2x2", "view-grid"},
    {"info.circle", "help-about"},
    {"arrow.counterclockwise", "edit-undo"},
    {"power", "system-shutdown"},
    {"arrow.left.arrow.right", "object-flip-horizontal"},
}};

// The theme icon for a symbol; absent for a symbol outside the table, for which the view draws its
// own fallback.
std::optional<std::string_view> freedesktopIconName(std::string_view symbolName);

} // namespace brimvale
