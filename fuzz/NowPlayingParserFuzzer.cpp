// Feeds arbitrary player output to the parser and the artwork key rules, and checks what must
// hold for any input: no crash, fields taken verbatim, and a cover key that can never leave its
// folder or close the quoted path in the export script.
#include "media/MusicArtworkStore.h"
#include "media/NowPlayingParser.h"
#include "media/PlayerScripts.h"
#include "support/Text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brimvale;
    const std::string_view output(reinterpret_cast<const char*>(data), size);

    const auto track = NowPlayingParser::parse(output);
    if (track) {
        require(output.starts_with(track->title));
        require(track->title.find('\n') == std::string::npos && track->source.find('\n') == std::string::npos);
        if (track->artworkLocation) require(!track->artworkLocation->empty());

        const std::string key = MusicArtworkStore::sanitized(
            MusicArtworkStore::key(track->artworkLocation.value_or(""), track->title, track->artist));
        require(isValidUtf8(key));
        require(key.find_first_of("/\\\".\n\r ") == std::string::npos);
        const std::string script = PlayerScripts::artworkExport("/tmp/brimvale-art-" + key + ".jpg");
        require(script.size() == 246 + 18 + key.size() + 4 + 173);
    }
    const std::string position = PlayerScripts::positionText(NowPlayingParser::decimal(output));
    require(position.find('.') != std::string::npos);
    return 0;
}
