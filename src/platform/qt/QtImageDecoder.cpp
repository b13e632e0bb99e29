#include "platform/qt/QtImageDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>

#include <filesystem>

namespace brimvale {

namespace {

std::shared_ptr<const ArtworkImage> decode(QImageReader& reader)
{
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > QtImageDecoder::maxSide || size.height() > QtImageDecoder::maxSide))
        reader.setScaledSize(size.scaled(QtImageDecoder::maxSide, QtImageDecoder::maxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    // A reader that cannot tell the size before decoding, or cannot scale, leaves it to us here,
    // still on the artwork queue.
    if (image.width() > QtImageDecoder::maxSide || image.height() > QtImageDecoder::maxSide)
        image = image.scaled(QtImageDecoder::maxSide, QtImageDecoder::maxSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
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
    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    return decode(reader);
}

std::shared_ptr<const ArtworkImage> QtImageDecoder::decodeBytes(std::string_view bytes)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    return decode(reader);
}

} // namespace brimvale
