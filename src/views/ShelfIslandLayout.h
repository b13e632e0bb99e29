#pragma once

#include "model/ModelTypes.h"
#include "views/FeatureViews.h"
#include "views/ViewStyle.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace brimvale {

// The drawing rules of the shelf tab: a header with the title and the number of items (in the
// shared header style, with no buttons), above either the grid of tiles or the empty state.
struct ShelfIslandLayout {
    static constexpr std::string_view title = "Temporary Shelf";
    static constexpr std::string_view emptyIconName = "tray.and.arrow.down";
    static constexpr std::string_view emptyTitle = "Drop files on the island";
};

// The tiles in as many columns as the width holds at the minimum column width, sharing the width
// equally; tiles fill rows left to right, top to bottom. The grid does not scroll: what the
// island's height leaves room for is what shows.
struct ShelfGrid {
    static constexpr double minimumColumnWidth = 112;
    static constexpr double columnSpacing = 8;
    static constexpr double rowSpacing = 8;

    // At least one column, however narrow the width: a tile is never left without a place.
    static int columnCount(double width);
    static double columnWidth(double width);
    // The top left corner of the tile at `index` in a grid `width` wide whose tiles are
    // `tileHeight` high.
    static Point tileOrigin(std::size_t index, double width, double tileHeight);
};

// One item of the shelf: its file's icon, its name on one line cut at the end, a flexible gap
// and the "x" that takes it off the shelf, on a faint rounded background.
struct ShelfTileStyle {
    // The icon takes the size of a symbol at the system's standard text size.
    static constexpr FontStyle iconFont{13, FontWeight::regular};
    // For a file whose kind the desktop has no icon for, and for one that has gone.
    static constexpr std::string_view genericIconName = "doc";
    static constexpr FontStyle nameFont{11, FontWeight::medium};
    static constexpr Color nameColor = primaryLabelColor;
    static constexpr std::string_view removeIconName = "xmark";
    static constexpr FontStyle removeFont{13, FontWeight::regular};
    static constexpr Color removeColor = primaryLabelColor;
    // Between the icon, the name, the gap and the "x".
    static constexpr double spacing = 6;
    static constexpr double spacerMinLength = 0;
    static constexpr double padding = 8;
    static constexpr Color background = standardColors::white.withOpacity(0.1);
    static constexpr double cornerRadius = 8;

    static constexpr double iconSide() { return symbolSide(iconFont); }
    static constexpr double removeSide() { return symbolSide(removeFont); }
    // A tile is as high as the tallest of its icon, its line of text and its "x", padded.
    static double height(double nameLineHeight);
    // The widest the name may be in a tile `tileWidth` wide: the tile less its padding, the icon,
    // the "x", the gap's minimum and the three spaces between the four. Never negative.
    static double maxNameWidth(double tileWidth);

    // The item's name as the tile shows it: the last part of its location, extension included,
    // as one line of valid UTF-8 (see singleDisplayLine).
    static std::string displayName(const ShelfItem& item);
    // What a screen reader calls the tile's "x".
    static std::string removeAccessibleName(std::string_view displayName);
};

// What a tile hands over when it is dragged out of the island.
struct ShelfTileDrag {
    // The name a program receiving the drag is offered for the file: its last path component,
    // percent-decoded, without its extension ("Report.pdf" gives "Report", "a.tar.gz" gives
    // "a.tar"). A leading dot starts a hidden name, not an extension, and a trailing dot ends no
    // extension, so ".bashrc" and "notes." stay whole. The bytes are the file name's own, UTF-8
    // or not.
    static std::string suggestedName(const Url& url);
};

} // namespace brimvale
