#pragma once

#include "model/Color.h"

#include <QColor>
#include <QString>

#include <string_view>

namespace brimvale {

// The core's UTF-8 texts and sRGB colours as Qt's, for the QML faces of the core.

inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QColor toQColor(const Color& color)
{
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

inline Color fromQColor(const QColor& color)
{
    return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

} // namespace brimvale
