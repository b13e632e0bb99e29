#pragma once

#include <QQuickImageProvider>

namespace brimvale {

// Serves the island's SF Symbols names to QML as one-colour glyphs: "image://symbol/<name>" with
// an optional "?color=<QColor name>" (white when absent or unreadable). Every glyph is our own
// drawing, never the desktop's icon theme, painted in the asked colour. The image is as large as
// the Image's sourceSize (Qt Quick has already multiplied it by the screen's pixel ratio), 24 px
// without one; a name we cannot draw gives a transparent image of that size.
// The engine owns the provider once it is added (QQmlEngine::addImageProvider).
class QtSymbolIconProvider final : public QQuickImageProvider {
public:
    static constexpr auto providerId = "symbol";
    static constexpr int defaultSize = 24;

    QtSymbolIconProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The image size for an Image's sourceSize: square, one given side standing for both,
    // defaultSize without one, and never larger than a glyph needs.
    static QSize pixelSize(const QSize& requested);
    // The glyph of `symbol` in `color`, `pixels` large; transparent for a name we cannot draw.
    static QImage glyph(const QString& symbol, const QColor& color, const QSize& pixels);
};

} // namespace brimvale
