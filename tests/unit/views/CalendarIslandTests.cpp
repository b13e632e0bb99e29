#include "views/CalendarIslandLayout.h"
#include "views/CalendarIslandModel.h"
#include "views/UserCalendar.h"

#include "fakes/OffsetClock.h"
#include "support/ManualScheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <ostream>
#include <string>

namespace brimvale {
namespace {

using namespace std::chrono;

// An instant given in UTC, as the zone tables and transition dates are written.
Timestamp utc(year_month_day day, hours hour = hours(12), minutes minute = minutes(0))
{
    const auto time = sys_days(day) + hour + minute;
    return Timestamp::fromUnixSeconds(static_cast<double>(duration_cast<seconds>(time.time_since_epoch()).count()));
}

// The grid as a reader sees it, one row per week: day numbers, "." for a filler cell.
std::vector<std::string> rows(const std::vector<std::optional<CalendarDay>>& days)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (i % 7 == 0) out.emplace_back();
        std::string& row = out.back();
        if (!row.empty()) row += ' ';
        row += days[i] ? std::to_string(days[i]->dayOfMonth) : ".";
    }
    return out;
}

std::string joined(const std::array<std::string, 7>& labels)
{
    return std::accumulate(labels.begin(), labels.end(), std::string());
}

struct GridCase {
    std::string name;
    CalendarDescription calendar;
    Timestamp now;
    std::string firstRow;
    std::string lastRow;
    std::size_t cells;
    double cellSize;

    // Failures name the row rather than dumping its bytes.
    friend void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }
};

class MonthGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(MonthGrid, CoversWholeWeeksInTheCalendarsWeekOrder)
{
    const GridCase& c = GetParam();
    const UserCalendar calendar(c.calendar);
    const CalendarMonthPage page = calendarMonthPage(calendar, c.now);
    const std::vector<std::string> grid = rows(page.monthDays);
    ASSERT_EQ(page.monthDays.size(), c.cells);
    EXPECT_EQ(grid.front(), c.firstRow);
    EXPECT_EQ(grid.back(), c.lastRow);
    EXPECT_EQ(page.cellSize(), c.cellSize);
}

const CalendarDescription usNewYork{"en_US", "America/New_York", std::nullopt};
const CalendarDescription germanBerlin{"de_DE", "Europe/Berlin", std::nullopt};

INSTANTIATE_TEST_SUITE_P(Table, MonthGrid,
                         ::testing::Values(
                             // March 2024 begins on a Friday, the sixth day of a week that starts on Sunday.
                             GridCase{"ThirtyOneDaysFromTheSixthWeekdayTakeSixRows", usNewYork, utc(2024y / March / 15),
                                      ". . . . . 1 2", "31 . . . . . .", 42, 22},
                             // June 2024 begins on a Saturday.
                             GridCase{"ThirtyDaysFromTheSeventhWeekdayTakeSixRows", usNewYork, utc(2024y / June / 10),
                                      ". . . . . . 1", "30 . . . . . .", 42, 22},
                             GridCase{"FebruaryOfTwentyEightDaysFromTheFirstWeekdayFillsFourRows", usNewYork,
                                      utc(2015y / February / 10), "1 2 3 4 5 6 7", "22 23 24 25 26 27 28", 28, 26},
                             GridCase{"MondayFirstFebruaryFromAMondayFillsFourRows", germanBerlin,
                                      utc(2021y / February / 28), "1 2 3 4 5 6 7", "22 23 24 25 26 27 28", 28, 26},
                             GridCase{"LeapFebruaryTakesAFifthRow", usNewYork, utc(2032y / February / 29),
                                      "1 2 3 4 5 6 7", "29 . . . . . .", 35, 26},
                             // The same March from Monday: the 1st is the fifth day, five rows do.
                             GridCase{"MondayFirstLocaleStartsTheRowsOnMonday",
                                      {"en_GB", "Europe/London", std::nullopt},
                                      utc(2024y / March / 15),
                                      ". . . . 1 2 3",
                                      "25 26 27 28 29 30 31",
                                      35,
                                      26},
                             GridCase{"AChosenFirstWeekdayOverridesTheLocales",
                                      {"en_US", "America/New_York", 2},
                                      utc(2024y / March / 15),
                                      ". . . . 1 2 3",
                                      "25 26 27 28 29 30 31",
                                      35,
                                      26},
                             GridCase{"SaturdayFirstLocaleStartsTheRowsOnSaturday",
                                      {"ar_EG", "Africa/Cairo", std::nullopt},
                                      utc(2024y / March / 15),
                                      ". . . . . . 1",
                                      "30 31 . . . . .",
                                      42,
                                      22},
                             // 23:30 on the last of March in New York is already April in Berlin.
                             GridCase{"TheTimeZoneDecidesWhichMonthNowIsIn",
                                      {"en_US", "Europe/Berlin", std::nullopt},
                                      utc(2024y / April / 1, hours(3), minutes(30)),
                                      ". 1 2 3 4 5 6",
                                      "28 29 30 . . . .",
                                      35,
                                      26},
                             GridCase{"TheSameInstantInNewYorkIsStillMarch", usNewYork,
                                      utc(2024y / April / 1, hours(3), minutes(30)), ". . . . . 1 2", "31 . . . . . .",
                                      42, 22}),
                         [](const auto& info) { return info.param.name; });

struct TransitionCase {
    std::string name;
    std::string timeZone;
    Timestamp now;
    int daysInMonth;
    // The day whose length is not 24 hours, and when it begins.
    int transitionDay;
    Timestamp transitionDayStart;
    Timestamp nextDayStart;

    // Failures name the row rather than dumping its bytes.
    friend void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }
};

class ClockChangeMonth : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(ClockChangeMonth, HasEveryDateOnceAtTheStartOfItsDay)
{
    const TransitionCase& c = GetParam();
    const UserCalendar calendar({"en_US", c.timeZone, std::nullopt});
    const CalendarMonthPage page = calendarMonthPage(calendar, c.now);
    ASSERT_EQ(page.monthDays.size() % 7, 0u);

    int expectedDay = 1;
    int todays = 0;
    bool pastTheMonth = false;
    for (const std::optional<CalendarDay>& cell : page.monthDays) {
        if (!cell) {
            // Fillers only before the 1st and after the last day.
            pastTheMonth = expectedDay > 1;
            continue;
        }
        ASSERT_FALSE(pastTheMonth) << "a day after a filler cell";
        EXPECT_EQ(cell->dayOfMonth, expectedDay);
        EXPECT_EQ(calendar.dayOfMonth(cell->date), expectedDay) << "the cell's date lies in another day";
        if (expectedDay == c.transitionDay) {
            EXPECT_EQ(cell->date, c.transitionDayStart);
        }
        todays += cell->isToday ? 1 : 0;
        ++expectedDay;
    }
    EXPECT_EQ(expectedDay - 1, c.daysInMonth);
    EXPECT_EQ(todays, 1);
    EXPECT_EQ(page.nextDayStart, c.nextDayStart);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClockChangeMonth,
    ::testing::Values(
        // 31 March 2024 has 23 hours in Berlin; now is late on its eve.
        TransitionCase{"SpringForwardAtTwoInTheMorning", "Europe/Berlin", utc(2024y / March / 30, hours(22)), 31, 31,
                       utc(2024y / March / 30, hours(23)), utc(2024y / March / 30, hours(23))},
        // 27 October 2024 has 25 hours; the next day begins an hour later by UTC.
        TransitionCase{"FallBackAtThreeInTheMorning", "Europe/Berlin", utc(2024y / October / 27, hours(12)), 31, 27,
                       utc(2024y / October / 26, hours(22)), utc(2024y / October / 27, hours(23))},
        // On 4 November 2018 São Paulo's clocks went from midnight straight to one: that day
        // begins at one, and its eve ends then.
        TransitionCase{"MidnightSkippedTheDayBeginsAtOne", "America/Sao_Paulo", utc(2018y / November / 4, hours(2)), 30,
                       4, utc(2018y / November / 4, hours(3)), utc(2018y / November / 4, hours(3))},
        // On 17 February 2018 São Paulo's last hour before midnight came twice: a day of 25 hours.
        TransitionCase{"LastHourRepeatedMakesTheDayLonger", "America/Sao_Paulo", utc(2018y / February / 17, hours(12)),
                       28, 17, utc(2018y / February / 17, hours(2)), utc(2018y / February / 18, hours(3))}),
    [](const auto& info) { return info.param.name; });

struct TextCase {
    std::string name;
    CalendarDescription calendar;
    std::string monthYear;
    std::string weekdayDay;
    std::string weekdayLabels;
    // The notes list's date.
    std::string monthDay;

    // Failures name the row rather than dumping its bytes.
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class CalendarTexts : public ::testing::TestWithParam<TextCase> {};

// Friday 15 March 2024, midday.
TEST_P(CalendarTexts, HeaderAndWeekdayLettersAreInTheUsersLanguage)
{
    const TextCase& c = GetParam();
    const CalendarMonthPage page = calendarMonthPage(UserCalendar(c.calendar), utc(2024y / March / 15));
    EXPECT_EQ(page.monthYear, c.monthYear);
    EXPECT_EQ(page.weekdayDay, c.weekdayDay);
    EXPECT_EQ(joined(page.weekdayLabels), c.weekdayLabels);
    EXPECT_EQ(UserCalendar(c.calendar).monthDayText(utc(2024y / March / 15)), c.monthDay);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CalendarTexts,
    ::testing::Values(
        TextCase{"AmericanEnglishFromSunday",
                 {"en_US", "America/New_York", std::nullopt},
                 "March 2024",
                 "Fri 15",
                 "SMTWTFS", "Mar 15"},
        TextCase{
            "BritishEnglishFromMonday", {"en_GB", "Europe/London", std::nullopt}, "March 2024", "Fri 15", "MTWTFSS", "15 Mar"},
        TextCase{"German", {"de_DE", "Europe/Berlin", std::nullopt}, "März 2024", "Fr. 15", "MDMDFSS", "15. März"},
        TextCase{"French", {"fr_FR", "Europe/Paris", std::nullopt}, "mars 2024", "ven. 15", "LMMJVSD", "15 mars"},
        // The month's own name, not the form a date uses ("15 марта").
        TextCase{"RussianNamesTheMonthInTheNominative",
                 {"ru_RU", "Europe/Moscow", std::nullopt},
                 "март 2024",
                 "пт 15",
                 "ПВСЧПСВ", "15 мар."},
        TextCase{"PolishNamesTheMonthInTheNominative",
                 {"pl_PL", "Europe/Warsaw", std::nullopt},
                 "marzec 2024",
                 "pt. 15",
                 "PWŚCPSN", "15 mar"},
        // The short names all begin "周", "ال" or "יום": the letters still tell the days apart.
        TextCase{"ChineseLettersDifferPerDay",
                 {"zh_CN", "Asia/Shanghai", std::nullopt},
                 "三月 2024",
                 "周五 15",
                 "一二三四五六日", "3月15日"},
        TextCase{
            "ArabicLettersDifferPerDay", {"ar_EG", "Africa/Cairo", std::nullopt}, "مارس ٢٠٢٤", "الجمعة ١٥", "سحنثرخج", "١٥ مارس"},
        TextCase{"HebrewLettersDifferPerDay",
                 {"he_IL", "Asia/Jerusalem", std::nullopt},
                 "מרץ 2024",
                 "יום ו׳ 15",
                 "א׳ב׳ג׳ד׳ה׳ו׳ש׳", "15 במרץ"},
        // Midday in UTC is already Saturday 16 in Kiritimati.
        TextCase{"TextsAreOfTheLocalDate",
                 {"en_US", "Pacific/Kiritimati", std::nullopt},
                 "March 2024",
                 "Sat 16",
                 "SMTWTFS", "Mar 16"}),
    [](const auto& info) { return info.param.name; });

// ICU's root locale counts weeks from Monday, as the world region does.
TEST(CalendarTexts, UnknownLocaleAndZoneStillDrawAGregorianMonth)
{
    const UserCalendar calendar({"xx_YY", "Nowhere/Atlantis", std::nullopt});
    const CalendarMonthPage page = calendarMonthPage(calendar, utc(2024y / March / 15));
    const std::vector<std::string> grid = rows(page.monthDays);
    EXPECT_EQ(grid.front(), ". . . . 1 2 3");
    EXPECT_EQ(grid.back(), "25 26 27 28 29 30 31");
    EXPECT_NE(page.monthYear.find("2024"), std::string::npos) << page.monthYear;
    for (const std::string& label : page.weekdayLabels)
        EXPECT_FALSE(label.empty());
}

TEST(CalendarTexts, AccessibleNamesAreTheFullWeekdayNamesInColumnOrder)
{
    const UserCalendar calendar({"en_GB", "Europe/London", std::nullopt});
    EXPECT_EQ(calendar.weekdayNames().front(), "Monday");
    EXPECT_EQ(calendar.weekdayNames().back(), "Sunday");
}

struct EnvironmentCase {
    std::string name;
    const char* lcAll;
    const char* lcTime;
    const char* lang;
    std::string locale;

    // Failures name the row rather than dumping its bytes.
    friend void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }
};

class PosixLocale : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(PosixLocale, FollowsThePosixPrecedence)
{
    const EnvironmentCase& c = GetParam();
    EXPECT_EQ(localeFromPosixEnvironment(c.lcAll, c.lcTime, c.lang), c.locale);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PosixLocale,
    ::testing::Values(EnvironmentCase{"LangAlone", nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
                      EnvironmentCase{"TimeOverridesLang", nullptr, "en_GB.UTF-8", "en_US.UTF-8", "en_GB"},
                      EnvironmentCase{"AllOverridesTime", "fr_FR.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", "fr_FR"},
                      EnvironmentCase{"EmptyValuesAreNotSet", "", "", "pl_PL.utf8", "pl_PL"},
                      EnvironmentCase{"ModifierBecomesAVariant", nullptr, nullptr, "de_DE@euro", "de_DE_EURO"},
                      EnvironmentCase{"CLocaleIsPosixEnglish", nullptr, nullptr, "C.UTF-8", "en_US_POSIX"},
                      EnvironmentCase{"PosixLocaleIsPosixEnglish", "POSIX", nullptr, "de_DE.UTF-8", "en_US_POSIX"},
                      EnvironmentCase{"NothingSetIsPosixEnglish", nullptr, nullptr, nullptr, "en_US_POSIX"}),
    [](const auto& info) { return info.param.name; });

TEST(CalendarIslandLayout, SixWeekRowsGetShorterRows)
{
    EXPECT_EQ(CalendarIslandLayout::cellSize(28), 26);
    EXPECT_EQ(CalendarIslandLayout::cellSize(35), 26);
    EXPECT_EQ(CalendarIslandLayout::cellSize(42), 22);
    // No cells at all (a calendar that cannot place now) still has a row height.
    EXPECT_EQ(CalendarIslandLayout::cellSize(0), 26);
}

TEST(CalendarIslandLayout, SevenColumnsShareTheWidthButNeverGoBelowTheMinimum)
{
    // The calendar tab is 450 wide with 24 at each side.
    EXPECT_DOUBLE_EQ(CalendarIslandLayout::columnWidth(402), 390.0 / 7);
    EXPECT_EQ(CalendarIslandLayout::columnWidth(40), 10);
}

TEST(CalendarIslandLayout, TodayIsBlackHeavyRoundedOnTheAccentAndOtherDaysDimWhiteOnClear)
{
    const Color accent{0.2, 0.7, 0.8, 1};
    EXPECT_EQ(CalendarIslandLayout::dayCellFont(true), (FontStyle{12, FontWeight::heavy, true}));
    EXPECT_EQ(CalendarIslandLayout::dayCellTextColor(true), standardColors::black);
    EXPECT_EQ(CalendarIslandLayout::dayCellBackground(true, accent), accent);
    EXPECT_EQ(CalendarIslandLayout::dayCellFont(false), (FontStyle{12, FontWeight::semibold}));
    EXPECT_EQ(CalendarIslandLayout::dayCellTextColor(false), (Color{1, 1, 1, 0.78}));
    EXPECT_EQ(CalendarIslandLayout::dayCellBackground(false, accent).alpha, 0);
}

constexpr double hour = 60 * 60;

// The calendar tab in Berlin, with a wall clock that can run apart from the timers.
class CalendarTab : public ::testing::Test {
protected:
    // 31 March 2024, 23:59:30 in Berlin (summer time, UTC+2).
    ManualScheduler scheduler{utc(2024y / March / 31, hours(21), minutes(59)) + 30};
    OffsetClock wallClock{scheduler};
    CalendarDescription description{"en_US", "Europe/Berlin", std::nullopt};
    int descriptionReads = 0;
    CalendarIslandModel model{[this] {
                                  ++descriptionReads;
                                  return description;
                              },
                              wallClock, scheduler.mainQueue()};
    int changes = 0;
    Subscription subscription = model.pageChanged().connect([this] { ++changes; });

    // The day marked as today, 0 when none is.
    int today() const
    {
        for (const auto& cell : model.page().monthDays)
            if (cell && cell->isToday) return cell->dayOfMonth;
        return 0;
    }
};

TEST_F(CalendarTab, WorksItsPageOutOnlyWhenShown)
{
    EXPECT_TRUE(model.page().monthDays.empty());
    EXPECT_EQ(descriptionReads, 0);
    model.setOnScreen(true);
    model.setOnScreen(true);
    EXPECT_EQ(descriptionReads, 1);
    EXPECT_EQ(today(), 31);
    EXPECT_EQ(model.page().monthYear, "March 2024");
    EXPECT_EQ(changes, 1);
}

TEST_F(CalendarTab, TurnsToTheNextDayAndMonthAtMidnightWhileOnScreen)
{
    model.setOnScreen(true);
    scheduler.advanceBySeconds(29.9);
    EXPECT_EQ(today(), 31);
    scheduler.advanceBySeconds(0.2);
    EXPECT_EQ(today(), 1);
    EXPECT_EQ(model.page().monthYear, "April 2024");
    EXPECT_EQ(model.page().weekdayDay, "Mon 1");
    EXPECT_EQ(model.page().monthDays.size(), 35u);
    EXPECT_EQ(changes, 2);

    // And again the next midnight, a whole day on.
    scheduler.advanceBySeconds(24 * hour - 1);
    EXPECT_EQ(today(), 1);
    scheduler.advanceBySeconds(1.1);
    EXPECT_EQ(today(), 2);
}

TEST_F(CalendarTab, OffScreenNothingIsScheduledAndShowingAgainCatchesUp)
{
    model.setOnScreen(true);
    model.setOnScreen(false);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.advanceBySeconds(3 * 24 * hour);
    EXPECT_EQ(today(), 31) << "an island that is closed is not redrawn";

    model.setOnScreen(true);
    EXPECT_EQ(today(), 3);
    EXPECT_EQ(scheduler.pendingCount(), 1u);
}

TEST_F(CalendarTab, AfterTheMachineSleptThroughMidnightTheLateTimerShowsTheDayItIsNow)
{
    // Shown at 22:00 on the 30th, winter time; the timer waits two hours.
    wallClock.offset = -(25 * hour - 30);
    model.setOnScreen(true);
    ASSERT_EQ(today(), 30);

    // The machine sleeps ten hours; the timers do not count them.
    wallClock.offset += 10 * hour;
    scheduler.advanceBySeconds(2 * hour);
    EXPECT_EQ(today(), 31) << "the page follows the wall clock when the timer runs";
    // It is 11:00 now (summer time began in the night): the next turn is thirteen hours on, not
    // the rest of an old wait.
    scheduler.advanceBySeconds(13 * hour - 60);
    EXPECT_EQ(today(), 31);
    scheduler.advanceBySeconds(61);
    EXPECT_EQ(today(), 1);
}

TEST_F(CalendarTab, WakingFromSleepShowsTheDayItIsNowAtOnce)
{
    wallClock.offset = -(25 * hour - 30); // 22:00 on the 30th
    model.setOnScreen(true);
    wallClock.offset += 10 * hour; // slept until 09:00 on the 31st (summer time began in the night)

    model.machineWoke();
    EXPECT_EQ(today(), 31);
    EXPECT_EQ(scheduler.pendingCount(), 1u) << "one wait for midnight, the old one replaced";
    scheduler.advanceBySeconds(15 * hour - 60);
    EXPECT_EQ(today(), 31);
    scheduler.advanceBySeconds(61);
    EXPECT_EQ(today(), 1);

    // Closed meanwhile: nothing to redraw until it is shown again.
    model.setOnScreen(false);
    model.machineWoke();
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(CalendarTab, AClockSetBackMakesTheTimerWaitForTheRealMidnight)
{
    model.setOnScreen(true);
    wallClock.offset = -hour;
    scheduler.advanceBySeconds(31);
    EXPECT_EQ(today(), 31) << "it is only 23:00 by the clock";
    EXPECT_EQ(changes, 1);
    scheduler.advanceBySeconds(hour);
    EXPECT_EQ(today(), 1);
}

TEST_F(CalendarTab, ACalendarChangedWhileClosedIsUsedWhenShownAgain)
{
    model.setOnScreen(true);
    model.setOnScreen(false);
    // The user moved to New York, where it is still 17:59 on the 31st, and to German.
    description = {"de_DE", "America/New_York", std::nullopt};
    model.setOnScreen(true);
    EXPECT_EQ(model.page().monthYear, "März 2024");
    EXPECT_EQ(model.page().weekdayDay, "So. 31");
    EXPECT_EQ(model.page().weekdayLabels.front(), "M");
    // Six hours and thirty seconds later it is midnight there.
    scheduler.advanceBySeconds(6 * hour + 31);
    EXPECT_EQ(model.page().monthYear, "April 2024");
}

} // namespace
} // namespace brimvale
