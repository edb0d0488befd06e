/*
 * Fills combo boxes with the parts of a date and keeps each row's number as its item data. The
 * fill functions empty the list, add the rows and select by number; Selected reads that number
 * back, and FollowMonth refills the days when the month changes.
 */
#include "DateLists.h"

#include "Date.h"
#include "Logging.h"
#include "Misc.h"

#include <QComboBox>
#include <algorithm>

namespace {

void AddRow(QComboBox& list, const QString& text, int value) {
    list.addItem(text, value);
}

// findData gives -1 for a number that has no row, which leaves nothing chosen, and Selected then
// returns its fallback.
void Select(QComboBox& list, int value) {
    list.setCurrentIndex(list.findData(value));
}

} // namespace

namespace datelists {

void FillDays(QComboBox& list, int month, int day) {
    TRACE_OP(2, "datelists::FillDays");
    // At least one day is listed whatever MonthLength gives, which also keeps the bounds of the
    // clamp in order.
    const int last = std::max(1, MonthLength(month));
    list.clear();
    for (int d = 1; d <= last; ++d)
        AddRow(list, QString::number(d), d);
    Select(list, std::clamp(day, 1, last));
}

void FillHours(QComboBox& list, int hour) {
    TRACE_OP(2, "datelists::FillHours");
    list.clear();
    for (int h = 0; h < 24; ++h)
        AddRow(list, QString::fromStdString(HourText(h)), h);
    Select(list, hour);
}

void FillMonths(QComboBox& list, int month) {
    TRACE_OP(2, "datelists::FillMonths");
    list.clear();
    for (int m = 1; m <= 12; ++m)
        AddRow(list, QString::fromLatin1(MonthName(m)), m);
    Select(list, month);
}

void FillYears(QComboBox& list, int first, int last, int year) {
    TRACE_OP(2, "datelists::FillYears");
    list.clear();
    // The range is widened to reach the extra year, and the test in the loop skips the gap: 1805
    // to 1815 with year 1820 lists 1805 to 1815, then 1820.
    const int from = std::min(first, year);
    const int to = std::max(last, year);
    for (int y = from; y <= to; ++y)
        if ((y >= first && y <= last) || y == year)
            AddRow(list, QString::number(y), y);
    Select(list, year);
}

void FollowMonth(QComboBox& months, QComboBox& days) {
    TRACE_OP(2, "datelists::FollowMonth");
    // The chosen day is read before FillDays clears the list, so it carries over: 31 becomes 30 in
    // a month of 30 days, and stays 30 in the next month of 31.
    QObject::connect(&months, &QComboBox::currentIndexChanged, &days,
                     [&months, &days]() { FillDays(days, Selected(months, 1), Selected(days, 1)); });
}

int Selected(const QComboBox& list, int fallback) {
    const QVariant value = list.currentData();
    return value.isValid() ? value.toInt() : fallback;
}

} // namespace datelists
