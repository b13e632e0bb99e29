#include "platform/qt/QtArtworkImageProvider.h"

#include "platform/qt/QtImageDecoder.h"

#include <QThreadPool>

#include <mutex>

namespace brimvale {

namespace {

// One request's answer. Qt may delete the response (a view that went away) while the cache is
// still decoding, so the delivery reaches it only through this slot, which the response empties
// on its way out.
class ArtworkResponse final : public QQuickImageResponse {
public:
    struct Slot {
        explicit Slot(QSize requestedSize)
            : requestedSize(requestedSize)
        {
        }
        const QSize requestedSize;
        std::mutex mutex;
        ArtworkResponse* response = nullptr;
    };

    explicit ArtworkResponse(QSize requestedSize)
        : slot_(std::make_shared<Slot>(requestedSize))
    {
        slot_->response = this;
    }
    ~ArtworkResponse() override
    {
        std::lock_guard lock(slot_->mutex);
        slot_->response = nullptr;
    }

    const std::shared_ptr<Slot>& slot() const { return slot_; }

    // Scales the picture to the size the view asked for on a pool thread, never on the GUI thread
    // the cache answers on, and hands it over.
    static void deliver(const std::shared_ptr<Slot>& slot, const ArtworkCache::Image& image)
    {
        QThreadPool::globalInstance()->start([slot, image] {
            QImage picture;
            if (image) {
                picture = static_cast<const QtArtworkImage&>(*image).image();
                const QSize size = slot->requestedSize;
                if (size.isValid() && !size.isEmpty())
                    picture = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            }
            std::lock_guard lock(slot->mutex);
            if (!slot->response) return;
            slot->response->image_ = std::move(picture);
            Q_EMIT slot->response->finished();
        });
    }

    QQuickTextureFactory* textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(image_);
    }
    QString errorString() const override { return image_.isNull() ? QStringLiteral("no picture") : QString(); }

private:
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
