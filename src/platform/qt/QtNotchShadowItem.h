#pragma once

#include <QColor>
#include <QQuickPaintedItem>

namespace brimvale {

// The open island's drop shadow as a QML item (type "NotchShadow"): the island's outline, blurred
// by the core's shadow rule and filled with the shadow colour. The item reaches past the outline
// on every side by the blur's extent, so QML places it that much larger than the island (and
// moved by the shadow's offset).
class QtNotchShadowItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(double topCornerRadius MEMBER topCornerRadius_ WRITE setTopCornerRadius NOTIFY shadowChanged)
    Q_PROPERTY(double bottomCornerRadius MEMBER bottomCornerRadius_ WRITE setBottomCornerRadius NOTIFY shadowChanged)
    Q_PROPERTY(QColor color MEMBER color_ WRITE setColor NOTIFY shadowChanged)
    Q_PROPERTY(double blurRadius MEMBER blurRadius_ WRITE setBlurRadius NOTIFY shadowChanged)

public:
    explicit QtNotchShadowItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    void setTopCornerRadius(double radius);
    void setBottomCornerRadius(double radius);
    void setColor(const QColor& color);
    void setBlurRadius(double radius);

Q_SIGNALS:
    void shadowChanged();

private:
    template <class T> void change(T& member, const T& value);

    double topCornerRadius_ = 0;
    double bottomCornerRadius_ = 0;
    QColor color_ = Qt::transparent;
    double blurRadius_ = 0;
};

} // namespace brimvale
