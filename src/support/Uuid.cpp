/*
 * Makes, reads and prints 16-byte identifiers. Random ones are filled from the kernel and then
 * stamped with their version and variant bits. Parsing and printing place the hyphens alike, so
 * printed text reads back to the same value.
 */
#include "support/Uuid.h"

#include "support/Text.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

namespace brimvale {

namespace {

void fillRandom(std::uint8_t* data, std::size_t size)
{
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from the first unfilled byte.
    while (size > 0) {
        const ssize_t got = getrandom(data, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Without a working kernel random source no identifier can be trusted to be unique.
            std::abort();
        }
        data += got;
        size -= static_cast<std::size_t>(got);
    }
}

bool isHyphenPosition(std::size_t i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

} // namespace

Uuid Uuid::random()
{
    Bytes bytes;
    fillRandom(bytes.data(), bytes.size());
    // Only the high bits are replaced: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF in byte 8.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text)
{
    if (text.size() != 36) return std::nullopt;
    Bytes bytes;
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        // Every group has an even number of digits, so a pair starts at 34 at the latest and i + 1
        // stays inside the 36 characters.
        const int high = hexDigitValue(text[i]);
        const int low = hexDigitValue(text[i + 1]);
        if (high < 0 || low < 0 || isHyphenPosition(i + 1)) return std::nullopt;
        bytes[out++] = static_cast<std::uint8_t>(high << 4 | low);
        i += 2;
    }
    return Uuid(bytes);
}

std::string Uuid::text() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // Counted in bytes: 4, 6, 8 and 10 bytes written put the hyphens at characters 8, 13, 18
        // and 23.
        if (i == 4 || i == 6 || i == 8 || i == 10) result += '-';
        result += digits[bytes_[i] >> 4];
        result += digits[bytes_[i] & 0x0F];
    }
    return result;
}

} // namespace brimvale
