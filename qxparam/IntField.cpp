/*
 * Keeps a whole number in value_, which SetValue writes, until an edit box exists; from then on
 * GetValue reads the box's text, and what is typed there does not flow back into value_.
 */
#include "IntField.h"

#include "FieldRange.h"
#include "FieldText.h"
#include "Logging.h"

IntField::IntField(const char* label, int value, bool rowBreak)
    : ValueField(label, rowBreak), value_(value) {}

int IntField::GetValue() const {
    TRACE_OP(4, "IntField::GetValue");
    return edit_ ? IntFromText(EditText()) : value_;
}

bool IntField::HoldsNumber() const {
    return !edit_ || IsNumberText(EditText(), false);
}

// An empty string means no refusal; the main window tests its length.
CharString IntField::Refusal() const {
    TRACE_OP(4, "IntField::Refusal");
    int value = 0;
    return edit_ ? field::AnyInteger.Named(Label().c_str()).Read(EditText(), value) : CharString("");
}

void IntField::SetValue(int value) {
    TRACE_OP(4, "IntField::SetValue");
    value_ = value;
    ShowText(ValueText());
}

std::string IntField::ValueText() const {
    return std::to_string(value_);
}
