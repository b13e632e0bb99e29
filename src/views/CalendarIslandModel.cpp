#include "views/CalendarIslandModel.h"

#include "views/CalendarIslandLayout.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace brimvale {

double CalendarMonthPage::cellSize() const
{
    return CalendarIslandLayout::cellSize(monthDays.size());
}

CalendarMonthPage calendarMonthPage(const UserCalendar& calendar, Timestamp now)
{
    CalendarMonthPage page;
    for (const std::optional<Timestamp>& date : calendar.monthDays(now)) {
        if (!date) {
            page.monthDays.emplace_back();
            continue;
        }
        page.monthDays.push_back(CalendarDay{*date, calendar.dayOfMonth(*date), calendar.isDateInSameDay(*date, now)});
    }
    page.monthYear = calendar.monthYearText(now);
    page.weekdayDay = calendar.weekdayDayText(now);
    page.weekdayLabels = calendar.weekdayLabels();
    page.weekdayNames = calendar.weekdayNames();
    page.nextDayStart = calendar.startOfNextDay(now);
    return page;
}

CalendarIslandModel::CalendarIslandModel(CalendarSource currentCalendar, const Clock& clock, Executor& mainQueue)
    : currentCalendar_(std::move(currentCalendar))
    , clock_(clock)
    , mainQueue_(mainQueue)
{
}

CalendarIslandModel::~CalendarIslandModel() = default;

void CalendarIslandModel::setOnScreen(bool onScreen)
{
    if (std::exchange(onScreen_, onScreen) == onScreen) return;
    if (onScreen) {
        refresh();
    } else {
        nextDay_.cancel();
    }
}

void CalendarIslandModel::machineWoke()
{
    if (onScreen_) refresh();
}

void CalendarIslandModel::refresh()
{
    CalendarDescription description = currentCalendar_();
    if (!calendar_ || calendar_->description() != description) {
        calendar_ = std::make_unique<UserCalendar>(std::move(description));
    }
    const Timestamp now = clock_.now();
    CalendarMonthPage page = calendarMonthPage(*calendar_, now);
    // Whole milliseconds, rounded up, and never zero: a timer that ran a hair early finds the old
    // day still current and waits for the rest instead of spinning.
    const auto untilNextDay =
        std::max(std::chrono::ceil<std::chrono::milliseconds>(durationFromSeconds(page.nextDayStart - now)),
                 std::chrono::milliseconds(1));
    // The handle is ours and cancels the task when we go, and the task runs on our thread.
    nextDay_ = mainQueue_.postAfter(untilNextDay, [this] { refresh(); });
    if (page == page_) return;
    page_ = std::move(page);
    pageChanged_.emit();
}

} // namespace brimvale
