#pragma once

#include "views/ViewStyle.h"

#include <algorithm>
#include <cstddef>

namespace brimvale {

// The drawing rules of the calendar tab: a header with the month and today's date, a row of
// weekday letters, and the month's days in seven columns with today on an accent-coloured pill.
// Everything is aligned to the top, so a short month leaves room at the bottom.
struct CalendarIslandLayout {
    static constexpr int columnCount = 7;
    // Between the header, the weekday row and the grid.
    static constexpr double spacing = 6;
    // Between the two header texts when they meet.
    static constexpr double headerSpacing = 8;
    static constexpr double rowSpacing = 3;
    static constexpr double columnSpacing = 2;
    static constexpr double minimumColumnWidth = 10;
    static constexpr double bottomPadding = 4;

    static constexpr FontStyle monthYearFont{13, FontWeight::bold};
    static constexpr Color monthYearColor = standardColors::white;
    static constexpr FontStyle weekdayDayFont{10, FontWeight::semibold};
    static constexpr FontStyle weekdayLabelFont{9, FontWeight::bold};
    static constexpr Color secondaryColor = secondaryLabelColor;

    static constexpr FontStyle todayFont{12, FontWeight::heavy, true};
    static constexpr Color todayTextColor = standardColors::black;
    static constexpr FontStyle dayFont{12, FontWeight::semibold};
    static constexpr Color dayTextColor = standardColors::white.withOpacity(0.78);

    // Six week rows get shorter rows so that the grid still fits the tab.
    static constexpr double cellSize(std::size_t cellCount) { return cellCount >= 42 ? 22 : 26; }
    // Seven equal columns share the width, none narrower than the minimum.
    static constexpr double columnWidth(double availableWidth)
    {
        return std::max((availableWidth - (columnCount - 1) * columnSpacing) / columnCount, minimumColumnWidth);
    }

    static FontStyle dayCellFont(bool isToday) { return isToday ? todayFont : dayFont; }
    static Color dayCellTextColor(bool isToday) { return isToday ? todayTextColor : dayTextColor; }
    // Today's pill is as wide as its column and as tall as its row; other days keep a clear one.
    static Color dayCellBackground(bool isToday, Color accent) { return isToday ? accent : standardColors::clear; }
};

} // namespace brimvale
