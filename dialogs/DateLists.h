#pragma once
// The drop lists of a date: the title's years, the month names, the days of the chosen month and the
// hours of the day. Each row carries its number, so a list reads back what it shows.
class QComboBox;

namespace datelists {

// The years first to last; a year outside them is listed too, in its place, so that a date the title
// does not cover is kept rather than changed.
void FillYears(QComboBox& list, int first, int last, int year);
void FillMonths(QComboBox& list, int month);
// The days of the month; a day past its end selects the month's last day.
void FillDays(QComboBox& list, int month, int day);
void FillHours(QComboBox& list, int hour);
// Keeps the day list to the month chosen in the month list.
void FollowMonth(QComboBox& months, QComboBox& days);
// The number the chosen row carries; fallback when none is chosen.
int Selected(const QComboBox& list, int fallback);

} // namespace datelists
