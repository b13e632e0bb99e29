#pragma once

#include <string_view>

namespace brimvale {

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
// A NUL byte is a valid character.
bool isValidUtf8(std::string_view bytes);

} // namespace brimvale
