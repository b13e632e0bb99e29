/*
 * Pins the measures, colours, names and texts that the island's views take from layout functions:
 * the open island per tab, the tab buttons, the drop indicator, the compact strip around the notch
 * and the symbol names. The tests share no state; each passes a mode, a notch size or strings and
 * compares the result, with a table where the answer varies by row. The symbol checks reach across
 * views: they gather icon names from several layouts and look each one up among the drawn symbols.
 */
#include "views/ExpandedIslandLayout.h"
#include "views/IslandRootLayout.h"
#include "views/SymbolIcons.h"

#include "views/AlbumArtworkImage.h"
#include "views/ClipboardIslandLayout.h"
#include "views/MediaIslandLayout.h"
#include "views/ShelfIslandLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <ostream>
#include <string>

namespace brimvale {
namespace {

// Everything the open island varies by tab, on a 32-point notch.
struct TabCase {
    IslandMode mode;
    // Used for the left and the right side alike.
    double sideInset;
    double bottomInset;
    double spacing;
    // Holds for the 32-point notch only, since this inset changes with the notch's height.
    double contentTopInset;
    std::string icon;
    std::string tooltip;

    // Failures name the row rather than dumping its bytes.
    friend void PrintTo(const TabCase& c, std::ostream* os) { *os << rawValue(c.mode); }
};

class OpenIslandTab : public ::testing::TestWithParam<TabCase> {};

TEST_P(OpenIslandTab, InsetsSpacingIconAndTooltip)
{
    const TabCase& c = GetParam();
    // The top inset is 2 whatever the tab, so the table has no column for it.
    EXPECT_EQ(expandedContentInsets(c.mode), (EdgeInsets{2, c.sideInset, c.bottomInset, c.sideInset}));
    EXPECT_EQ(expandedIslandSpacing(c.mode), c.spacing);
    EXPECT_EQ(expandedContentTopInset(c.mode, {185, 32}), c.contentTopInset);
    EXPECT_EQ(tabIconName(c.mode), c.icon);
    EXPECT_EQ(label(c.mode), c.tooltip);
}

// Calendar differs from the four tabs after it only in its spacing of 7; media has insets of its
// own. The mode's raw value becomes part of the test name, so it must be unique and made of
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Table, OpenIslandTab,
                         ::testing::Values(TabCase{IslandMode::media, 16, 12, 5, 8, "music.note", "Media"},
                                           TabCase{IslandMode::calendar, 24, 16, 7, 10, "calendar", "Calendar"},
                                           TabCase{IslandMode::mirror, 24, 16, 12, 10, "person.crop.square", "Mirror"},
                                           TabCase{IslandMode::shelf, 24, 16, 12, 10, "tray.full", "Shelf"},
                                           TabCase{IslandMode::notes, 24, 16, 12, 10, "note.text", "Notes"},
                                           TabCase{IslandMode::clipboard, 24, 16, 12, 10, "doc.on.clipboard",
                                                   "Clipboard"}),
                         [](const auto& info) { return std::string(rawValue(info.param.mode)); });

TEST(OpenIsland, ContentIsNotPushedUpUnderALowNotch)
{
    // The media results fit the notch's height less 24, never below 0: 38 gives 14, 32 gives 8,
    // and 20 would give −4 and is raised to 0. Notes comes out 2 points larger at both heights
    // tested, 10 at 32 and 2 at 20.
    EXPECT_EQ(expandedContentTopInset(IslandMode::media, {200, 20}), 0);
    EXPECT_EQ(expandedContentTopInset(IslandMode::notes, {200, 20}), 2);
    EXPECT_EQ(expandedContentTopInset(IslandMode::media, {200, 38}), 14);
}

TEST(TabButton, SelectedPillTakesTheAccentAndOthersStayWhiteOnClear)
{
    const Color accent{0.9, 0.3, 0.1, 1};
    EXPECT_EQ(IslandTabButtonStyle::iconColor(true, accent), accent);
    // The pill keeps the accent's red, green and blue and takes 0.22 as its alpha in place of 1.
    EXPECT_EQ(IslandTabButtonStyle::background(true, accent), (Color{0.9, 0.3, 0.1, 0.22}));
    EXPECT_EQ(IslandTabButtonStyle::iconColor(false, accent), standardColors::white);
    // Only the alpha is compared, because at 0 the other components cannot be seen.
    EXPECT_EQ(IslandTabButtonStyle::background(false, accent).alpha, 0);
    EXPECT_EQ(IslandTabButtonStyle::hitSize, (Size{36, 36}));
}

TEST(DropIndicator, SitsJustInsideTheNotchsLowerEdge)
{
    EXPECT_EQ(DropIndicator::topInset({185, 32}), 25);
    // 25 plus the indicator's height of 4 is 29, which leaves 3 points to the notch's lower edge
    // at 32.
    EXPECT_EQ(DropIndicator::topInset({185, 32}) + DropIndicator::size.height, 29);
    // The inset is the notch's height less 7, here 34 − 7 = 27. At a height of 10 that would be 3,
    // so the minimum of 6 takes over.
    EXPECT_EQ(DropIndicator::topInset({210, 34}), 27);
    // Never closer than 6 to the screen's edge.
    EXPECT_EQ(DropIndicator::topInset({100, 10}), 6);
}

struct StripCase {
    std::string name;
    Size notch;
    bool showEqualizer;
    double artworkSide;
    // Empty when the equalizer is off; the trailing item is then 1 point wide.
    std::optional<Size> bars;

    // Failures name the row rather than dumping its bytes.
    friend void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }
};

class CompactStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(CompactStrip, ArtworkAndBarsFollowTheNotch)
{
    const StripCase& c = GetParam();
    const CompactStripLayout layout = compactStripLayout(c.notch, c.showEqualizer);
    EXPECT_EQ(layout.artworkSide, c.artworkSide);
    EXPECT_EQ(layout.barsFrame, c.bars);
    // The gap is as wide as the notch itself, which keeps the artwork and the bars out from under
    // it.
    EXPECT_EQ(layout.cameraGap, c.notch.width);
    EXPECT_EQ(layout.trailingItemWidth(), c.bars ? c.bars->width : 1);
}

// Both sizes fit the notch's height less 8, each within its own limits. The cover is at least 20:
// 44 gives 36, while 20 would give 12 and is raised. The bars are between 0 and 14 high: 20 gives
// 12, 44 would give 36 and is lowered, and 6 would give −2 and is raised to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, CompactStrip,
    ::testing::Values(StripCase{"ThirtyTwoPointNotch", {185, 32}, true, 24, Size{18, 14}},
                      StripCase{"TwentyEightPointNotch", {185, 28}, true, 20, Size{18, 14}},
                      StripCase{"LowNotchKeepsTheCoverAtTwentyAndShortensTheBars", {200, 20}, true, 20, Size{18, 12}},
                      StripCase{"TallNotchGrowsTheCoverButNotTheBars", {200, 44}, true, 36, Size{18, 14}},
                      StripCase{"NotchUnderEightPointsGetsFlatBarsNotANegativeFrame", {200, 6}, true, 20, Size{18, 0}},
                      StripCase{"EqualizerOffLeavesAOnePointPlaceholder", {185, 32}, false, 24, std::nullopt}),
    [](const auto& info) { return info.param.name; });

// The comma needs both parts and the colon at least one, so a missing title or artist leaves no
// stray punctuation to be read out.
TEST(CompactStrip, TellsAScreenReaderWhatPlaysLeavingOutWhatTheTrackLacks)
{
    EXPECT_EQ(nowPlayingAccessibleName("Morning Tide", "The Harbour Lights"),
              "Now playing: Morning Tide, The Harbour Lights");
    EXPECT_EQ(nowPlayingAccessibleName("Morning Tide", ""), "Now playing: Morning Tide");
    EXPECT_EQ(nowPlayingAccessibleName("", "The Harbour Lights"), "Now playing: The Harbour Lights");
    EXPECT_EQ(nowPlayingAccessibleName("", ""), "Now playing");
}

TEST(SymbolIcons, EverySymbolTheIslandDrawsIsOneOfOurDrawings)
{
    // Icons that change with state are asked for in both states, as each state has its own symbol.
    // The set holds views and not copies, so the text behind each name must outlive the loops
    // below. A symbol from a new view has to be added by hand; one for a new tab comes in through
    // allIslandModes.
    std::set<std::string_view> symbols{ArtworkPlaceholder::glyphName,
                                       MediaIslandLayout::backwardIconName,
                                       MediaIslandLayout::forwardIconName,
                                       MediaIslandLayout::playPauseIconName(true),
                                       MediaIslandLayout::playPauseIconName(false),
                                       ClipboardIslandLayout::clearIconName,
                                       ClipboardIslandLayout::emptyIconName,
                                       ClipboardRowStyle::copyPill(false).iconName,
                                       ClipboardRowStyle::copyPill(true).iconName,
                                       ShelfIslandLayout::emptyIconName,
                                       ShelfTileStyle::genericIconName,
                                       ShelfTileStyle::removeIconName};
    for (IslandMode mode : allIslandModes)
        symbols.insert(tabIconName(mode));
    for (std::string_view symbol : symbols)
        EXPECT_TRUE(isDrawnSymbol(symbol)) << symbol;
    // Guards the loop above: a lookup that said yes to any name would pass it.
    EXPECT_FALSE(isDrawnSymbol("no.such.symbol"));
}

TEST(SymbolIcons, EachSymbolIsListedOnce)
{
    std::set<std::string_view> seen;
    // insert reports false in second when the name is already in the set, so a repeated entry
    // fails with its own name.
    for (const auto symbol : drawnSymbols)
        EXPECT_TRUE(seen.insert(symbol).second) << symbol;
}

} // namespace
} // namespace brimvale
