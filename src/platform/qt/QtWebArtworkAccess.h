#pragma once

#include <QQmlNetworkAccessManagerFactory>

#include <chrono>
#include <cstdint>

namespace brimvale {

// The network access of a QML engine's web images, bounded: a reply larger than maxBytes (by its
// announced length or by what has arrived) or not finished by the deadline is aborted, so the image
// fails and its view shows the placeholder. A cover's address comes from whatever player is
// playing, and without this bound one address could fill the memory or hold a fetch open for good.
//
// Qt calls create() on its image-loading thread; the factory holds only constants.
class QtWebArtworkAccess final : public QQmlNetworkAccessManagerFactory {
public:
    QtWebArtworkAccess(std::int64_t maxBytes, std::chrono::milliseconds deadline);

    QNetworkAccessManager* create(QObject* parent) override;

private:
    const std::int64_t maxBytes_;
    const std::chrono::milliseconds deadline_;
};

} // namespace brimvale
