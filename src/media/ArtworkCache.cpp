#include "media/ArtworkCache.h"

#include "support/Base64.h"

namespace brimvale {

std::shared_ptr<ArtworkCache> ArtworkCache::create(std::shared_ptr<ImageDecoder> decoder, Executor& mainQueue,
                                                   std::shared_ptr<Executor> artworkQueue)
{
    return std::shared_ptr<ArtworkCache>(new ArtworkCache(std::move(decoder), mainQueue, std::move(artworkQueue)));
}

ArtworkCache::ArtworkCache(std::shared_ptr<ImageDecoder> decoder, Executor& mainQueue,
                           std::shared_ptr<Executor> artworkQueue)
    : decoder_(std::move(decoder))
    , mainQueue_(mainQueue)
    , artworkQueue_(std::move(artworkQueue))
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
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->second;
}

void ArtworkCache::loadImage(const std::string& location, Completion completion)
{
    if (Image cached = cachedImage(location)) {
        completion(std::move(cached));
        return;
    }
    std::weak_ptr<ArtworkCache> weak = weak_from_this();
    artworkQueue_->post([weak, location, completion = std::move(completion)]() mutable {
        // Held for the whole task, so the main queue, which outlives the cache, is still there.
        auto self = weak.lock();
        if (!self) return;
        Image image = self->decode(location);
        self->mainQueue_.post([weak, location = std::move(location), image, completion = std::move(completion)] {
            auto self = weak.lock();
            if (!self) return;
            if (image) self->store(location, image);
            completion(image);
        });
    });
}

ArtworkCache::Image ArtworkCache::decode(const std::string& location) const
{
    static constexpr std::string_view dataScheme = "data:";
    if (!location.starts_with(dataScheme)) return decoder_->decodeFile(location);
    // data:[<media type>][;base64],<payload> — players send covers inline this way. Only
    // base64 image payloads are pictures worth decoding.
    const auto comma = location.find(',');
    if (comma == std::string::npos) return nullptr;
    const std::string_view header = std::string_view(location).substr(dataScheme.size(), comma - dataScheme.size());
    if (!header.starts_with("image/") || !header.ends_with(";base64")) return nullptr;
    const auto bytes = base64Decode(std::string_view(location).substr(comma + 1));
    if (!bytes) return nullptr;
    return decoder_->decodeBytes(*bytes);
}

void ArtworkCache::store(const std::string& location, Image image)
{
    if (const auto found = index_.find(location); found != index_.end()) {
        found->second->second = std::move(image);
        entries_.splice(entries_.begin(), entries_, found->second);
        return;
    }
    entries_.emplace_front(location, std::move(image));
    index_[location] = entries_.begin();
    if (entries_.size() > capacity) {
        index_.erase(entries_.back().first);
        entries_.pop_back();
    }
}

} // namespace brimvale
