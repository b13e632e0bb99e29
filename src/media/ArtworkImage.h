#pragma once

#include <cstddef>

namespace brimvale {

// A decoded cover picture. The platform's image type lives behind it; the core only passes it on.
class ArtworkImage {
public:
    virtual ~ArtworkImage() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The memory its pixels take.
    virtual std::size_t byteCount() const = 0;
};

} // namespace brimvale
