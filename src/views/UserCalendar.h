#pragma once

#include "support/Time.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimvale {

// Which calendar the user lives in: the locale that names months and weekdays (and picks the
// calendar system and the week's first day), the time zone that says when a day begins, and the
// first weekday when the user chose one apart from the locale's.
struct CalendarDescription {
    // An ICU locale identifier, "de_DE", "en_US_POSIX"; an unknown one falls back to ICU's root.
    std::string locale;
    // A tz database identifier, "Europe/Berlin"; an unknown one counts as UTC.
    std::string timeZone;
    // 1 = Sunday … 7 = Saturday; absent: the locale's own.
    std::optional<int> firstWeekday;

    friend bool operator==(const CalendarDescription&, const CalendarDescription&) = default;
};

// The locale a POSIX program takes its date texts from: LC_ALL, else LC_TIME, else LANG, the
// first one set and not empty; "de_DE.UTF-8@euro" becomes "de_DE_EURO". The C and POSIX locales,
// and no setting at all, give ICU's "en_US_POSIX".
std::string localeFromPosixEnvironment(const char* lcAll, const char* lcTime, const char* lang);

// The machine's time zone as the system says now (TZ, else /etc/localtime), asked afresh on every
// call so that a zone changed while the program runs is seen.
std::string systemTimeZoneId();

// The user's calendar: the date arithmetic of the calendar tab, its two date texts and the notes
// list's dates.
// Everything is read in the described locale, time zone and week order.
//
// Main thread only. Cheap to ask; making one loads the locale's calendar data and builds the two
// formatters, so keep one while the description stays the same.
class UserCalendar {
public:
    explicit UserCalendar(CalendarDescription description);
    ~UserCalendar();
    UserCalendar(const UserCalendar&) = delete;
    UserCalendar& operator=(const UserCalendar&) = delete;

    const CalendarDescription& description() const { return description_; }
    // 1 = Sunday … 7 = Saturday.
    int firstWeekday() const;

    // One entry per cell of the month that contains `now`, in whole weeks from the week that holds
    // the 1st to the week that holds the last day: the start of each day of the month, or nothing
    // for a filler cell before the 1st or after the last day. 28, 35 or 42 entries; empty only if
    // the calendar cannot place `now` at all.
    std::vector<std::optional<Timestamp>> monthDays(Timestamp now) const;

    bool isDateInSameDay(Timestamp date, Timestamp other) const;
    int dayOfMonth(Timestamp date) const;
    // When the day after the one holding `now` begins: midnight, or the first instant of that day
    // where a clock change skips midnight.
    Timestamp startOfNextDay(Timestamp now) const;

    // The full month name and the year ("March 2024", "März 2024", "март 2024").
    std::string monthYearText(Timestamp date) const;
    // The abbreviated weekday and the day of the month ("Fri 15", "Fr. 15").
    std::string weekdayDayText(Timestamp date) const;
    // The abbreviated month and the day of the month in the locale's order, no year ("Mar 7",
    // "7 Mar", "7. März").
    std::string monthDayText(Timestamp date) const;

    // The column labels, in week order from the first weekday: one-letter weekday names.
    std::array<std::string, 7> weekdayLabels() const;
    // The full stand-alone weekday names in the same order, for assistive technologies.
    std::array<std::string, 7> weekdayNames() const;

private:
    struct Icu;
    CalendarDescription description_;
    std::unique_ptr<Icu> icu_;
};

} // namespace brimvale
