#pragma once

#include "views/ViewStyle.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brimvale {

// A system font as QML reads it: its size in points, its weight in QML's Font.Weight numbers, and
// the side of the square a symbol drawn in it takes.
class QtFontStyle {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(double pointSize MEMBER pointSize CONSTANT)
    Q_PROPERTY(int weight MEMBER weight CONSTANT)
    Q_PROPERTY(double symbolSide MEMBER symbolSide CONSTANT)

public:
    double pointSize = 0;
    int weight = 400;
    double symbolSide = 0;
};

inline QtFontStyle fontOf(const FontStyle& font)
{
    const int weight = [&] {
        switch (font.weight) {
        case FontWeight::regular: return 400;
        case FontWeight::medium: return 500;
        case FontWeight::semibold: return 600;
        case FontWeight::bold: return 700;
        case FontWeight::heavy: return 800;
        }
        return 400;
    }();
    return {font.pointSize, weight, symbolSide(font)};
}

} // namespace brimvale
