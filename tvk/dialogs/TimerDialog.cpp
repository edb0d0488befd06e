/*
 * Shows a number of minutes in the one-line edit and reads it back when the dialog goes. The
 * public field minutes carries the value both ways, and ReadMinutes turns the text into a bounded
 * number.
 */
#include "TimerDialog.h"

#include "Logging.h"

#include <QLineEdit>
#include <algorithm>
#include <cctype>

TimerDialog::TimerDialog(int minutes_, QWidget* parent)
    : OneLineDialog("TIMERDIALOG", "Timer Dialog", "Enter timeout value in minutes", 0, parent),
      minutes(minutes_) {
    TRACE_OP(1, "TimerDialog::TimerDialog");
}

bool TimerDialog::OnInitDialog() {
    TRACE_OP(1, "TimerDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    Edit()->setText(QString::number(minutes));
    return result;
}

void TimerDialog::OnDestroy() {
    TRACE_OP(1, "TimerDialog::OnDestroy");
    minutes = ReadMinutes(Edit()->text().toStdString()).value_or(0);
    CSmartDialog::OnDestroy();
}

// Summed in 64 bits and held at the bound from the first digit past it, so that no text can overflow.
std::optional<int> TimerDialog::ReadMinutes(const std::string& text) {
    size_t at = 0;
    // The casts to unsigned char are needed because isspace and isdigit are undefined for negative
    // char values.
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // Text such as "abc", "+" or "- 5" ends here; OnDestroy turns that into 0.
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        return std::nullopt;
    int64_t value = 0;
    // "99999" runs 9, 99, 999, then 9999 held at 1440, then 14409 held at 1440 again.
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), MaxMinutes);
    if (negative)
        return 0;
    return static_cast<int>(value);
}
