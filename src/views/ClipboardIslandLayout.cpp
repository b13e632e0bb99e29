/*
 * Works out a clipboard row's shortened text and the width left for it.
 */
#include "views/ClipboardIslandLayout.h"

#include "support/Text.h"

#include <algorithm>

namespace brimvale {

std::string ClipboardRowStyle::displayText(std::string_view text)
{
    const std::string_view line = firstLine(text, displayedScalars);
    std::string shown(line);
    if (line.size() < text.size()) shown += "\u2026";
    return shown;
}

double ClipboardRowStyle::maxTextWidth(double rowWidth, double pillWidth)
{
    // A row of 200 with a pill of 60 leaves 104.
    return std::max(0.0, rowWidth - 2 * padding - pillWidth - spacerMinLength - 2 * spacing);
}

} // namespace brimvale
