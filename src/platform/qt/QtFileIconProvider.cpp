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

QUrl QtFileIconProvider::urlFor(const FileIconNames& names)
{
    const QByteArray id = (names.name + QLatin1Char('\n') + names.genericName).toUtf8().toBase64(idEncoding);
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(providerId), QString::fromLatin1(id)));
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

FileIconNames QtFileIconProvider::namesFor(const QMimeType& type)
{
    const QMimeType known =
        type.isValid() ? type : QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream"));
    return {known.iconName(), known.genericIconName()};
}

QImage QtFileIconProvider::icon(const FileIconNames& names, const QSize& pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (drawThemeIcon(image, names.name) || drawThemeIcon(image, names.genericName)) return image;
    return QtSymbolIconProvider::glyph(toQString(ShelfTileStyle::genericIconName), toQColor(primaryLabelColor), pixels);
}

QImage QtFileIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QSize pixels = QtSymbolIconProvider::pixelSize(requestedSize);
    if (size) *size = pixels;
    const QStringList names =
        QString::fromUtf8(QByteArray::fromBase64(id.toLatin1(), idEncoding)).split(QLatin1Char('\n'));
    return icon({names.value(0), names.value(1)}, pixels);
}

} // namespace brimvale
