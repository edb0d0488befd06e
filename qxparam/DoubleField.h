#pragma once
// A real number of the form, shown with six decimals.
#include "ValueField.h"

class DoubleField : public ValueField {
public:
    static constexpr double MaxMagnitude = 1000000.0;

    DoubleField(const char* label, double value, bool rowBreak = false);

    // The edit box read as RealFromText reads it; the last value set before the box exists.
    double GetValue() const;
    bool HoldsNumber() const override;
    // A real of at most a million either way: the rules multiply and sum these factors.
    CharString Refusal() const override;
    void SetValue(double value);

protected:
    std::string ValueText() const override;

private:
    double value_;
};
