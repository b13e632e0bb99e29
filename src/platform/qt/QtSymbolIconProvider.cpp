#include "platform/qt/QtSymbolIconProvider.h"

#include "views/SymbolIcons.h"

#include <QPainter>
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

void drawBundledIcon(QPainter& painter, const QString& symbol, const QSize& pixels)
{
    QSvgRenderer renderer(QLatin1String(bundledSymbolFolder) + symbol + QLatin1String(".svg"));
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

    // Only names of our drawings reach the resources: any other would warn about a missing file,
    // and one with a "/" would reach other files there.
    if (!isDrawnSymbol(symbol.toStdString())) return image;

    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    drawBundledIcon(painter, symbol, pixels);
    // Keep the glyph's coverage and paint it in the asked colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

} // namespace brimvale
