#pragma once
// Reading a decimal number as std::from_chars reads a double: an optional minus,
// digits with an optional point and an optional exponent, or "inf", "infinity" and
// "nan"; no blanks, no plus, nothing hexadecimal. Some standard libraries
// (emscripten's) have no from_chars for doubles; there the same text is read
// through strtod.
namespace veldrox {

// Reads the number at the start of [first, last) into `value` and answers where it
// ended: `first` when the text starts with no number, and then, as when the number
// is too large or too small for a double, `value` is left as it was.
const char* readDecimal(const char* first, const char* last, double& value);

// The same without std::from_chars: the text that forms the number, read by strtod.
const char* readDecimalByScan(const char* first, const char* last, double& value);

}  // namespace veldrox
