#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brimvale {

// Text rules shared by the model and the services. Texts are UTF-8; a byte sequence that is not
// valid UTF-8 is never white space and is never split.

// True for the Unicode white-space and newline characters (the White_Space property).
bool isWhiteSpaceOrNewline(char32_t scalar);

// True for line feed, vertical tab, form feed, carriage return, next line (U+0085),
// line separator (U+2028) and paragraph separator (U+2029).
bool isLineBreak(char32_t scalar);

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
// A NUL byte is a valid character.
bool isValidUtf8(std::string_view bytes);

// The value of one hexadecimal digit, either case, or -1 for any other character.
int hexDigitValue(char c);

// Removes white space and line breaks at both ends.
std::string_view trimmed(std::string_view text);

// Splits at line breaks (carriage return + line feed counts as one) and drops empty pieces;
// a piece of spaces only is not empty and stays.
std::vector<std::string_view> nonEmptyLines(std::string_view text);

// The text before its first line break, cut after `maxScalars` characters; it reads no further
// than what it returns, so a text of megabytes costs what its first characters cost. A character
// is never split: a byte that is not UTF-8 counts as one.
std::string_view firstLine(std::string_view text, std::size_t maxScalars);

// True when `text` holds more than `maxScalars` characters in a row without white space or a line
// break between them: one "word" of that length. A byte that is not UTF-8 counts as one character.
bool hasUnbrokenRunLongerThan(std::string_view text, std::size_t maxScalars);

// The start of what nonEmptyLines(text), less its first `skippedLines` pieces, joined with one
// space between pieces and trimmed, would give: at most `maxScalars` characters of it. `more` is
// set when the joined text goes on past them. Reads no further into `text` than it returns, so a
// text of megabytes costs what its first lines cost.
std::string joinedLinesPrefix(std::string_view text, std::size_t skippedLines, std::size_t maxScalars, bool& more);

// The text as one line of valid UTF-8: every byte that is not UTF-8, every control character and
// every line or paragraph break becomes U+FFFD, so that a name made of arbitrary bytes (as Linux
// file names are) shows where it is odd rather than breaking the line or vanishing.
std::string singleDisplayLine(std::string_view text);

} // namespace brimvale
