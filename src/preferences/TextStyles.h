#pragma once

#include "views/ViewStyle.h"

#include <array>
#include <string_view>

namespace brimvale {

// The text styles the settings form names, as sizes and weights of the system font. On Linux the
// system font is the desktop's interface font, whatever fontconfig gives Qt for its default; the
// styles keep the sizes they have in a macOS form, so the form keeps its proportions whatever the
// font. A monospaced text (the colour code) takes fontconfig's "monospace".
enum class TextStyle { title2, headline, body, callout, subheadline, caption };

inline constexpr std::array<TextStyle, 6> allTextStyles{TextStyle::title2,  TextStyle::headline,    TextStyle::body,
                                                        TextStyle::callout, TextStyle::subheadline, TextStyle::caption};

constexpr std::string_view name(TextStyle style)
{
    switch (style) {
    case TextStyle::title2: return "title2";
    case TextStyle::headline: return "headline";
    case TextStyle::body: return "body";
    case TextStyle::callout: return "callout";
    case TextStyle::subheadline: return "subheadline";
    case TextStyle::caption: return "caption";
    }
    return "body";
}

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
