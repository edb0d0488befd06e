#pragma once
// The numbers of the form's edit boxes as text and back: what a person types is read as far as it
// makes a number, and anything else gives 0, so no entry is ever refused.
#include <string>
#include <string_view>

// Leading blanks, an optional sign and the digits that follow; the first other character ends the
// number. A number beyond the type's range gives the nearest value of the range.
int IntFromText(std::string_view text);
// As IntFromText, with decimal digits, an optional point and an optional exponent.
double RealFromText(std::string_view text);
// Six decimals ("2.500000"); a value six decimals would change (0.1234567, 1e-9) or that would not fit
// an edit box is shown with the fewest digits that read back as the same value.
std::string RealText(double value);
