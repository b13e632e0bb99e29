#include "platform/qt/QtImageDecoder.h"

#include <QByteArray>
#include <QString>

#include <filesystem>

namespace brimvale {

namespace {

std::shared_ptr<const ArtworkImage> wrap(QImage image)
{
    if (image.isNull()) return nullptr;
    return std::make_shared<QtArtworkImage>(std::move(image));
}

} // namespace

std::shared_ptr<const ArtworkImage> QtImageDecoder::decodeFile(const std::string& path)
{
    // A player names the file: only an ordinary file is read, since a pipe or a device such as
    // /dev/zero would keep the artwork queue reading forever.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    // The exported covers end in ".jpg" whatever they hold, so the format comes from the content.
    return wrap(QImage(QString::fromStdString(path)));
}

std::shared_ptr<const ArtworkImage> QtImageDecoder::decodeBytes(std::string_view bytes)
{
    return wrap(QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))));
}

} // namespace brimvale
