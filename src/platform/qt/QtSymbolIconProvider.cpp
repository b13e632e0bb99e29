#include "platform/qt/QtSymbolIconProvider.h"

#include "platform/qt/QtConversions.h"
#include "views/SymbolIcons.h"

#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QUrl>

#include <algorithm>

namespace brimvale {

namespace {

// Where qt_add_resources puts our own drawings, one "<symbol name>.svg" each.
constexpr auto bundledSymbolFolder = ":/brimvale/symbols/";

// A glyph never needs more; the bound keeps a stray sourceSize from allocating gigabytes.
constexpr int largestSide = 1024;

struct SymbolRequest {
    QString name;
    QColor color = Qt::white;
};

// "name?color=%23rrggbb&…": QML's encodeURIComponent leaves the colour percent-encoded, while an
// unencoded "#" reaches us as it stands (Qt Quick hands over the fragment too), so both are read.
SymbolRequest parseRequest(const QString& id)
{
    const qsizetype queryStart = id.indexOf(u'?');
    SymbolRequest request{queryStart < 0 ? id : id.left(queryStart)};
    if (queryStart < 0) return request;
    const auto query = QStringView(id).mid(queryStart + 1);
    for (const auto item : query.split(u'&')) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals < 0 || item.left(equals) != u"color") continue;
        const QColor color = QColor::fromString(QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8()));
        if (color.isValid()) request.color = color;
    }
    return request;
}

// The glyph scaled to fit the image and centred in it, keeping its proportions.
QRectF glyphFrame(const QSize& image, const QSizeF& glyph)
{
    const QSizeF fitted = glyph.scaled(QSizeF(image), Qt::KeepAspectRatio);
    return {QPointF((image.width() - fitted.width()) / 2, (image.height() - fitted.height()) / 2), fitted};
}

// Draws the theme icon for the symbol, if the theme has one; false leaves the painter untouched.
bool drawThemeIcon(QPainter& painter, const QString& symbol, const QSize& pixels)
{
    const auto iconName = freedesktopIconName(symbol.toStdString());
    if (!iconName) return false;
    const QString name = toQString(*iconName);
    if (!QIcon::hasThemeIcon(name)) return false;
    const QPixmap pixmap = QIcon::fromTheme(name).pixmap(pixels, 1.0);
    if (pixmap.isNull()) return false;
    // A theme without a large enough size hands back a smaller picture; it is stretched to the
    // size asked for so the glyph takes the same room as ours beside it.
    painter.drawPixmap(glyphFrame(pixels, pixmap.size()), pixmap, QRectF(pixmap.rect()));
    return true;
}

void drawBundledIcon(QPainter& painter, const QString& symbol, const QSize& pixels)
{
    // Most unknown names are simply not ours; only a drawing that exists is handed to the renderer,
    // which would warn about every missing file.
    const QString path = QLatin1String(bundledSymbolFolder) + symbol + QLatin1String(".svg");
    if (!QFile::exists(path)) return;
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return;
    renderer.render(&painter, glyphFrame(pixels, renderer.viewBoxF().size()));
}

} // namespace

QtSymbolIconProvider::QtSymbolIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage QtSymbolIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const SymbolRequest request = parseRequest(id);
    const QSize pixels = pixelSize(requestedSize);
    if (size) *size = pixels;
    return glyph(request.name, request.color, pixels);
}

QSize QtSymbolIconProvider::pixelSize(const QSize& requested)
{
    // Icons are square, so one given side stands for both.
    int width = requested.width() > 0 ? requested.width() : requested.height();
    int height = requested.height() > 0 ? requested.height() : requested.width();
    if (width <= 0) width = height = defaultSize;
    return {std::min(width, largestSide), std::min(height, largestSide)};
}

QImage QtSymbolIconProvider::glyph(const QString& symbol, const QColor& color, const QSize& pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    // Symbol names never hold a "/"; one that does would reach other files in the resources.
    if (symbol.isEmpty() || symbol.contains(u'/')) return image;

    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!drawThemeIcon(painter, symbol, pixels)) drawBundledIcon(painter, symbol, pixels);
    // Keep the glyph's coverage and replace its colours: a coloured theme icon reads as a glyph.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

} // namespace brimvale
