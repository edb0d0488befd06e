#pragma once
// The calendar time of a turn. The calendar has no leap years.
#include "Logging.h"

#include <iosfwd>
#include <string>

class Date {
public:
    Date();
    Date(int year, int month, int day, int hour);

    bool operator==(const Date& other) const;
    bool operator!=(const Date& other) const {
        TRACE_OP(4, "Date::operator!=");
        return !(*this == other);
    }
    bool operator<=(const Date& other) const;
    bool operator<(const Date& other) const {
        TRACE_OP(4, "Date::operator<");
        return *this <= other && *this != other;
    }

    // Any non-negative number of hours.
    void AddHours(int hours);
    void Clear();
    // Four integers; a value out of range (month 1-12, day 1-31, hour 0-23) fails the stream, raises the
    // data-error flag and leaves the date unchanged.
    std::istream& Read(std::istream& in);
    std::string Text() const;
    std::ostream& Write(std::ostream& out) const;

    int year;
    int month;
    int day;
    int hour;
};

// Hours from the earlier to the later date, counting 30-day months and 365-day years.
int HoursBetween(const Date& later, const Date& earlier);
// "08:00"
std::string HourText(int hour);
// The length of a month in the fixed calendar; 0 outside 1-12.
int MonthLength(int month);
