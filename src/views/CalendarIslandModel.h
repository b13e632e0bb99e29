#pragma once

#include "support/Queue.h"
#include "support/Signal.h"
#include "support/Time.h"
#include "views/UserCalendar.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimvale {

// One day of the month as its cell shows it.
struct CalendarDay {
    // The first instant of the day.
    Timestamp date;
    int dayOfMonth = 0;
    bool isToday = false;

    friend bool operator==(const CalendarDay&, const CalendarDay&) = default;
};

// Everything the calendar tab draws, worked out from one "now", so that the number of cells, the
// row height and today's mark agree even when midnight passes while it is worked out.
struct CalendarMonthPage {
    // One entry per grid cell in week order; nothing for a filler cell.
    std::vector<std::optional<CalendarDay>> monthDays;
    std::string monthYear;
    std::string weekdayDay;
    std::array<std::string, 7> weekdayLabels;
    std::array<std::string, 7> weekdayNames;
    // When today ends, and with it this page.
    Timestamp nextDayStart;

    double cellSize() const;

    friend bool operator==(const CalendarMonthPage&, const CalendarMonthPage&) = default;
};

CalendarMonthPage calendarMonthPage(const UserCalendar& calendar, Timestamp now);

// The calendar tab's page while the tab is on screen. The page is worked out afresh each time the
// tab comes on screen, in the calendar the system describes at that moment, and once more at each
// midnight while it stays there, so today's mark moves on without a restart. Off screen nothing
// is scheduled, so a closed island never wakes the program.
//
// A timer of the main queue may run late after the machine slept; whenever it runs, the page is
// worked out from the clock's time then, and the next midnight is counted from there.
//
// Main thread only. The clock and the main queue must outlive it; destroying it cancels its timer.
class CalendarIslandModel {
public:
    using CalendarSource = std::function<CalendarDescription()>;

    CalendarIslandModel(CalendarSource currentCalendar, const Clock& clock, Executor& mainQueue);
    ~CalendarIslandModel();
    CalendarIslandModel(const CalendarIslandModel&) = delete;
    CalendarIslandModel& operator=(const CalendarIslandModel&) = delete;

    void setOnScreen(bool onScreen);
    bool isOnScreen() const { return onScreen_; }
    // The machine woke from sleep, whose time the main queue's timers do not count: the page is
    // worked out again at once, and the wait for midnight counted afresh.
    void machineWoke();

    // Empty until the tab is first on screen.
    const CalendarMonthPage& page() const { return page_; }
    // Sent after the page changed.
    const Signal<>& pageChanged() const { return pageChanged_; }

private:
    void refresh();

    CalendarSource currentCalendar_;
    const Clock& clock_;
    Executor& mainQueue_;
    std::unique_ptr<UserCalendar> calendar_;
    CalendarMonthPage page_;
    bool onScreen_ = false;
    TaskHandle nextDay_;
    Signal<> pageChanged_;
};

} // namespace brimvale
