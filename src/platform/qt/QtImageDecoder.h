#pragma once

#include "media/ImageDecoder.h"
#include "views/MediaIslandLayout.h"

#include <QImage>

namespace brimvale {

// A cover picture held as a QImage, for the views to draw.
class QtArtworkImage final : public ArtworkImage {
public:
    explicit QtArtworkImage(QImage image)
        : image_(std::move(image))
    {
    }
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    std::size_t byteCount() const override { return static_cast<std::size_t>(image_.sizeInBytes()); }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

// Decodes image files and bytes with Qt's image readers, no larger than maxSide on either side:
// a 3000-pixel cover is decoded straight to a few hundred pixels (JPEG readers scale while they
// decode), so neither its full size nor a scaling of it ever takes memory or time. Safe on any
// thread (the artwork queue).
class QtImageDecoder final : public ImageDecoder {
public:
    // What the views ask for at most: the media tab's cover at twice its size (its view's own
    // margin for sharpness), on a screen of two device pixels a point, for which Qt asks twice the
    // size again.
    static constexpr int maxSide = static_cast<int>(2 * 2 * MediaIslandLayout::artworkSize.width);

    std::shared_ptr<const ArtworkImage> decodeFile(const std::string& path) override;
    std::shared_ptr<const ArtworkImage> decodeBytes(std::string_view bytes) override;
};

} // namespace brimvale
