#include "views/UserCalendar.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace brimvale {

namespace {

UDate toUDate(Timestamp time)
{
    return time.unixSeconds() * 1000.0;
}

Timestamp fromUDate(UDate date)
{
    return Timestamp::fromUnixSeconds(date / 1000.0);
}

std::string utf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Moves the calendar to the first instant of its day. A midnight skipped by a clock change
// resolves to the first wall time after the gap, which is when that day begins.
void toStartOfDay(icu::Calendar& calendar)
{
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
}

bool sameMonth(const icu::Calendar& a, const icu::Calendar& b)
{
    UErrorCode status = U_ZERO_ERROR;
    // Lunisolar calendars have leap months that share their number with the month before.
    for (UCalendarDateFields field : {UCAL_EXTENDED_YEAR, UCAL_MONTH, UCAL_IS_LEAP_MONTH}) {
        if (a.get(field, status) != b.get(field, status)) return false;
    }
    return U_SUCCESS(status);
}

} // namespace

std::string localeFromPosixEnvironment(const char* lcAll, const char* lcTime, const char* lang)
{
    constexpr const char* posixLocale = "en_US_POSIX";
    const char* value = nullptr;
    for (const char* candidate : {lcAll, lcTime, lang}) {
        if (candidate && *candidate) {
            value = candidate;
            break;
        }
    }
    if (!value) return posixLocale;
    // Drops the code set and keeps a modifier as a variant: "sr_RS.UTF-8@latin" is "sr_RS_LATIN".
    const icu::Locale locale = icu::Locale::createCanonical(value);
    const std::string language = locale.getLanguage();
    if (locale.isBogus() || language.empty() || language == "c" || language == "posix") return posixLocale;
    return locale.getName();
}

std::string systemTimeZoneId()
{
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    if (zone) zone->getID(id);
    return utf8(id);
}

struct UserCalendar::Icu {
    std::unique_ptr<icu::Calendar> calendar;
    // The two date texts. "LLLL" is the month's stand-alone name: in languages that inflect month
    // names, "MMMM" would give the form used inside a date ("марта" where a title says "март").
    std::unique_ptr<icu::SimpleDateFormat> monthYear;
    std::unique_ptr<icu::SimpleDateFormat> weekdayDay;
    std::unique_ptr<icu::SimpleDateFormat> monthDay;

    // A copy of the calendar set to `date`; the shared one is never moved.
    std::unique_ptr<icu::Calendar> at(UDate date) const
    {
        std::unique_ptr<icu::Calendar> copy(calendar->clone());
        UErrorCode status = U_ZERO_ERROR;
        copy->setTime(date, status);
        return copy;
    }

    UDate startOfWeek(UDate date) const
    {
        const auto day = at(date);
        UErrorCode status = U_ZERO_ERROR;
        const int weekday = day->get(UCAL_DAY_OF_WEEK, status);
        day->add(UCAL_DATE, -((weekday - calendar->getFirstDayOfWeek() + 7) % 7), status);
        toStartOfDay(*day);
        return day->getTime(status);
    }

    std::string format(const icu::SimpleDateFormat& formatter, Timestamp date) const
    {
        icu::UnicodeString text;
        formatter.format(toUDate(date), text);
        return utf8(text);
    }

    std::array<std::string, 7> weekdays(icu::DateFormatSymbols::DtWidthType width) const
    {
        // The symbols of the formatter, so that they belong to the same calendar system.
        int32_t count = 0;
        const icu::UnicodeString* names =
            monthYear->getDateFormatSymbols()->getWeekdays(count, icu::DateFormatSymbols::STANDALONE, width);
        std::array<std::string, 7> ordered;
        // The names run from Sunday at index 1; the columns start at the first weekday.
        const int first = calendar->getFirstDayOfWeek();
        for (int column = 0; column < 7; ++column) {
            const int index = (first - 1 + column) % 7 + 1;
            if (index < count) ordered[column] = utf8(names[index]);
        }
        return ordered;
    }
};

UserCalendar::UserCalendar(CalendarDescription description)
    : description_(std::move(description))
    , icu_(std::make_unique<Icu>())
{
    const icu::Locale locale(description_.locale.c_str());
    UErrorCode status = U_ZERO_ERROR;
    icu_->calendar.reset(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(description_.timeZone)), locale, status));
    if (U_FAILURE(status) || !icu_->calendar) {
        // Without the locale's calendar data the Gregorian calendar in UTC still draws a month.
        status = U_ZERO_ERROR;
        icu_->calendar.reset(
            icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale::getRoot(), status));
    }
    if (description_.firstWeekday && *description_.firstWeekday >= 1 && *description_.firstWeekday <= 7) {
        icu_->calendar->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(*description_.firstWeekday));
    }
    const auto formatter = [&](const icu::UnicodeString& pattern) {
        UErrorCode formatStatus = U_ZERO_ERROR;
        auto made = std::make_unique<icu::SimpleDateFormat>(pattern, locale, formatStatus);
        if (U_FAILURE(formatStatus)) {
            formatStatus = U_ZERO_ERROR;
            made = std::make_unique<icu::SimpleDateFormat>(pattern, icu::Locale::getRoot(), formatStatus);
        }
        made->setCalendar(*icu_->calendar);
        return made;
    };
    const auto fixed = [](const char* pattern) { return icu::UnicodeString(pattern, -1, US_INV); };
    icu_->monthYear = formatter(fixed("LLLL yyyy"));
    icu_->weekdayDay = formatter(fixed("EEE d"));
    // Month and day in the locale's own order and punctuation ("Mar 7", "7 Mar", "7. März",
    // "3月7日"): the locale's best pattern for the skeleton, not a pattern of ours.
    icu::UnicodeString monthDayPattern = fixed("MMM d");
    UErrorCode generatorStatus = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, generatorStatus));
    if (U_SUCCESS(generatorStatus) && generator) {
        const icu::UnicodeString best = generator->getBestPattern(fixed("MMMd"), generatorStatus);
        if (U_SUCCESS(generatorStatus) && !best.isEmpty()) monthDayPattern = best;
    }
    icu_->monthDay = formatter(monthDayPattern);
}

UserCalendar::~UserCalendar() = default;

int UserCalendar::firstWeekday() const
{
    return icu_->calendar->getFirstDayOfWeek();
}

std::vector<std::optional<Timestamp>> UserCalendar::monthDays(Timestamp now) const
{
    UErrorCode status = U_ZERO_ERROR;
    // The month that holds now: from the start of its 1st to the start of the next month's 1st.
    const auto monthStart = icu_->at(toUDate(now));
    monthStart->set(UCAL_DATE, 1);
    toStartOfDay(*monthStart);
    const UDate monthStartTime = monthStart->getTime(status);
    const auto nextMonth = icu_->at(monthStartTime);
    nextMonth->add(UCAL_MONTH, 1, status);
    toStartOfDay(*nextMonth);
    const UDate monthEnd = nextMonth->getTime(status);
    if (U_FAILURE(status)) return {};

    // The first row is the week that holds the 1st; the last row the week that holds the instant
    // one second before the month ends, its last day.
    const UDate firstWeekStart = icu_->startOfWeek(monthStartTime);
    const auto lastWeekEndDay = icu_->at(icu_->startOfWeek(monthEnd - 1000.0));
    lastWeekEndDay->add(UCAL_DATE, 7, status);
    toStartOfDay(*lastWeekEndDay);
    const UDate lastWeekEnd = lastWeekEndDay->getTime(status);
    if (U_FAILURE(status)) return {};

    std::vector<std::optional<Timestamp>> days;
    days.reserve(42);
    const auto day = icu_->at(firstWeekStart);
    for (UDate time = firstWeekStart; time < lastWeekEnd;) {
        days.push_back(sameMonth(*day, *monthStart) ? std::optional(fromUDate(time)) : std::nullopt);
        // Whole days in the calendar, so a day of 23 or 25 hours is still one cell.
        day->add(UCAL_DATE, 1, status);
        const UDate next = day->getTime(status);
        if (U_FAILURE(status) || next <= time) break;
        time = next;
    }
    return days;
}

bool UserCalendar::isDateInSameDay(Timestamp date, Timestamp other) const
{
    UErrorCode status = U_ZERO_ERROR;
    // The local Julian day numbers the days by the time zone's wall clock.
    const int32_t a = icu_->at(toUDate(date))->get(UCAL_JULIAN_DAY, status);
    const int32_t b = icu_->at(toUDate(other))->get(UCAL_JULIAN_DAY, status);
    return U_SUCCESS(status) && a == b;
}

int UserCalendar::dayOfMonth(Timestamp date) const
{
    UErrorCode status = U_ZERO_ERROR;
    const int32_t day = icu_->at(toUDate(date))->get(UCAL_DATE, status);
    return U_SUCCESS(status) ? day : 0;
}

Timestamp UserCalendar::startOfNextDay(Timestamp now) const
{
    UErrorCode status = U_ZERO_ERROR;
    const auto day = icu_->at(toUDate(now));
    toStartOfDay(*day);
    day->add(UCAL_DATE, 1, status);
    toStartOfDay(*day);
    const UDate next = day->getTime(status);
    // A calendar that cannot step a day asks again in a day's time rather than at once.
    if (U_FAILURE(status) || fromUDate(next) <= now) return now + 24 * 60 * 60;
    return fromUDate(next);
}

std::string UserCalendar::monthYearText(Timestamp date) const
{
    return icu_->format(*icu_->monthYear, date);
}

std::string UserCalendar::weekdayDayText(Timestamp date) const
{
    return icu_->format(*icu_->weekdayDay, date);
}

std::string UserCalendar::monthDayText(Timestamp date) const
{
    return icu_->format(*icu_->monthDay, date);
}

std::array<std::string, 7> UserCalendar::weekdayLabels() const
{
    // The narrow stand-alone names are the locale's own one-letter column labels. The first letter
    // of the short names would be the same letter seven times where those names share a prefix
    // ("周日", "周一" …; "الأحد", "الاثنين" …; "יום א׳", "יום ב׳" …).
    return icu_->weekdays(icu::DateFormatSymbols::NARROW);
}

std::array<std::string, 7> UserCalendar::weekdayNames() const
{
    return icu_->weekdays(icu::DateFormatSymbols::WIDE);
}

} // namespace brimvale
