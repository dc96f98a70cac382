#pragma once
// The conversions the whole game shares: rounding, upper-casing and reading and
// writing numbers as text.
#include <string_view>

namespace veldrox {

// The nearest whole number, halves to the even neighbour, as every rounding of the
// game. NaN gives 0; values beyond two thousand million are held there.
int roundHalfEven(double value);

// Only a-z: codes above 127 are code page 437 glyphs, whatever the C library would
// make of them in its locale.
char upperCase(char c);

// A number's text (numberString) without the blank that leads a positive number.
std::string_view withoutLeadingBlank(std::string_view numberText);

// The numeric value of a text: its longest leading part that forms a number (blanks
// ignored, a sign, a point and an exponent written E or D allowed), 0 when there is
// none, held within +-1e15. Never infinite or NaN.
double numericValue(std::string_view text);

}  // namespace veldrox
