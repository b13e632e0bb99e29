/*
 * Serves cover pictures from a least-recently-used memory cache and decodes the missing ones in
 * the background. A request first looks in the cache; a miss posts a decode to the artwork queue,
 * whose result is posted back to the main queue, stored there and handed to the completion. The
 * list holds the pictures in order of use and the map finds their list nodes by location, so both
 * must change together, along with the running byte total.
 */
#include "media/ArtworkCache.h"

#include "support/Base64.h"

namespace brimvale {

std::shared_ptr<ArtworkCache> ArtworkCache::create(std::shared_ptr<ImageDecoder> decoder, Executor& mainQueue,
                                                   Executor& artworkQueue)
{
    // The constructor is protected, which std::make_shared could not call.
    return std::shared_ptr<ArtworkCache>(new ArtworkCache(std::move(decoder), mainQueue, artworkQueue));
}

ArtworkCache::ArtworkCache(std::shared_ptr<ImageDecoder> decoder, Executor& mainQueue, Executor& artworkQueue)
    : decoder_(std::move(decoder))
    , mainQueue_(mainQueue)
    , artworkQueue_(artworkQueue)
{
}

bool ArtworkCache::handles(std::string_view location)
{
    return !location.empty() && !location.starts_with("http");
}

ArtworkCache::Image ArtworkCache::cachedImage(const std::string& location)
{
    const auto found = index_.find(location);
    if (found == index_.end()) return nullptr;
    // Splicing relinks the node without copying it, so the iterator held in the index stays valid.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->second;
}

void ArtworkCache::loadImage(const std::string& location, Completion completion)
{
    if (Image cached = cachedImage(location)) {
        completion(std::move(cached));
        return;
    }
    // A view waiting for its picture must hear back even if the cache goes meanwhile; the main
    // queue outlives the cache, so it is captured on its own.
    std::weak_ptr<ArtworkCache> weak = weak_from_this();
    Executor& mainQueue = mainQueue_;
    artworkQueue_.post([weak, &mainQueue, location, completion = std::move(completion)]() mutable {
        Image image;
        if (auto self = weak.lock()) image = self->decode(location);
        mainQueue.post([weak, location = std::move(location), image, completion = std::move(completion)] {
            auto self = weak.lock();
            if (!self) {
                completion(nullptr);
                return;
            }
            // A failed decode must not reach store, which dereferences the image.
            if (image) self->store(location, image);
            completion(image);
        });
    });
}

ArtworkCache::Image ArtworkCache::decode(const std::string& location) const
{
    static constexpr std::string_view dataScheme = "data:";
    if (!location.starts_with(dataScheme)) return decoder_->decodeFile(location);
    if (location.size() > maxDataUrlBytes) return nullptr;
    // data:[<media type>][;base64],<payload> — players send covers inline this way. Only
    // base64 image payloads are pictures worth decoding.
    const auto comma = location.find(',');
    if (comma == std::string::npos) return nullptr;
    // For "data:image/png;base64,AAAA" the comma is at 21, so the header is the 16 characters
    // "image/png;base64".
    const std::string_view header = std::string_view(location).substr(dataScheme.size(), comma - dataScheme.size());
    if (!header.starts_with("image/") || !header.ends_with(";base64")) return nullptr;
    const auto bytes = base64Decode(std::string_view(location).substr(comma + 1));
    if (!bytes) return nullptr;
    return decoder_->decodeBytes(*bytes);
}

void ArtworkCache::store(const std::string& location, Image image)
{
    bytes_ += image->byteCount();
    // Two requests for one location can both miss before either decode ends; the second result
    // then replaces the first, and the old size comes off the total.
    if (const auto found = index_.find(location); found != index_.end()) {
        bytes_ -= found->second->second->byteCount();
        found->second->second = std::move(image);
        entries_.splice(entries_.begin(), entries_, found->second);
    } else {
        entries_.emplace_front(location, std::move(image));
        index_[location] = entries_.begin();
    }
    // The newest stays, however large: it is the one a view is waiting for.
    while (entries_.size() > 1 && (entries_.size() > capacity || bytes_ > capacityBytes)) {
        // The size and key are read from the node before it is popped. With 10 MiB held and a 20
        // MiB cover added, the older one goes and the total stays at 20 MiB.
        bytes_ -= entries_.back().second->byteCount();
        index_.erase(entries_.back().first);
        entries_.pop_back();
    }
}

} // namespace brimvale
