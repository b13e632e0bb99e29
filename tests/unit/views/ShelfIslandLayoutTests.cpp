/*
 * Checks how shelf tiles are laid out in a grid, how much room a tile leaves for its name, and
 * which names it shows and suggests. The grid tests go from the width to the column count and
 * column width, and from there to the origin of each tile. The name table sends a file URL down
 * two paths, one giving text fit for display and the other a name for dragging out, and their
 * results differ on purpose where the file name holds unusual bytes.
 */
#include "views/ShelfIslandLayout.h"

#include "support/Text.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace brimvale {
namespace {

struct GridCase {
    std::string name;
    double width;
    int columns;
    double columnWidth;
    friend void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }
};

class ShelfGridWidth : public ::testing::TestWithParam<GridCase> {};

TEST_P(ShelfGridWidth, FitsColumnsOfTheMinimumAndSharesTheWidthEqually)
{
    const GridCase& c = GetParam();
    EXPECT_EQ(ShelfGrid::columnCount(c.width), c.columns);
    // A tolerance is needed because some widths are thirds, such as 386 / 3.
    EXPECT_NEAR(ShelfGrid::columnWidth(c.width), c.columnWidth, 1e-9);
}

// The rows agree with a minimum column of 112 and a gap of 8: n columns need 112n + 8(n − 1), so
// 232 is the least width for two and 352 for three. The gaps come off before the width is shared,
// which makes (402 − 2 × 8) / 3 about 128.67. There is at least one column, even for a width of
// zero or one that is not a number.
INSTANTIATE_TEST_SUITE_P(
    Table, ShelfGridWidth,
    ::testing::Values(
        // The open island is 450 wide and the tab is inset 24 on each side.
        GridCase{"TheShelfTabHoldsThreeColumns", 402, 3, (402 - 16) / 3.0},
        GridCase{"TwoColumnsNeedTwoMinimumsAndOneGap", 232, 2, 112}, GridCase{"APointLessIsOneColumn", 231.9, 1, 231.9},
        GridCase{"ExactlyThreeMinimums", 352, 3, 112}, GridCase{"FourColumnsAtFourMinimums", 472, 4, 112},
        GridCase{"OneColumnAtTheMinimum", 112, 1, 112}, GridCase{"NarrowerThanTheMinimumStillOneColumn", 50, 1, 50},
        GridCase{"NoWidthYetOneEmptyColumn", 0, 1, 0},
        GridCase{"NotANumberBeforeTheFirstLayout", std::numeric_limits<double>::quiet_NaN(), 1, 0}),
    [](const auto& info) { return info.param.name; });

TEST(ShelfGridTiles, FillRowsLeftToRightThenTopToBottom)
{
    const double column = (402 - 16) / 3.0;
    // A tile height of 32 and the gap below it.
    const double row = 32 + 8;
    const Point expected[] = {{0, 0}, {column + 8, 0}, {2 * (column + 8), 0}, {0, row}, {column + 8, row}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // With three columns, tile 4 lies in column 4 % 3 = 1 of row 4 / 3 = 1, which puts it at
        // (column + 8, 40).
        const Point at = ShelfGrid::tileOrigin(i, 402, 32);
        EXPECT_NEAR(at.x, expected[i].x, 1e-9) << i;
        EXPECT_EQ(at.y, expected[i].y) << i;
    }
    // One tile is one column wide in the first place, whatever the width.
    EXPECT_EQ(ShelfGrid::tileOrigin(0, 800, 32), (Point{0, 0}));
    EXPECT_EQ(ShelfGrid::tileOrigin(1, 100, 32), (Point{0, 40})) << "one column: each tile on its own row";
}

TEST(ShelfTile, IsAsHighAsItsTallestPartPaddedAndLeavesTheNameWhatTheRestDoesNot)
{
    // A symbol at 13 points takes 15.6; a line of 11-point text is shorter.
    EXPECT_DOUBLE_EQ(ShelfTileStyle::height(13), 15.6 + 16);
    // The argument is the height of the text line: at 20 it exceeds the symbol's 15.6 and sets the
    // height, whereas at 13 the symbol does.
    EXPECT_DOUBLE_EQ(ShelfTileStyle::height(20), 20 + 16);
    // 128 − 2 × 8 padding − 15.6 icon − 15.6 "x" − 0 gap − 3 × 6 spaces.
    EXPECT_DOUBLE_EQ(ShelfTileStyle::maxNameWidth(128), 128 - 16 - 15.6 - 15.6 - 18);
    // 40 − 16 − 15.6 − 15.6 − 18 is −25.2, which is held at 0.
    EXPECT_EQ(ShelfTileStyle::maxNameWidth(40), 0) << "a tile too narrow leaves no room, not less";
}

// A file on the shelf: what its tile shows, what a screen reader calls its "x", and the name it
// suggests when it is dragged out.
struct NameCase {
    std::string name;
    Url url;
    // What the tile shows, with a replacement character for what cannot stand on one line or is
    // not UTF-8.
    std::string shown;
    // The raw name without its extension; bytes and line breaks stay as they are in the file name.
    std::string suggested;
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class ShelfTileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ShelfTileName, ShowsTheWholeNameOnOneLineAndSuggestsItWithoutItsExtension)
{
    const NameCase& c = GetParam();
    const ShelfItem item(c.url, Timestamp{0});
    const std::string shown = ShelfTileStyle::displayName(item);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(isValidUtf8(shown));
    // Built from the shown text, so a screen reader gets the replaced form and never the raw
    // bytes.
    EXPECT_EQ(ShelfTileStyle::removeAccessibleName(shown), "Remove " + c.shown);
    EXPECT_EQ(ShelfTileDrag::suggestedName(c.url), c.suggested);
}

// The name is a plain file name, not URL text: "100%.txt" and "c%20d.png" have to come back with
// their percent signs unchanged.
Url file(const std::string& name)
{
    return Url::fromFilePath("/home/me/Desktop/" + name);
}

// One stands for each replaced character, whatever its length in bytes: U+2028 takes three bytes
// and still gives a single mark.
const std::string replacement = "\uFFFD";
const std::string longName = std::string(240, 'n') + ".pdf";

// An extension starts at the last dot, so "archive.tar.gz" loses only ".gz". A dot that begins or
// ends the name starts none, which keeps ".bashrc" and "notes." whole. Folders follow the same
// rule once their trailing slash is gone, so "Book.draft" suggests "Book", and the root keeps its
// slash as there is no other name to show.
INSTANTIATE_TEST_SUITE_P(
    Table, ShelfTileName,
    ::testing::Values(
        NameCase{"OneExtension", file("Report.pdf"), "Report.pdf", "Report"},
        NameCase{"NoExtension", file("README"), "README", "README"},
        NameCase{"SeveralDotsLoseOnlyTheLastExtension", file("archive.tar.gz"), "archive.tar.gz", "archive.tar"},
        NameCase{"DotFileIsAHiddenNameNotAnExtension", file(".bashrc"), ".bashrc", ".bashrc"},
        NameCase{"DotFileWithAnExtension", file(".config.json"), ".config.json", ".config"},
        NameCase{"TrailingDotEndsNoExtension", file("notes."), "notes.", "notes."},
        NameCase{"DoubleDotOnly", file(".."), "..", ".."},
        NameCase{"UpperCaseExtension", file("photo.JPG"), "photo.JPG", "photo"},
        NameCase{"Spaces", file("My Report 2026.pdf"), "My Report 2026.pdf", "My Report 2026"},
        NameCase{"PercentSignInTheName", file("100%.txt"), "100%.txt", "100%"},
        NameCase{"PercentEscapeWrittenInTheName", file("c%20d.png"), "c%20d.png", "c%20d"},
        NameCase{"WideCharacters", file("写真 📷.jpg"), "写真 📷.jpg", "写真 📷"},
        NameCase{"BytesThatAreNotUtf8ShowAsReplacementButAreSuggestedAsTheyAre", file("caf\xE9.txt"),
                 "caf" + replacement + ".txt", "caf\xE9"},
        NameCase{"LineBreaksAndTabsStayOnOneLine", file("two\nlines\tand\u2028more.txt"),
                 "two" + replacement + "lines" + replacement + "and" + replacement + "more.txt",
                 "two\nlines\tand\u2028more"},
        NameCase{"FolderWithATrailingSlash", Url{"file:///home/me/Projects/", ""}, "Projects", "Projects"},
        NameCase{"FolderWithADotInItsName", Url{"file:///home/me/Book.draft/", ""}, "Book.draft", "Book"},
        NameCase{"TheRootFolder", Url{"file:///", ""}, "/", "/"},
        // The tile cuts it to its width; the name itself is whole.
        NameCase{"VeryLongNameIsKeptWhole", file(longName), longName, std::string(240, 'n')}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace brimvale
