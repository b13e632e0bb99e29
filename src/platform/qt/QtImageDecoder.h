#pragma once

#include "media/ImageDecoder.h"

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
    // Twice the largest cover the views draw, for screens of two device pixels a point.
    static constexpr int maxSide = 512;

    std::shared_ptr<const ArtworkImage> decodeFile(const std::string& path) override;
    std::shared_ptr<const ArtworkImage> decodeBytes(std::string_view bytes) override;
};

} // namespace brimvale
