#pragma once

#include "model/Color.h"
#include "support/SharedText.h"
#include "support/Text.h"

#include <QColor>
#include <QString>

#include <string>
#include <string_view>

namespace brimvale {

// The core's UTF-8 texts and sRGB colours as Qt's, for the QML faces of the core.

inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Bytes another program gave as UTF-8 text, as Qt would read them: a byte that is not UTF-8
// becomes U+FFFD. Valid text, by far the common case, is kept as it came, without a copy.
inline SharedText sharedTextFromUtf8(std::string bytes)
{
    if (isValidUtf8(bytes)) return SharedText(std::move(bytes));
    return SharedText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString());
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
