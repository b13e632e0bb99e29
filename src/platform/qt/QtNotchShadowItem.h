#pragma once

#include "platform/qt/QtNotchOutlineItem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace brimvale {

// The open island's drop shadow as a QML item (type "NotchShadow"): the island's outline, blurred
// by the core's shadow rule and filled with the shadow colour. The item reaches past the outline
// on every side by the blur's extent, so QML places it that much larger than the island (and
// moved by the shadow's offset).
class QtNotchShadowItem : public brimvale::QtNotchOutlineItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(NotchShadow)
    Q_PROPERTY(QColor color MEMBER color_ WRITE setColor NOTIFY outlineChanged)
    Q_PROPERTY(double blurRadius MEMBER blurRadius_ WRITE setBlurRadius NOTIFY outlineChanged)

public:
    using QtNotchOutlineItem::QtNotchOutlineItem;

    void paint(QPainter* painter) override;

    void setColor(const QColor& color) { change(color_, color); }
    void setBlurRadius(double radius) { change(blurRadius_, radius); }

private:
    QColor color_ = Qt::transparent;
    double blurRadius_ = 0;
};

} // namespace brimvale
