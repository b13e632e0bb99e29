#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

// Standard base64 with padding (RFC 4648, section 4).
std::string base64Encode(std::string_view bytes);
// Strict decoding: padding required, no white space, no other alphabet; anything else gives nothing.
std::optional<std::string> base64Decode(std::string_view text);

} // namespace brimvale
