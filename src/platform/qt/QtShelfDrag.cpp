#include "platform/qt/QtShelfDrag.h"

#include "platform/qt/QtFileIconProvider.h"
#include "views/ShelfIslandLayout.h"

#include <QDrag>
#include <QGuiApplication>
#include <QPixmap>
#include <QUrl>

#include <cmath>

namespace brimvale {

std::unique_ptr<QMimeData> QtShelfDrag::mimeData(const ShelfItem& item)
{
    return mimeData(item, QtFileIconProvider::mimeType(item.url));
}

std::unique_ptr<QMimeData> QtShelfDrag::mimeData(const ShelfItem& item, const QMimeType& type)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(suggestedNameFormat),
                  QByteArray::fromStdString(ShelfTileDrag::suggestedName(item.url)));
    if (type.isValid()) {
        // The text is already percent-encoded, byte for byte, so a name that is not UTF-8 reaches
        // the other program as it is on disk.
        data->setUrls({QUrl::fromEncoded(QByteArray::fromStdString(item.url.text), QUrl::StrictMode)});
    }
    return data;
}

Qt::DropAction QtShelfDrag::exec(const ShelfItem& item, QObject* source)
{
    // Qt deletes the drag once it is over.
    auto* drag = new QDrag(source);
    // Read once, for what the drag carries and for its picture.
    const QMimeType type = QtFileIconProvider::mimeType(item.url);
    drag->setMimeData(mimeData(item, type).release());
    const qreal ratio = qGuiApp->devicePixelRatio();
    const int side = static_cast<int>(std::lround(2 * ShelfTileStyle::iconSide() * ratio));
    QPixmap picture =
        QPixmap::fromImage(QtFileIconProvider::icon(QtFileIconProvider::namesFor(type), QSize(side, side)));
    picture.setDevicePixelRatio(ratio);
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(static_cast<int>(side / ratio / 2), static_cast<int>(side / ratio / 2)));
    return drag->exec(Qt::CopyAction, Qt::CopyAction);
}

} // namespace brimvale
