// Feeds arbitrary text as mpris:artUrl and checks what must hold for any player: no crash, and an
// artwork location that is either a local path or one of the accepted URL forms, as given.
#include "platform/linux/mpris/MprisPlayerBackend.h"
#include "support/Text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition) __builtin_trap();
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brimvale;
    const QString artUrl = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto location = MprisPlayerBackend::artworkLocation(artUrl);
    if (!location) return 0;
    require(!location->empty() && isValidUtf8(*location));
    const bool web = startsWithNoCase(*location, "http://") || startsWithNoCase(*location, "https://") ||
                     startsWithNoCase(*location, "data:image/");
    if (startsWithNoCase(artUrl.toStdString(), "file:")) {
        // A file URL becomes a path, never a path with a NUL that a later open would cut short.
        require(location->find('\0') == std::string::npos);
    } else {
        require(web && *location == artUrl.toStdString());
    }
    return 0;
}
