// The plain text kept beside a text document by the document's own account of its changes: after
// any edit a user or a program makes, it reads as the document's toPlainText() would.
#include "platform/qt/QtPlainTextMirror.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace brimvale {
namespace {

// Applies named edits in table order to one document, each starting from the text and undo history
// the one before left, so moving an entry changes what later ones do. After each edit the mirror's
// text is compared with toPlainText(), and its count of whole reads shows whether it followed the
// reported change or read everything again. A long random run and a switch between documents put
// the same mirror to further use. The name only labels a failure.
struct Edit {
    std::string name;
    std::function<void(QTextDocument&)> apply;
};

void insertAt(QTextDocument& document, int position, const QString& text)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    // insertText() turns each "\n" into a paragraph break, so one call can add several paragraphs.
    cursor.insertText(text);
}

void removeRange(QTextDocument& document, int from, int to)
{
    QTextCursor cursor(&document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    // Takes the characters from `from` up to but not including `to`; with both equal the selection
    // is empty and nothing changes.
    cursor.removeSelectedText();
}

int end(const QTextDocument& document)
{
    // characterCount() includes the paragraph separator that ends even an empty document: "abc"
    // counts 4, so its last cursor position is 3, and an empty document gives 0.
    return document.characterCount() - 1;
}

TEST(QtPlainTextMirror, ReadsAsTheDocumentAfterEachKindOfEdit)
{
    const std::vector<Edit> edits = {
        {"typed at the start", [](QTextDocument& d) { insertAt(d, 0, "x"); }},
        {"typed at the end", [](QTextDocument& d) { insertAt(d, end(d), "y"); }},
        {"a new paragraph in the middle", [](QTextDocument& d) { insertAt(d, 5, "\n"); }},
        {"a paste of several lines", [](QTextDocument& d) { insertAt(d, 3, "one\ntwo\n\nthree"); }},
        {"a line separator and a no-break space", [](QTextDocument& d) {
             // toPlainText() gives a line separator as "\n" and a no-break space as a plain space,
             // so the mirror has to convert inserted characters, not just copy them.
             insertAt(d, 2, QString(QChar::LineSeparator) + QChar::Nbsp + QChar(u'z'));
         }},
        {"two paragraphs joined", [](QTextDocument& d) {
             const int at = d.toPlainText().indexOf(u'\n');
             removeRange(d, at, at + 1);
         }},
        {"a selection across paragraphs replaced", [](QTextDocument& d) {
             QTextCursor cursor(&d);
             cursor.setPosition(1);
             cursor.setPosition(12, QTextCursor::KeepAnchor);
             // Inserting over a selection removes it first: the 11 characters at positions 1 to 11
             // go and 8 come, so all text behind them moves back by 3.
             cursor.insertText("replaced");
         }},
        {"the last characters removed", [](QTextDocument& d) { removeRange(d, end(d) - 3, end(d)); }},
        {"undone", [](QTextDocument& d) { d.undo(); }},
        {"undone again", [](QTextDocument& d) { d.undo(); }},
        {"redone", [](QTextDocument& d) { d.redo(); }},
        {"several changes in one edit block", [](QTextDocument& d) {
             QTextCursor cursor(&d);
             // The block belongs to the document, so the edits below join it though they use
             // cursors of their own. The document reports them together when it closes, and one
             // undo takes them all back.
             cursor.beginEditBlock();
             insertAt(d, end(d), "\ntail");
             removeRange(d, 0, 2);
             insertAt(d, 4, "mid\n");
             cursor.endEditBlock();
         }},
        {"the block undone whole", [](QTextDocument& d) { d.undo(); }},
        {"a format changed, no character", [](QTextDocument& d) {
             QTextCursor cursor(&d);
             cursor.setPosition(0);
             cursor.setPosition(6, QTextCursor::KeepAnchor);
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             // A change of format is reported as a change of contents too, with as many characters
             // removed as added, so the mirror must come through it with the same text.
             cursor.mergeCharFormat(bold);
         }},
        {"all of it removed", [](QTextDocument& d) { removeRange(d, 0, end(d)); }},
        {"typed into the empty document", [](QTextDocument& d) { insertAt(d, 0, "again\n"); }},
        {"the whole text set", [](QTextDocument& d) { d.setPlainText("set\nanew\n"); }},
    };

    QTextDocument document;
    document.setPlainText("first line\nsecond line\nthird");
    QtPlainTextMirror mirror;
    mirror.setDocument(&document);
    EXPECT_EQ(mirror.text(), document.toPlainText());
    for (const Edit& edit : edits) {
        edit.apply(document);
        EXPECT_EQ(mirror.text(), document.toPlainText()) << "after " << edit.name;
        // Equal text alone would also pass if the mirror read the document afresh every time; the
        // count staying at 1 rules that out.
        EXPECT_EQ(mirror.wholeReads(), 1) << "after " << edit.name << ": the change was applied, not read again";
    }
    // A document cleared tells a change its account does not describe: the text is read again.
    document.clear();
    EXPECT_EQ(mirror.text(), "");
}

// Many small edits at random places, undos and redos among them, as a long session of typing.
TEST(QtPlainTextMirror, FollowsALongRunOfEditsAtRandomPlaces)
{
    QTextDocument document;
    document.setPlainText(QString("a line of the note\n").repeated(200));
    QtPlainTextMirror mirror;
    mirror.setDocument(&document);
    // The fixed seed repeats the same run, so the step named in a failure can be reached again.
    std::mt19937 random(23);
    // Positions count UTF-16 units and the emoji takes two, so a random position can fall between
    // its halves.
    const QStringList pieces = {"k", "\n", " words ", "\n\n", QString(QChar::Nbsp), "é", "😀"};
    for (int step = 0; step < 2000; ++step) {
        const int length = end(document);
        // Both bounds are included, so text can also be added at the very end, and an empty
        // document gives 0.
        const int at = std::uniform_int_distribution<int>(0, length)(random);
        switch (random() % 5) {
        case 0:
        case 1:
            insertAt(document, at, pieces[static_cast<qsizetype>(random() % pieces.size())]);
            break;
        case 2:
            // The end is held to the last valid position: with length 10, at 8 and a draw of 5,
            // the range is 8 to 10 and two characters go.
            removeRange(document, at, std::min(length, at + static_cast<int>(random() % 8)));
            break;
        case 3:
            document.undo();
            break;
        default:
            // A fresh edit discards what could be redone, so many of these calls change nothing;
            // the mirror must stay right then as well.
            document.redo();
            break;
        }
        // Stops at the first difference, since later steps would build on text that is already
        // wrong.
        ASSERT_EQ(mirror.text(), document.toPlainText()) << "at step " << step;
    }
    EXPECT_EQ(mirror.wholeReads(), 1);
}

TEST(QtPlainTextMirror, FollowsTheDocumentItIsGivenAndNoOther)
{
    QTextDocument first("first");
    QTextDocument second("second");
    QtPlainTextMirror mirror;
    mirror.setDocument(&first);
    // Switches before the first text was ever asked for; nothing of it may remain.
    mirror.setDocument(&second);
    EXPECT_EQ(mirror.text(), "second");
    // A change still followed here would be put into the other document's text at position 0.
    insertAt(first, 0, "not followed ");
    EXPECT_EQ(mirror.text(), "second");
    mirror.setDocument(nullptr);
    EXPECT_EQ(mirror.text(), "");
    insertAt(second, 0, "nor this ");
    EXPECT_EQ(mirror.text(), "");
}

} // namespace
} // namespace brimvale
