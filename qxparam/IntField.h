#pragma once
// A whole number of the form, shown "%d".
#include "ValueField.h"

class IntField : public ValueField {
public:
    IntField(const char* label, int value, bool rowBreak = false);

    // The edit box read as IntFromText reads it; the last value set before the box exists.
    int GetValue() const;
    bool HoldsNumber() const override;
    // Any whole number a 32-bit integer holds: a longer one is refused, not cut.
    CharString Refusal() const override;
    void SetValue(int value);

protected:
    std::string ValueText() const override;

private:
    int value_;
};
