/*
 * Works out where shelf tiles go, how large they and their names may be, and the texts they show
 * or hand over. The column count comes from the width alone, and both the column width and a
 * tile's origin derive from it, so callers must pass the same width throughout.
 */
#include "views/ShelfIslandLayout.h"

#include "support/Text.h"

#include <algorithm>
#include <cmath>

namespace brimvale {

int ShelfGrid::columnCount(double width)
{
    // n columns need n × minimum + (n − 1) × spacing.
    // A width that is not a number yet (before the first layout) gives one column.
    const double fits = std::floor((width + columnSpacing) / (minimumColumnWidth + columnSpacing));
    // Written as a negation because every comparison with NaN is false; `fits < 1` would let it
    // through to the cast.
    if (!(fits >= 1)) return 1;
    // Capped before the cast, since converting a double too large for an int is undefined.
    return static_cast<int>(std::min(fits, 10'000.0));
}

double ShelfGrid::columnWidth(double width)
{
    const int columns = columnCount(width);
    return std::max(0.0, (width - (columns - 1) * columnSpacing) / columns);
}

Point ShelfGrid::tileOrigin(std::size_t index, double width, double tileHeight)
{
    const auto columns = static_cast<std::size_t>(columnCount(width));
    const auto column = static_cast<double>(index % columns);
    const auto row = static_cast<double>(index / columns);
    // At width 360 there are 3 columns of about 114.7, so index 4 lands in column 1, row 1.
    return {column * (columnWidth(width) + columnSpacing), row * (tileHeight + rowSpacing)};
}

double ShelfTileStyle::height(double nameLineHeight)
{
    return std::max({nameLineHeight, iconSide(), removeSide()}) + 2 * padding;
}

double ShelfTileStyle::maxNameWidth(double tileWidth)
{
    return std::max(0.0, tileWidth - 2 * padding - iconSide() - removeSide() - spacerMinLength - 3 * spacing);
}

std::string ShelfTileStyle::displayName(const ShelfItem& item)
{
    return singleDisplayLine(item.displayName());
}

std::string ShelfTileStyle::removeAccessibleName(std::string_view displayName)
{
    return "Remove " + std::string(displayName);
}

std::string ShelfTileDrag::suggestedName(const Url& url)
{
    std::string name = url.lastPathComponent();
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot != 0 && dot + 1 != name.size()) name.erase(dot);
    return name;
}

} // namespace brimvale
