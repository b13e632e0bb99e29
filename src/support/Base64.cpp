/*
 * Converts bytes to padded base64 text and back, three bytes to four characters. The encoder
 * indexes the alphabet directly; the decoder looks characters up in the inverse table, built from
 * that same alphabet at compile time.
 */
#include "support/Base64.h"

#include <array>
#include <cstdint>

namespace brimvale {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> decodingTable()
{
    std::array<std::int8_t, 256> table{};
    // Zero is the value of 'A', so -1 marks bytes outside the alphabet, '=' included.
    table.fill(-1);
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto sextets = decodingTable();

} // namespace

std::string base64Encode(std::string_view bytes)
{
    // Written in place into a string of the final size: appending a character at a time costs a
    // capacity check each, which for the notes' megabytes is most of the time.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* at = out.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Going through uint8_t keeps bytes from 0x80 up from sign-extending over their
        // neighbours.
        const std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16 | std::uint32_t(std::uint8_t(bytes[i + 1])) << 8 |
                                std::uint8_t(bytes[i + 2]);
        *at++ = alphabet[n >> 18 & 63];
        *at++ = alphabet[n >> 12 & 63];
        *at++ = alphabet[n >> 6 & 63];
        *at++ = alphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // Places not written here keep the '=' the string was filled with: "M" becomes "TQ==".
    if (rest > 0) {
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        *at++ = alphabet[n >> 18 & 63];
        *at++ = alphabet[n >> 12 & 63];
        if (rest == 2) *at = alphabet[n >> 6 & 63];
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text)
{
    // Empty text passes and decodes to an empty string.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        std::uint32_t n = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const auto c = static_cast<unsigned char>(text[i + j]);
            // Anywhere else '=' reaches the table lookup and is refused.
            if (c == '=' && last && j >= 2) {
                ++padding;
                // Shifting for padding too keeps the bytes in place: "TQ==" gives n = 0x4D0000, so
                // only 0x4D is written.
                n <<= 6;
                continue;
            }
            if (padding > 0 || sextets[c] < 0) return std::nullopt;
            n = n << 6 | static_cast<std::uint32_t>(sextets[c]);
        }
        out += static_cast<char>(n >> 16 & 0xFF);
        if (padding < 2) out += static_cast<char>(n >> 8 & 0xFF);
        if (padding < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

} // namespace brimvale
