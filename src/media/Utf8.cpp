/*
 * Checks a byte string for well-formed UTF-8, stepping over ASCII directly and leaving longer
 * sequences to ICU.
 */
#include "media/Utf8.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace brimvale {

bool isValidUtf8(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int64_t>(bytes.size());
    std::int64_t i = 0;
    while (i < length) {
        if (data[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 scalar;
        // U8_NEXT moves i itself and gives a negative scalar for an ill-formed or truncated
        // sequence.
        U8_NEXT(data, i, length, scalar);
        if (scalar < 0) return false;
    }
    return true;
}

} // namespace brimvale
