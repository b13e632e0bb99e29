#pragma once

#include "model/ModelTypes.h"

#include <QImage>
#include <QMimeType>
#include <QQuickImageProvider>
#include <QUrl>

namespace brimvale {

// What a shelved file's icon is drawn from: the icon theme's names for the file's MIME type.
// Finding them reads the file system (the file's status and first bytes), which on a stalled
// network mount takes as long as the mount stalls; drawing them reads only the icon theme.
struct FileIconNames {
    // The type's own icon, and the icon of its kind of type ("x-office-document").
    QString name;
    QString genericName;

    friend bool operator==(const FileIconNames&, const FileIconNames&) = default;
};

// Serves the icon of a file on the shelf to QML, in colour, as the desktop's file manager shows
// it: the icon theme's icon for the file's MIME type, else the theme's icon for its kind of type,
// else the generic document (the theme's, or our own glyph when the theme has none). A location
// whose file has gone, or that is no file of this machine, gets the generic document too.
// The image is as large as the Image's sourceSize, as symbols are (QtSymbolIconProvider).
//
// The image URL names the icon, not the file: the file's type is found first, off the GUI thread
// (QtShelfListModel), so that drawing never touches the file. The engine owns the provider once it
// is added. Requests run on the GUI thread (QIcon's theme lookup is not thread-safe), so these
// Images stay synchronous.
class QtFileIconProvider final : public QQuickImageProvider {
public:
    static constexpr auto providerId = "fileicon";

    QtFileIconProvider();

    // The image URL of an icon. The names travel base64url-encoded, so that no character can
    // change what the URL means.
    static QUrl urlFor(const FileIconNames& names);
    // The MIME type of the file at `location`, read from its name and, for an ordinary file whose
    // name Qt can spell, its first bytes; invalid when there is no such file here. Any thread; it
    // waits for the file system.
    static QMimeType mimeType(const Url& location);
    // The icon names of a type; those of any file (application/octet-stream) for an invalid one.
    // Any thread.
    static FileIconNames namesFor(const QMimeType& type);
    // The icon, `pixels` large. GUI thread.
    static QImage icon(const FileIconNames& names, const QSize& pixels);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace brimvale
