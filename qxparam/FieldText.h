#pragma once
// The numbers of the form's edit boxes as text and back: what a person types is read as far as it
// makes a number, and anything else gives 0; the form refuses to apply a box that is not wholly a number.
#include <string>
#include <string_view>

// Leading white space (blanks, tabs, line ends, vertical tabs, form feeds), an optional sign and the digits
// that follow; the first other character ends the number. A number beyond the type's range gives the nearest
// value of the range.
int IntFromText(std::string_view text);
// True when the text is one number and nothing else but blanks around it (an integer, or a real with
// an optional point and exponent).
bool IsNumberText(std::string_view text, bool real);
// As IntFromText, with decimal digits, an optional point and an optional exponent.
double RealFromText(std::string_view text);
// Six decimals ("2.500000"); a value six decimals would change (0.1234567, 1e-9) or that would not fit
// an edit box is shown with the fewest digits that read back as the same value.
std::string RealText(double value);
