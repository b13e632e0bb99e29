#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

// A 128-bit universally unique identifier, compared by value.
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    Uuid() = default; // the nil identifier
    explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    // A random version-4 identifier from the system's cryptographic random source.
    static Uuid random();
    // Reads the canonical 8-4-4-4-12 form, upper- or lower-case; anything else gives nothing.
    static std::optional<Uuid> parse(std::string_view text);

    // The canonical 36-character form in upper-case hexadecimal.
    std::string text() const;
    const Bytes& bytes() const { return bytes_; }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    Bytes bytes_{};
};

} // namespace brimvale
