/*
 * Keeps a turn's time as year, month, day and hour and calculates with it in a calendar whose
 * February has 28 days. AddHours carries hours into days, months and years by the real month
 * lengths, while HoursBetween counts each month as 30 days, so the two are not exact inverses
 * across a month end. Reading checks all four numbers before any field changes, and Write puts
 * them out in the same order.
 */
#include "Date.h"

#include "CountingStreamBuffer.h"
#include "Logging.h"
#include "Misc.h"
#include "WideInt.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <istream>
#include <ostream>

Date::Date() : year(1939), month(1), day(1), hour(12) {
    TRACE_OP(3, "Date::Date");
}

Date::Date(int year_, int month_, int day_, int hour_) : year(year_), month(month_), day(day_), hour(hour_) {
    TRACE_OP(3, "Date::Date");
}

// Turn lengths come from scenario data and may exceed a day: whole years of days are taken at once
// (the calendar has no leap years), the rest day by day.
void Date::AddHours(int hours) {
    TRACE_OP(1, "Date::AddHours");
    // The sum is taken in 64 bits because a large turn length plus the present hour can pass the
    // int limit. A negative length counts as 0. Hour 20 plus 30 gives 50, which is 2 days and hour
    // 2.
    const long long total = static_cast<long long>(hour) + (hours > 0 ? hours : 0);
    long long days = total / 24;
    hour = static_cast<int>(total % 24);
    year = ClampedToInt(year + days / 365);
    days %= 365;
    // The body runs once even with no days to add, which also settles a day beyond its month: Read
    // accepts 31 February, and adding 0 hours turns it into 1 March.
    do {
        if (days > 0) {
            ++day;
            --days;
        }
        if (day > MonthLength(month)) {
            day = 1;
            ++month;
        }
        // Tested after the day, because the day's carry can raise the month to 13: 31 December
        // plus a day becomes month 13, then January of the next year.
        if (month > 12) {
            ++year;
            month = 1;
        }
    } while (days > 0);
}

void Date::Clear() {
    TRACE_OP(1, "Date::Clear");
    *this = Date();
}

bool Date::operator<=(const Date& other) const {
    TRACE_OP(4, "Date::operator<=");
    if (year != other.year)
        return year < other.year;
    if (month != other.month)
        return month < other.month;
    if (day != other.day)
        return day < other.day;
    return hour <= other.hour;
}

bool Date::operator==(const Date& other) const {
    TRACE_OP(4, "Date::operator==");
    return year == other.year && month == other.month && day == other.day && hour == other.hour;
}

std::istream& Date::Read(std::istream& in) {
    TRACE_OP(4, "Date::Read");
    int values[4];
    if (!(in >> values[0] >> values[1] >> values[2] >> values[3]))
        return in;
    // The day is checked against 31 whatever the month, and the year is not limited.
    if (values[1] < 1 || values[1] > 12 || values[2] < 1 || values[2] > 31 || values[3] < 0 ||
        values[3] > 23) {
        qx::_data_error = true;
        in.setstate(std::ios::failbit);
        return in;
    }
    year = values[0];
    month = values[1];
    day = values[2];
    hour = values[3];
    return in;
}

std::string Date::Text() const {
    TRACE_OP(4, "Date::Text");
    return HourText(hour) + " " + std::to_string(day) + " " + MonthName(month) + " " + std::to_string(year);
}

std::ostream& Date::Write(std::ostream& out) const {
    TRACE_OP(4, "Date::Write");
    return out << year << ' ' << month << ' ' << day << ' ' << hour;
}

std::string HourText(int hour) {
    TRACE_OP(4, "HourText");
    char text[16];
    std::snprintf(text, sizeof text, "%02d:00", hour);
    return text;
}

// Years come from files and may lie far apart: the difference is taken in 64 bits and held within int.
int HoursBetween(const Date& later, const Date& earlier) {
    TRACE_OP(1, "HoursBetween");
    // From 28 February to 1 March at the same hour this gives 30 + 1 - 28 = 3 days, hence 72
    // hours.
    const long long days = (static_cast<long long>(later.year) - earlier.year) * 365 +
                           (1LL * later.month - earlier.month) * 30 + later.day - earlier.day;
    const long long hours = days * 24 + later.hour - earlier.hour;
    return ClampedToInt(hours);
}

int MonthLength(int month) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 ? lengths[month - 1] : 0;
}
