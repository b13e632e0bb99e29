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
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

// Decodes image files and bytes with Qt's image readers. Safe on any thread (the artwork queue).
class QtImageDecoder final : public ImageDecoder {
public:
    std::shared_ptr<const ArtworkImage> decodeFile(const std::string& path) override;
    std::shared_ptr<const ArtworkImage> decodeBytes(std::string_view bytes) override;
};

} // namespace brimvale
