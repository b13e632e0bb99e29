#pragma once

#include "media/ArtworkImage.h"

#include <memory>
#include <string>
#include <string_view>

namespace brimvale {

// The port that turns image files and image bytes into decoded pictures.
//
// Owned by ArtworkCache through std::shared_ptr. Called only on the artwork queue; each call
// blocks it while one image decodes. Returns nullptr for anything that is not a readable image.
// The images it returns are immutable and may be used on any thread.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    virtual std::shared_ptr<const ArtworkImage> decodeFile(const std::string& path) = 0;
    virtual std::shared_ptr<const ArtworkImage> decodeBytes(std::string_view bytes) = 0;
};

// Decodes nothing: the fallback where no image facility exists, and the base of test fakes.
class NullImageDecoder : public ImageDecoder {
public:
    std::shared_ptr<const ArtworkImage> decodeFile(const std::string&) override { return nullptr; }
    std::shared_ptr<const ArtworkImage> decodeBytes(std::string_view) override { return nullptr; }
};

} // namespace brimvale
