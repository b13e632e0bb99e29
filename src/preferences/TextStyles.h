#pragma once

#include "views/ViewStyle.h"

namespace brimvale {

// The text styles the settings form names, as sizes and weights of the system font. On Linux the
// system font is the desktop's interface font, whatever fontconfig gives Qt for its default; the
// styles keep the sizes they have in a macOS form, so the form keeps its proportions whatever the
// font. A monospaced text (the colour code) takes fontconfig's "monospace".
enum class TextStyle { title2, headline, body, callout, subheadline, caption };

// title-2 17, headline 13 bold, body 13, callout 12, subheadline 11, caption 10, in points.
constexpr FontStyle systemFont(TextStyle style)
{
    switch (style) {
    case TextStyle::title2: return {17};
    case TextStyle::headline: return {13, FontWeight::bold};
    case TextStyle::body: return {13};
    case TextStyle::callout: return {12};
    case TextStyle::subheadline: return {11};
    case TextStyle::caption: return {10};
    }
    return {13};
}

} // namespace brimvale
