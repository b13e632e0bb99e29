#include "support/Text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace brimvale {

namespace {

// A decoded scalar and where it lies in the text. Invalid bytes decode as a negative scalar.
struct Step {
    UChar32 scalar;
    std::size_t begin;
    std::size_t end;
};

Step decodeAt(std::string_view text, std::size_t offset)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    auto i = static_cast<int32_t>(offset);
    UChar32 scalar;
    U8_NEXT(bytes, i, length, scalar);
    return {scalar, offset, static_cast<std::size_t>(i)};
}

Step decodeBefore(std::string_view text, std::size_t offset)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto i = static_cast<int32_t>(offset);
    UChar32 scalar;
    U8_PREV(bytes, 0, i, scalar);
    return {scalar, static_cast<std::size_t>(i), offset};
}

} // namespace

bool isWhiteSpaceOrNewline(char32_t scalar)
{
    // ASCII, which is most of any text, without a call into ICU for each character: the tab, the
    // line breaks, the vertical tab, the form feed and the space.
    if (scalar < 0x80) return scalar == ' ' || (scalar >= 0x09 && scalar <= 0x0D);
    return u_isUWhiteSpace(static_cast<UChar32>(scalar));
}

bool isLineBreak(char32_t scalar)
{
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t offset = 0; offset < text.size();) {
        if (static_cast<unsigned char>(text[offset]) < 0x80) {
            ++offset;
            continue;
        }
        const Step step = decodeAt(text, offset);
        if (step.scalar < 0) return false;
        offset = step.end;
    }
    return true;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view trimmed(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        const Step step = decodeAt(text, begin);
        if (step.scalar < 0 || !isWhiteSpaceOrNewline(static_cast<char32_t>(step.scalar))) break;
        begin = step.end;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const Step step = decodeBefore(text, end);
        if (step.scalar < 0 || !isWhiteSpaceOrNewline(static_cast<char32_t>(step.scalar))) break;
        end = step.begin;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> nonEmptyLines(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::size_t pieceBegin = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const Step step = decodeAt(text, offset);
        offset = step.end;
        if (step.scalar < 0 || !isLineBreak(static_cast<char32_t>(step.scalar))) continue;
        // A carriage return + line feed pair is one break; with empty pieces dropped it could
        // only matter for where the next piece begins, which is after the pair either way.
        if (step.begin > pieceBegin) pieces.push_back(text.substr(pieceBegin, step.begin - pieceBegin));
        pieceBegin = offset;
    }
    if (text.size() > pieceBegin) pieces.push_back(text.substr(pieceBegin));
    return pieces;
}

std::string_view firstLine(std::string_view text, std::size_t maxScalars)
{
    std::size_t offset = 0;
    for (std::size_t count = 0; count < maxScalars && offset < text.size(); ++count) {
        const Step step = decodeAt(text, offset);
        if (step.scalar >= 0 && isLineBreak(static_cast<char32_t>(step.scalar))) break;
        offset = step.end;
    }
    return text.substr(0, offset);
}

bool hasUnbrokenRunLongerThan(std::string_view text, std::size_t maxScalars)
{
    std::size_t run = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const auto byte = static_cast<unsigned char>(text[offset]);
        bool breaks = false;
        if (byte < 0x80) {
            // Most text is ASCII, which needs no decoding.
            breaks = isWhiteSpaceOrNewline(byte);
            ++offset;
        } else {
            const Step step = decodeAt(text, offset);
            breaks = step.scalar >= 0 && isWhiteSpaceOrNewline(static_cast<char32_t>(step.scalar));
            offset = step.end;
        }
        run = breaks ? 0 : run + 1;
        if (run > maxScalars) return true;
    }
    return false;
}

std::string joinedLinesPrefix(std::string_view text, std::size_t skippedLines, std::size_t maxScalars, bool& more)
{
    more = false;
    std::string out;
    std::size_t count = 0;
    // White space is held back until something follows it, so the result comes out trimmed; a
    // line break between two pieces is the one space that joins them.
    std::string pendingSpace;
    std::size_t pendingCount = 0;
    std::size_t piece = 0;
    bool inPiece = false;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const Step step = decodeAt(text, offset);
        offset = step.end;
        const bool isBreak = step.scalar >= 0 && isLineBreak(static_cast<char32_t>(step.scalar));
        if (isBreak) {
            if (inPiece && ++piece > skippedLines && !out.empty() && pendingCount <= maxScalars) {
                pendingSpace += ' ';
                ++pendingCount;
            }
            inPiece = false;
            continue;
        }
        inPiece = true;
        if (piece < skippedLines) continue;
        const std::string_view bytes = text.substr(step.begin, step.end - step.begin);
        if (step.scalar >= 0 && isWhiteSpaceOrNewline(static_cast<char32_t>(step.scalar))) {
            // More than fits can only end the result, so that much is all it keeps.
            if (out.empty() || pendingCount > maxScalars) continue;
            pendingSpace += bytes;
            ++pendingCount;
            continue;
        }
        if (count + pendingCount + 1 > maxScalars) {
            more = true;
            break;
        }
        out += pendingSpace;
        count += pendingCount;
        pendingSpace.clear();
        pendingCount = 0;
        out += bytes;
        ++count;
    }
    return out;
}

std::string singleDisplayLine(std::string_view text)
{
    static constexpr std::string_view replacement = "\uFFFD";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const Step step = decodeAt(text, offset);
        offset = step.end;
        const auto type = step.scalar < 0 ? U_CONTROL_CHAR : static_cast<UCharCategory>(u_charType(step.scalar));
        if (type == U_CONTROL_CHAR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR) {
            shown += replacement;
        } else {
            shown += text.substr(step.begin, step.end - step.begin);
        }
    }
    return shown;
}

} // namespace brimvale
