#pragma once

#include <array>
#include <string_view>

namespace brimvale {

// The views name their icons by SF Symbols names. Each is one of our own drawings, so the island
// and the settings window look the same whatever icon theme the desktop sets.

// Every symbol the island and the preferences form draw.
inline constexpr std::array<std::string_view, 29> drawnSymbols{
    "music.note",
    "calendar",
    "person.crop.square",
    "tray.full",
    "note.text",
    "doc.on.clipboard",
    "backward.fill",
    "forward.fill",
    "play.fill",
    "pause.fill",
    "trash",
    "doc.on.doc",
    "checkmark",
    "plus",
    "chevron.left",
    "doc",
    "xmark",
    "tray.and.arrow.down",
    "camera.fill",
    "video.slash",
    "stop.fill",
    "gearshape",
    "hand.tap",
    "paintbrush",
    "square.grid.2x2",
    "info.circle",
    "arrow.counterclockwise",
    "power",
    "arrow.left.arrow.right",
};

// Whether we have a drawing of the symbol; a view draws nothing for one we have not.
bool isDrawnSymbol(std::string_view symbolName);

} // namespace brimvale
