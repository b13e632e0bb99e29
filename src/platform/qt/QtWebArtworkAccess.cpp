#include "platform/qt/QtWebArtworkAccess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace brimvale {

namespace {

class BoundedNetworkAccess final : public QNetworkAccessManager {
public:
    BoundedNetworkAccess(std::int64_t maxBytes, std::chrono::milliseconds deadline, QObject* parent)
        : QNetworkAccessManager(parent)
        , maxBytes_(maxBytes)
        , deadline_(deadline)
    {
    }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoingData) override
    {
        QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, outgoingData);
        const auto abandon = [reply](const char* why) {
            if (!reply->isRunning()) return;
            qInfo("Brimvale: a web cover %s was abandoned", why);
            reply->abort();
        };
        const std::int64_t maxBytes = maxBytes_;
        // The announced length stops a large body before any of it is kept; what has arrived stops one
        // that announced none, or less than it sends. The loader reads the body only once it is
        // whole, so all that arrived is still waiting in the reply; readyRead, unlike the download
        // progress, is never held back by Qt.
        connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, abandon, maxBytes] {
            bool known = false;
            const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            if (known && length > maxBytes) abandon("larger than the limit");
        });
        connect(reply, &QNetworkReply::readyRead, reply, [reply, abandon, maxBytes] {
            if (reply->bytesAvailable() > maxBytes) abandon("larger than the limit");
        });
        QTimer::singleShot(deadline_, reply, [abandon] { abandon("slower than the deadline"); });
        return reply;
    }

private:
    const std::int64_t maxBytes_;
    const std::chrono::milliseconds deadline_;
};

} // namespace

QtWebArtworkAccess::QtWebArtworkAccess(std::int64_t maxBytes, std::chrono::milliseconds deadline)
    : maxBytes_(maxBytes)
    , deadline_(deadline)
{
}

QNetworkAccessManager* QtWebArtworkAccess::create(QObject* parent)
{
    return new BoundedNetworkAccess(maxBytes_, deadline_, parent);
}

} // namespace brimvale
