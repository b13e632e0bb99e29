/*
 * Decides where a cover picture comes from and which layer is drawn, from the arguments alone. The
 * layer choice asks for the source, which sends text beginning with "http" through the URL check
 * and leaves other locations to ArtworkCache. The URL check tests the characters of the whole text
 * first, then takes it apart from scheme to host.
 */
#include "views/AlbumArtworkImage.h"

#include "media/ArtworkCache.h"
#include "support/Text.h"

#include <algorithm>

namespace brimvale {

namespace {

// Only a prefix test: "http.png" passes here too, and the URL check then turns it into no source.
bool isWebLocation(std::string_view location)
{
    return location.starts_with("http");
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase)
{
    // Only the first argument is folded, so the second must already be lower-case. Unequal lengths
    // never match, which keeps "https" apart from "http".
    return std::ranges::equal(text, lowerCase, [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

bool isAlphaNumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Characters a URL may carry unescaped anywhere (unreserved, sub-delimiters and the delimiters).
bool isUrlCharacter(char c)
{
    return isAlphaNumeric(c) || std::string_view("-._~!$&'()*+,;=:@/?#[]%").find(c) != std::string_view::npos;
}

bool hasValidPercentEscapes(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // Both digits must exist before they are read: "%4" at the end of the text fails on the
        // length, "%4G" on its last character.
        if (i + 2 >= text.size() || hexDigitValue(text[i + 1]) < 0 || hexDigitValue(text[i + 2]) < 0) return false;
        i += 2;
    }
    return true;
}

// A registered name (letters, digits, "-._~", sub-delimiters, escapes) or a bracketed IPv6 literal.
bool isValidHost(std::string_view host)
{
    if (host.empty()) return false;
    if (host.front() == '[') {
        // At least one character must stand between the brackets, so "[]" is refused. The content
        // is checked by character, not parsed as an address.
        if (host.size() < 3 || host.back() != ']') return false;
        return std::ranges::all_of(host.substr(1, host.size() - 2),
                                   [](char c) { return hexDigitValue(c) >= 0 || c == ':' || c == '.'; });
    }
    return std::ranges::all_of(host, [](char c) {
        return isAlphaNumeric(c) || std::string_view("-._~!$&'()*+,;=%").find(c) != std::string_view::npos;
    });
}

} // namespace

bool isValidHttpUrl(std::string_view text)
{
    // Escapes are checked here for the whole text, which is why the host check can accept '%'
    // without looking at what follows.
    if (!std::ranges::all_of(text, isUrlCharacter) || !hasValidPercentEscapes(text)) return false;
    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    const auto scheme = text.substr(0, schemeEnd);
    if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) return false;

    std::string_view authority = text.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // User information goes before the port is sought; otherwise the colon in "user:pw@host" would
    // be taken for the port's.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    // The port follows the last colon outside an IPv6 literal's brackets.
    if (const auto colon = authority.rfind(':');
        colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        host = authority.substr(0, colon);
        // "[::1]:8080" gives the host "[::1]" and the port "8080". An empty port, as in "host:",
        // passes.
        const auto port = authority.substr(colon + 1);
        if (!std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; })) return false;
    }
    return isValidHost(host);
}

ArtworkSource artworkSource(const std::optional<std::string>& location)
{
    if (!location) return ArtworkSource::none;
    if (isWebLocation(*location)) return isValidHttpUrl(*location) ? ArtworkSource::web : ArtworkSource::none;
    return ArtworkCache::handles(*location) ? ArtworkSource::cache : ArtworkSource::none;
}

ArtworkTopLayer artworkTopLayer(const std::optional<std::string>& location, bool hasLoadedImage)
{
    if (hasLoadedImage) return ArtworkTopLayer::loadedImage;
    return artworkSource(location) == ArtworkSource::web ? ArtworkTopLayer::webImage : ArtworkTopLayer::placeholder;
}

} // namespace brimvale
