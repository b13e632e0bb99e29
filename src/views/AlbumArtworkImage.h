#pragma once

#include "model/Color.h"
#include "views/ViewStyle.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

// The rules of the cover picture: where its picture comes from, and the gradient with a note glyph
// that stands in while there is none.

// What brings the picture for a location up to date.
enum class ArtworkSource {
    // Nothing to load: the loaded picture is dropped and the placeholder shows.
    none,
    // A web address: the view's own web-image loader fetches it; the loaded picture is dropped.
    web,
    // A file path (or data URL): ArtworkCache, at once when cached, otherwise asynchronously.
    cache,
};

// Absent or empty → none; beginning with "http" → web when it is a valid http(s) URL, none when not;
// anything else → cache.
ArtworkSource artworkSource(const std::optional<std::string>& location);

// The layer drawn over the gradient.
enum class ArtworkTopLayer { loadedImage, webImage, placeholder };

// The loaded picture wins; then a valid web address (which shows the placeholder itself while
// loading or after a failure); otherwise the placeholder.
ArtworkTopLayer artworkTopLayer(const std::optional<std::string>& location, bool hasLoadedImage);

// A URL with the scheme http or https (either case), "://", and a non-empty host, optionally with
// user information, a port of digits, and a path, query and fragment. Spaces, control characters,
// non-ASCII bytes, characters that must be escaped and broken percent escapes make it invalid.
bool isValidHttpUrl(std::string_view text);

// What the views' web-image loader fetches at most. A player may point anywhere: a cover whose body
// is larger, or that has not wholly arrived by the deadline, is abandoned and the placeholder shows,
// so that no address can fill the memory or hold a fetch open for good.
struct WebArtworkLimits {
    static constexpr std::int64_t maxBytes = 8 * 1024 * 1024;
    static constexpr std::chrono::milliseconds deadline{5000};
};

struct ArtworkPlaceholder {
    // From the top-leading to the bottom-trailing corner, in this order.
    static constexpr std::array<Color, 3> gradient{standardColors::teal, standardColors::indigo, standardColors::pink};
    static constexpr std::string_view glyphName = "music.note";
    static constexpr FontStyle glyphFont{18, FontWeight::bold};
    static constexpr Color glyphColor = standardColors::white.withOpacity(0.9);
};

} // namespace brimvale
