#include "platform/qt/QtArtworkImageProvider.h"

#include "platform/qt/QtImageDecoder.h"

#include <mutex>

namespace brimvale {

namespace {

// One request's answer. Qt may delete the response (a view that went away) while the cache is
// still decoding, so the delivery reaches it only through this slot, which the response empties
// on its way out.
class ArtworkResponse final : public QQuickImageResponse {
public:
    struct Slot {
        std::mutex mutex;
        ArtworkResponse* response = nullptr;
    };

    ArtworkResponse(QSize requestedSize)
        : requestedSize_(requestedSize)
        , slot_(std::make_shared<Slot>())
    {
        slot_->response = this;
    }
    ~ArtworkResponse() override
    {
        std::lock_guard lock(slot_->mutex);
        slot_->response = nullptr;
    }

    const std::shared_ptr<Slot>& slot() const { return slot_; }

    static void deliver(const std::shared_ptr<Slot>& slot, const ArtworkCache::Image& image)
    {
        std::lock_guard lock(slot->mutex);
        if (!slot->response) return;
        if (image) {
            const QImage& picture = static_cast<const QtArtworkImage&>(*image).image();
            const QSize size = slot->response->requestedSize_;
            slot->response->image_ =
                size.isValid() && !size.isEmpty()
                    ? picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                    : picture;
        }
        Q_EMIT slot->response->finished();
    }

    QQuickTextureFactory* textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(image_);
    }
    QString errorString() const override { return image_.isNull() ? QStringLiteral("no picture") : QString(); }

private:
    QSize requestedSize_;
    QImage image_;
    std::shared_ptr<Slot> slot_;
};

constexpr auto idEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

} // namespace

QUrl QtArtworkImageProvider::urlFor(const QString& location)
{
    return QUrl(QStringLiteral("image://%1/%2")
                    .arg(QLatin1String(providerId), QString::fromLatin1(location.toUtf8().toBase64(idEncoding))));
}

QtArtworkImageProvider::QtArtworkImageProvider(std::weak_ptr<ArtworkCache> cache, Executor& mainQueue)
    : cache_(std::move(cache))
    , mainQueue_(mainQueue)
{
}

QQuickImageResponse* QtArtworkImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    auto* response = new ArtworkResponse(requestedSize);
    std::string location = QByteArray::fromBase64(id.toLatin1(), idEncoding).toStdString();
    mainQueue_.post([cache = cache_, location = std::move(location), slot = response->slot()] {
        auto strong = cache.lock();
        if (!strong) {
            ArtworkResponse::deliver(slot, nullptr);
            return;
        }
        strong->loadImage(location, [slot](ArtworkCache::Image image) { ArtworkResponse::deliver(slot, image); });
    });
    return response;
}

} // namespace brimvale
