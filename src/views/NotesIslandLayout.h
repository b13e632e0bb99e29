#pragma once

#include "island/AnimationPreset.h"
#include "model/ModelTypes.h"
#include "support/Text.h"
#include "views/FeatureViews.h"
#include "views/ViewStyle.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace brimvale {

// The drawing rules of the notes tab: one header above either the list of notes, the empty state
// or the editor of the selected note.
struct NotesIslandLayout {
    // The header's spacing, fonts and colours are TabHeaderStyle's.
    static constexpr std::string_view title = "Quick Notes";

    // The "+" button: a symbol on a faint capsule of fixed size.
    static constexpr std::string_view newNoteIconName = "plus";
    static constexpr FontStyle newNoteIconFont{12, FontWeight::bold};
    static constexpr Size newNoteButtonSize{24, 22};
    static constexpr Color newNoteBackground = standardColors::white.withOpacity(0.14);
    static constexpr std::string_view newNoteToolTip = "New note";

    static constexpr std::string_view emptyIconName = "note.text";
    static constexpr std::string_view emptyTitle = "Tap + to jot a quick note";

    static constexpr double listSpacing = 6;
    static constexpr double listTrailingPadding = 14;

    // Opening and closing a note, and "+", change the face in this animation; a row's delete does
    // not animate.
    static constexpr IslandAnimation faceAnimation = IslandAnimation::islandSnappy;

    // The header keeps clear of the list's scroll indicator; over the editor it runs to the edge.
    static constexpr double headerTrailingPadding(bool editorShown) { return editorShown ? 0 : 15; }
    // The number of notes is shown over the list and the empty state, not over the editor.
    static constexpr bool showsCount(bool editorShown) { return !editorShown; }
};

// One note of the list: its title and a preview on the left, the date it was last changed and a
// delete button on the right, on a faint rounded background; the whole row opens the note.
struct NoteRowStyle {
    static constexpr double spacing = 8;
    static constexpr double textSpacing = 2;
    static constexpr double spacerMinLength = 4;
    static constexpr double padding = 8;
    static constexpr Color background = standardColors::white.withOpacity(0.08);
    static constexpr double cornerRadius = 8;

    static constexpr FontStyle titleFont{12, FontWeight::semibold};
    static constexpr Color titleColor = primaryLabelColor;
    static constexpr FontStyle previewFont{10, FontWeight::medium};
    static constexpr Color previewColor = secondaryLabelColor;
    static constexpr FontStyle dateFont{9, FontWeight::semibold};
    static constexpr Color dateColor = standardColors::white.withOpacity(0.45);

    static constexpr std::string_view deleteIconName = "trash";
    static constexpr FontStyle deleteIconFont{10, FontWeight::semibold};
    static constexpr Color deleteColor = standardColors::white.withOpacity(0.6);
    static constexpr std::string_view deleteToolTip = "Delete note";

    // A row never shows more than this many characters of a line: far more than its width holds,
    // and few enough that a note of megabytes costs the list nothing to lay out.
    static constexpr std::size_t displayedScalars = 256;

    // The note's display title on one line, at most `displayedScalars` of it, ending in an
    // ellipsis when the title goes on further. Reads no more of the note than it shows.
    static std::string titleText(const NoteItem& note);
    // The note's snippet, at most `displayedScalars` of it, ending in an ellipsis when the snippet
    // goes on further; empty when the snippet is. Reads no more of the note than it shows.
    static std::string previewText(const NoteItem& note);

    // The widest the title and the preview may be in a row `rowWidth` wide whose date and delete
    // button take `trailingWidth` with the gap between them: the row less its padding, the
    // spacer's minimum and the gaps around it. Never negative.
    static double maxTextWidth(double rowWidth, double trailingWidth);
};

// The editor of the selected note: a toolbar with "All Notes" and delete, a one-line title field
// and the body below it, taking the rest of the height.
struct NoteEditorStyle {
    static constexpr double spacing = 6;
    static constexpr double toolbarSpacing = 10;

    static constexpr std::string_view backIconName = "chevron.left";
    static constexpr std::string_view backLabel = "All Notes";
    static constexpr double backSpacing = 3;
    static constexpr FontStyle backFont{10, FontWeight::semibold};
    static constexpr Color toolbarColor = standardColors::white.withOpacity(0.7);
    static constexpr std::string_view deleteIconName = "trash";
    static constexpr FontStyle deleteIconFont{11, FontWeight::semibold};
    static constexpr std::string_view deleteToolTip = "Delete note";

    static constexpr std::string_view titlePlaceholder = "Title";
    static constexpr FontStyle titleFont{13, FontWeight::bold};
    static constexpr EdgeInsets titlePadding{8, 10, 8, 10};
    static constexpr double titleCornerRadius = 9;

    static constexpr FontStyle bodyFont{12, FontWeight::medium};
    static constexpr double bodyPadding = 8;
    static constexpr double bodyCornerRadius = 10;

    static constexpr Color fieldBackground = standardColors::white.withOpacity(0.08);
    static constexpr Color textColor = primaryLabelColor;
    static constexpr Color placeholderColor = standardColors::white.withOpacity(0.35);

    // The body wraps at word boundaries, and breaks a word only where it is wider than a line. A
    // text with a word longer than this is broken anywhere instead: looking for a boundary costs
    // the text layout the square of the word's length (a 200,000-character word takes over a
    // second, a megabyte half a minute), and a word that long is broken on every line anyway.
    static constexpr std::size_t longestWordWrappedAtBoundaries = 1000;
    static bool bodyBreaksAnywhere(std::string_view text)
    {
        return hasUnbrokenRunLongerThan(text, longestWordWrappedAtBoundaries);
    }
    // An edit can make a word too long only where it is made: the word holds the edit, and reaches
    // at most this far either side of it in UTF-16 code units (as many characters as the limit,
    // each at most two units). A keystroke in a long note then looks at this much, not the note.
    static constexpr std::size_t editReach = 2 * (longestWordWrappedAtBoundaries + 1);

    // A long body goes into the editor a slice at a time, the next slice after `sliceInterval` (a
    // frame): laying a megabyte out at once held the island for over a tenth of a second. A slice
    // ends after the first line feed at least `sliceLength` UTF-16 code units into it, or with the
    // body. So a slice never splits a character, nor a paragraph, which the editor would lay out
    // anew each time text joins it; a body that is one paragraph goes in whole.
    static constexpr std::size_t sliceLength = 32 * 1024;
    static constexpr std::chrono::milliseconds sliceInterval{16};
    static std::size_t sliceEnd(std::u16string_view body, std::size_t from);

    enum class Field { title, body };
    // Where the cursor goes when a note is opened: a fresh note starts with its title, any other
    // note with its body.
    static constexpr Field initialFocus(bool titleEmpty, bool textEmpty)
    {
        return titleEmpty && textEmpty ? Field::title : Field::body;
    }
};

} // namespace brimvale
