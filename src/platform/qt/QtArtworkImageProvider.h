#pragma once

#include "media/ArtworkCache.h"
#include "support/Queue.h"

#include <QQuickAsyncImageProvider>
#include <QUrl>

#include <memory>

namespace brimvale {

// Cover pictures for QML through the artwork cache (for a file path or a "data:" image), so a cover is decoded once,
// off the main thread, and shared by every view that shows it. Qt asks on its image thread; the cache is asked on the
// main queue.
//
// Owned by the QML engine. Holds the cache weakly: once the cache is gone every request ends
// with no picture, and the view keeps its placeholder. The main queue must outlive the provider.
class QtArtworkImageProvider final : public QQuickAsyncImageProvider {
public:
    static constexpr auto providerId = "artwork";

    QtArtworkImageProvider(std::weak_ptr<ArtworkCache> cache, Executor& mainQueue);

    // The image URL of a location. The location travels base64url-encoded, so that no character
    // of a file name ("#", "?", "%") can change what the URL means.
    static QUrl urlFor(const QString& location);

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    std::weak_ptr<ArtworkCache> cache_;
    Executor& mainQueue_;
};

} // namespace brimvale
