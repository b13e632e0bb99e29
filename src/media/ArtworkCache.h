#pragma once

#include "media/ArtworkImage.h"
#include "media/ImageDecoder.h"
#include "support/Queue.h"

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brimvale {

// Decoded cover pictures by location: decoding runs on the artwork queue, results arrive on the
// main queue and are kept in memory so that every view showing a cover shares one decode.
//
// Made with create() and held by std::shared_ptr; queued work holds it weakly. cachedImage and
// loadImage are called on the main queue, which is also the only place the cache is touched,
// so it needs no lock.
class ArtworkCache : public std::enable_shared_from_this<ArtworkCache> {
public:
    using Image = std::shared_ptr<const ArtworkImage>;
    using Completion = std::function<void(Image)>;

    // Where the platform would evict under memory pressure, the cache keeps this many covers, and
    // no more than this many bytes of pixels, dropping the least recently used.
    static constexpr std::size_t capacity = 64;
    static constexpr std::size_t capacityBytes = 8 * 1024 * 1024;
    // The largest "data:" URL decoded, in bytes of its text: a larger one gives no picture.
    static constexpr std::size_t maxDataUrlBytes = 8 * 1024 * 1024;

    // Both queues are borrowed and must outlive the cache.
    static std::shared_ptr<ArtworkCache> create(std::shared_ptr<ImageDecoder> decoder, Executor& mainQueue,
                                                Executor& artworkQueue);

    // True for locations the cache loads: file paths and "data:" image URLs. Web addresses
    // ("http…") go to the views' own web-image loader.
    static bool handles(std::string_view location);

    Image cachedImage(const std::string& location);
    // Delivers the image for `location`: at once when cached, otherwise later on the main queue
    // after decoding on the artwork queue; nullptr when it cannot be read, which is not cached,
    // so the next request tries again. The completion is always called, on the main queue, with
    // nullptr when the cache is gone before the picture is ready.
    void loadImage(const std::string& location, Completion completion);

protected:
    ArtworkCache(std::shared_ptr<ImageDecoder> decoder, Executor& mainQueue, Executor& artworkQueue);

private:
    void store(const std::string& location, Image image);
    Image decode(const std::string& location) const;

    std::shared_ptr<ImageDecoder> decoder_;
    Executor& mainQueue_;
    Executor& artworkQueue_;
    // Most recently used at the front.
    std::list<std::pair<std::string, Image>> entries_;
    std::size_t bytes_ = 0;
    std::unordered_map<std::string, std::list<std::pair<std::string, Image>>::iterator> index_;
};

} // namespace brimvale
