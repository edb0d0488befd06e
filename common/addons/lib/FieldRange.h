#pragma once
// What one number of a file or a dialog may hold, and the reading of a typed number against it: the
// readers refuse a value outside its field, and the editors' dialogs read every edit box through the
// same ranges before a value is kept, so that what an editor writes reads back as it was.
#include "CharString.h"

#include <climits>
#include <string_view>

struct FieldRange {
    const char* label;
    int min;
    int max;

    constexpr bool Holds(int value) const { return value >= min && value <= max; }
    // The same range under the name a dialog gives the field.
    constexpr FieldRange Named(const char* name) const { return {name, min, max}; }
    // "" when the value fits, else "<label> must lie between <min> and <max>".
    CharString Check(int value) const;
    // The text as one whole number and nothing else but blanks around it, inside the range; "" and
    // the value, else "<label> is not a whole number" or the refusal of Check, which names the field
    // and its range.
    CharString Read(std::string_view text, int& value) const;
    CharString NotANumber() const;
    CharString Refusal() const;
};

// A real number's field, for the parameter data's factors.
struct RealRange {
    const char* label;
    double min;
    double max;

    constexpr bool Holds(double value) const { return value >= min && value <= max; }
    CharString Check(double value) const;
    // A decimal number with an optional point and exponent, inside the range; "<label> is not a
    // number" for other text.
    CharString Read(std::string_view text, double& value) const;
    CharString NotANumber() const;
    CharString Refusal() const;
};

namespace field {
// A number with no narrower meaning than the integers of the files.
constexpr FieldRange AnyInteger{"Value", INT_MIN, INT_MAX};
} // namespace field
