#pragma once

#include "model/ModelTypes.h"

#include <QImage>
#include <QMimeType>
#include <QQuickImageProvider>
#include <QUrl>

namespace brimvale {

// Serves the icon of a file on the shelf to QML, in colour, as the desktop's file manager shows
// it: the icon theme's icon for the file's MIME type, else the theme's icon for its kind of type,
// else the generic document (the theme's, or our own glyph when the theme has none). A location
// whose file has gone, or that is no file of this machine, gets the generic document too.
// The image is as large as the Image's sourceSize, as symbols are (QtSymbolIconProvider).
//
// The engine owns the provider once it is added. Requests run on the GUI thread (QIcon's theme
// lookup is not thread-safe), so these Images stay synchronous.
class QtFileIconProvider final : public QQuickImageProvider {
public:
    static constexpr auto providerId = "fileicon";

    QtFileIconProvider();

    // The image URL of a location. The location travels base64url-encoded, so that no character
    // of a file name ("#", "?", "%") can change what the URL means.
    static QUrl urlFor(const Url& location);
    // The MIME type of the file at `location`, read from its name and, for an ordinary file whose
    // name Qt can spell, its first bytes; invalid when there is no such file here.
    static QMimeType mimeType(const Url& location);
    // The icon, `pixels` large.
    static QImage icon(const Url& location, const QSize& pixels);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace brimvale
