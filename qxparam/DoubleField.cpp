/*
 * Holds a real number that lives in value_ until the edit box exists and is read from the box's
 * text afterwards.
 */
#include "DoubleField.h"

#include "FieldRange.h"
#include "FieldText.h"
#include "Logging.h"

DoubleField::DoubleField(const char* label, double value, bool rowBreak)
    : ValueField(label, rowBreak), value_(value) {}

double DoubleField::GetValue() const {
    TRACE_OP(4, "DoubleField::GetValue");
    return edit_ ? RealFromText(EditText()) : value_;
}

bool DoubleField::HoldsNumber() const {
    // Without a box there is no typed text that could be malformed.
    return !edit_ || IsNumberText(EditText(), true);
}

CharString DoubleField::Refusal() const {
    TRACE_OP(4, "DoubleField::Refusal");
    double value = 0.0;
    // Only the message matters here; the number read is dropped.
    return edit_ ? RealRange{Label().c_str(), -MaxMagnitude, MaxMagnitude}.Read(EditText(), value)
                 : CharString("");
}

void DoubleField::SetValue(double value) {
    TRACE_OP(4, "DoubleField::SetValue");
    // Stored first, because ValueText formats value_ for the box.
    value_ = value;
    ShowText(ValueText());
}

std::string DoubleField::ValueText() const {
    return RealText(value_);
}
