/*
 * Asks for a timeout in whole minutes. The constructor builds the controls and registers them
 * under their ids, OnInitDialog puts the current value into the edit field, and OnDestroy turns
 * the field's text back into minutes through ReadMinutes. The minutes field thus carries the value
 * both in and out.
 */
#include "TimerDialog.h"

#include "Logging.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cctype>

TimerDialog::TimerDialog(int minutes_, QWidget* parent)
    : CSmartDialog("TIMERDIALOG", parent, 0.5f, 0.5f, 1), minutes(minutes_) {
    TRACE_OP(1, "TimerDialog::TimerDialog");
    setWindowTitle("Timer Dialog");
    resize(260, 100);
    auto* label = new QLabel("Enter timeout value in minutes", this);
    edit_ = new QLineEdit(this);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    label->setGeometry(10, 10, 240, 18);
    edit_->setGeometry(10, 32, 240, 22);
    ok->setGeometry(40, 64, 80, 26);
    cancel->setGeometry(140, 64, 80, 26);
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    SetControl(101, edit_);
    SetControl(1, ok);
    SetControl(2, cancel);
    connect(ok, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this]() { OnCancel(); });
}

bool TimerDialog::OnInitDialog() {
    TRACE_OP(1, "TimerDialog::OnInitDialog");
    const bool result = CSmartDialog::OnInitDialog();
    edit_->setText(QString::number(minutes));
    return result;
}

void TimerDialog::OnDestroy() {
    TRACE_OP(1, "TimerDialog::OnDestroy");
    // Text that does not start with a number counts as 0.
    minutes = ReadMinutes(edit_->text().toStdString()).value_or(0);
    CSmartDialog::OnDestroy();
}

// Summed in 64 bits and held at the bound from the first digit past it, so that no text can overflow.
std::optional<int> TimerDialog::ReadMinutes(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // A sign must be followed at once by a digit: "-" and "+ 5" both end here.
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        return std::nullopt;
    // Reading stops at the first character that is no digit, so "12x" gives 12.
    int64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), MaxMinutes);
    // Tested after the digits, so "-5" is a number held at 0 while "-" alone is none.
    if (negative)
        return 0;
    return static_cast<int>(value);
}
