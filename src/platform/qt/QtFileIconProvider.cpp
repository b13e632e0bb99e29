#include "platform/qt/QtFileIconProvider.h"

#include "platform/qt/QtSymbolIconProvider.h"
#include "views/ShelfIslandLayout.h"
#include "views/ViewStyle.h"

#include "platform/qt/QtConversions.h"

#include <QFile>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>

#include <sys/stat.h>

namespace brimvale {

namespace {

constexpr auto idEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Draws the theme's icon of that name fitted and centred in the image; false when the theme has
// none.
bool drawThemeIcon(QImage& image, const QString& name)
{
    if (name.isEmpty() || !QIcon::hasThemeIcon(name)) return false;
    const QPixmap pixmap = QIcon::fromTheme(name).pixmap(image.size(), 1.0);
    if (pixmap.isNull()) return false;
    // A theme without a large enough size hands back a smaller picture: it is stretched to the
    // size asked for, so every tile's icon takes the same room.
    const QSize fitted = pixmap.size().scaled(image.size(), Qt::KeepAspectRatio);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawPixmap(
        QRect(QPoint((image.width() - fitted.width()) / 2, (image.height() - fitted.height()) / 2), fitted), pixmap);
    return true;
}

} // namespace

QtFileIconProvider::QtFileIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QUrl QtFileIconProvider::urlFor(const Url& location)
{
    return QUrl(QStringLiteral("image://%1/%2")
                    .arg(QLatin1String(providerId),
                         QString::fromLatin1(QByteArray::fromStdString(location.text).toBase64(idEncoding))));
}

QMimeType QtFileIconProvider::mimeType(const Url& location)
{
    const auto path = location.filePath();
    // A NUL would end the path early and name another file.
    if (!path || path->find('\0') != std::string::npos) return {};
    struct stat status {};
    if (::stat(path->c_str(), &status) != 0) return {};

    const QMimeDatabase database;
    if (S_ISDIR(status.st_mode)) return database.mimeTypeForName(QStringLiteral("inode/directory"));
    // Qt spells file names in UTF-8: a name of other bytes would reach another file, or none, so
    // its type is read from the name alone.
    const QString name = QFile::decodeName(QByteArray::fromStdString(*path));
    if (QFile::encodeName(name).toStdString() != *path) {
        return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    }
    return database.mimeTypeForFile(name);
}

QImage QtFileIconProvider::icon(const Url& location, const QSize& pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QMimeType type = mimeType(location);
    if (!type.isValid()) type = QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream"));
    if (drawThemeIcon(image, type.iconName()) || drawThemeIcon(image, type.genericIconName())) return image;
    return QtSymbolIconProvider::glyph(toQString(ShelfTileStyle::genericIconName), toQColor(primaryLabelColor), pixels);
}

QImage QtFileIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QSize pixels = QtSymbolIconProvider::pixelSize(requestedSize);
    if (size) *size = pixels;
    const QByteArray text = QByteArray::fromBase64(id.toLatin1(), idEncoding);
    return icon(Url{text.toStdString(), ""}, pixels);
}

} // namespace brimvale
