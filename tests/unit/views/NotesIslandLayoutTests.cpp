#include "views/NotesIslandLayout.h"

#include "support/Text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace brimvale {
namespace {

const std::string ellipsis = "\u2026";
// Taken from the style itself, so rows built around the cut move with it when the limit changes.
constexpr std::size_t bound = NoteRowStyle::displayedScalars;

// The id is random, so no expectation can depend on it.
NoteItem note(std::string title, std::string text)
{
    return NoteItem{Uuid::random(), std::move(title), std::move(text), {}, {}};
}

struct RowCase {
    std::string name;
    std::string title;
    std::string text;
    std::string shownTitle;
    std::string shownPreview;
    // Whether what fits whole is the note's own display title and snippet, character for character.
    bool verbatim = true;
    friend void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }
};

class NoteRowTexts : public ::testing::TestWithParam<RowCase> {};

TEST_P(NoteRowTexts, AreTheDisplayTitleAndSnippetOnOneBoundedLine)
{
    const RowCase& c = GetParam();
    const NoteItem item = note(c.title, c.text);
    const std::string title = NoteRowStyle::titleText(item);
    const std::string preview = NoteRowStyle::previewText(item);
    EXPECT_EQ(title, c.shownTitle);
    EXPECT_EQ(preview, c.shownPreview);
    // Whatever fits whole is exactly what the note's own rules say.
    if (c.verbatim && item.displayTitle().size() < bound && item.displayTitle().find('\n') == std::string::npos &&
        title.find(ellipsis) == std::string::npos) {
        // The size test above counts bytes, which are never fewer than the characters, so a title
        // that passes it is surely within the bound.
        EXPECT_EQ(title, item.displayTitle());
    }
    // A snippet holding an ellipsis of its own would skip this check too, as the sign is taken to
    // mean a cut.
    if (c.verbatim && item.snippet().size() < bound && preview.find(ellipsis) == std::string::npos) {
        EXPECT_EQ(preview, item.snippet());
    }
    for (const std::string& shown : {title, preview}) {
        // A cut text is `bound` characters plus the ellipsis, hence one more than the bound.
        EXPECT_TRUE(firstLine(shown, bound + 1) == shown) << "a line break reached the row";
        EXPECT_TRUE(isValidUtf8(shown));
    }
}

std::string linesOf(std::string_view line, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += line;
        text += '\n';
    }
    return text;
}

// The first `bound` characters of `lines` with each line break read as the joining space, cut.
std::string joinedPrefix(std::string lines)
{
    // Cuts by bytes, which equals characters only for ASCII lines. The lines must amount to at
    // least `bound` characters, and the cut must not fall just after a space, since the row drops
    // such a space and this helper keeps it.
    std::string shown = lines.substr(0, bound);
    for (char& c : shown)
        if (c == '\n') c = ' ';
    return shown + ellipsis;
}

// Each line break turns into one space, so "a", a line of two spaces and "b" are joined by 1 + 2 +
// 1 = 4 spaces, while "\r\n" counts as a single break. An untitled note's preview starts after the
// real end of its first line, even if the title was cut earlier. Some literals are split in two
// because a hex escape would otherwise swallow the letter after it, as in "\x0b" followed by "e".
INSTANTIATE_TEST_SUITE_P(
    Table, NoteRowTexts,
    ::testing::Values(
        RowCase{"TitleAndBodyAsTheyAre", "Groceries", "milk\neggs", "Groceries", "milk eggs"},
        RowCase{"UntitledTakesTheFirstLineAndPreviewsTheRest", "  ", "\n\nShopping\nmilk\neggs", "Shopping",
                "milk eggs"},
        RowCase{"BlankNoteIsANewNoteWithoutPreview", "", "   ", "New Note", ""},
        RowCase{"SpacesOnlyLineStaysInsideThePreview", "T", "a\n  \nb", "T", "a    b"},
        RowCase{"CarriageReturnsAndSeparatorsJoinWithOneSpace", "T",
                "a\r\nb\u2028c\u2029d\x0b"
                "e",
                "T", "a b c d e"},
        RowCase{"AStoredTitleWithALineBreakShowsItsFirstLine", "first\nsecond", "", "first" + ellipsis, ""},
        RowCase{"ControlCharactersStandAsSpaces",
                "a\tb\x01"
                "c",
                "x\x1fy\u0080z", "a b c", "x y z", false},
        RowCase{"RightToLeftAndEmojiAsTheyAre", "שלום 😀", "مرحبا 🎵", "שלום 😀", "مرحبا 🎵"},
        RowCase{"ALongTitleIsCut", std::string(bound + 10, 't'), "", std::string(bound, 't') + ellipsis, ""},
        RowCase{"AnUntitledLongFirstLineIsCutButEndsWhereItsLineEnds", "", std::string(bound + 1, 'f') + "\nrest",
                std::string(bound, 'f') + ellipsis, "rest"},
        RowCase{"TwoMegabytesOverThousandsOfLinesGiveBoundedLines", "", linesOf("a line of the note", 110'000),
                "a line of the note", joinedPrefix(linesOf("a line of the note", 20))},
        RowCase{"TwoMegabytesOnOneLine", "T", std::string(2'000'000, 'w'), "T", std::string(bound, 'w') + ellipsis},
        RowCase{"WhiteSpaceBeforeTheCutIsNotShown", "T", std::string(bound - 1, 'w') + "  x", "T",
                std::string(bound - 1, 'w') + ellipsis}),
    [](const auto& info) { return info.param.name; });

TEST(NotesIslandLayout, HeaderCountAndPaddingFollowTheFaceShown)
{
    EXPECT_EQ(NotesIslandLayout::headerTrailingPadding(false), 15);
    EXPECT_EQ(NotesIslandLayout::headerTrailingPadding(true), 0);
    EXPECT_TRUE(NotesIslandLayout::showsCount(false));
    EXPECT_FALSE(NotesIslandLayout::showsCount(true));
}

TEST(NoteEditorStyle, AFreshNoteStartsInItsTitleAnyOtherInItsBody)
{
    using Field = NoteEditorStyle::Field;
    // Both flags have to be true for the title; either one alone leads to the body.
    EXPECT_EQ(NoteEditorStyle::initialFocus(true, true), Field::title);
    EXPECT_EQ(NoteEditorStyle::initialFocus(true, false), Field::body);
    EXPECT_EQ(NoteEditorStyle::initialFocus(false, true), Field::body);
    EXPECT_EQ(NoteEditorStyle::initialFocus(false, false), Field::body);
}

TEST(NoteRowStyle, TextsGetTheRowLessItsPaddingSpacerGapsAndTrailingItems)
{
    // 300 − 2 × 8 − 40 − 4 − 2 × 8
    EXPECT_EQ(NoteRowStyle::maxTextWidth(300, 40), 224);
    // 30 − 16 − 40 − 4 − 16 is −46, which is held at 0.
    EXPECT_EQ(NoteRowStyle::maxTextWidth(30, 40), 0);
}

} // namespace
} // namespace brimvale

namespace brimvale {
namespace {

TEST(NoteEditorStyle, ALongBodyIsSlicedAfterLineFeedsAndTheSlicesMakeTheBody)
{
    constexpr std::size_t length = NoteEditorStyle::sliceLength;
    const std::u16string line = u"a line of a long note, with a character past the BMP \U0001F389\n";
    std::u16string lines;
    while (lines.size() < 10 * length)
        lines += line;
    std::u16string feedAtTheBound(length - 1, u'w');
    feedAtTheBound += u"\n" + std::u16string(length, u'v');
    struct Case {
        std::string name;
        std::u16string body;
        std::size_t slices; // 0: as many as it takes
    };
    const Case cases[] = {
        {"empty", u"", 1},
        {"as long as one slice", std::u16string(length, u'w'), 1},
        {"one paragraph of megabytes", std::u16string(4 * length, u'w'), 1},
        {"a line feed where the first slice is full", feedAtTheBound, 2},
        {"lines", lines, 10},
        // The paragraph comes whole, with the lines before it in the last slice.
        {"lines, then a paragraph of megabytes", lines + std::u16string(4 * length, u'w'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string joined;
        std::size_t slices = 0;
        std::size_t from = 0;
        do {
            const std::size_t end = NoteEditorStyle::sliceEnd(c.body, from);
            ++slices;
            if (from < c.body.size()) {
                ASSERT_GT(end, from);
            }
            // Every slice but the last is as long as the bound at least and ends after a line feed.
            if (end < c.body.size()) {
                EXPECT_GE(end - from, length);
                EXPECT_EQ(c.body[end - 1], u'\n');
            }
            joined += c.body.substr(from, end - from);
            from = end;
        } while (from < c.body.size());
        EXPECT_EQ(joined, c.body);
        if (c.slices != 0) {
            EXPECT_EQ(slices, c.slices);
        }
    }
}

TEST(NoteEditorStyle, OnlyABodyWithAWordLongerThanTheBoundBreaksAnywhere)
{
    constexpr std::size_t bound = NoteEditorStyle::longestWordWrappedAtBoundaries;
    const std::string word(bound, 'w');
    std::string accented; // one character more than the bound, two bytes each
    for (std::size_t i = 0; i <= bound; ++i)
        accented += "\u00E9";
    struct Case {
        std::string text;
        bool anywhere;
    };
    const Case cases[] = {
        {"", false},
        {"words of an ordinary note\nover two lines", false},
        {word, false},
        {word + "w", true},
        {word + " " + word + "\n" + word, false},
        {"a note, then a pasted link " + word + "w", true},
        {accented, true},
        {accented.substr(2), false},               // counted in characters, not bytes
        {word.substr(1) + "\u3000" + word, false}, // an ideographic space ends a word
        {word + "\xFF", true},                     // a byte that is not UTF-8 counts as one
        {std::string(2'000'000, 'w'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(NoteEditorStyle::bodyBreaksAnywhere(c.text), c.anywhere);
    }
}

} // namespace
} // namespace brimvale
