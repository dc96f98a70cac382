#pragma once
// Text printed into the graphics: 80 x 25 cells of 8 x 14 pixels.
#include <array>
#include <string>
#include <string_view>

#include "machine/host.h"

namespace veldrox {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 14;

// Moves the cursor; a value of 0 keeps that coordinate as it is.
void locate(int row, int col = 0);
void setTextColour(int attr);
int textColour();
// Prints code page 437 text at the cursor; endLine moves to column 1 of the next row.
void printText(std::string_view text, bool endLine = false);
// Prints a number: a blank (or "-"), the digits, a blank.
void printNumber(double value, bool endLine = false);
int cursorRow();
int cursorColumn();
// The code of the character whose glyph the cell of the drawing page shows
// (32 when it shows none).
int charAt(int row, int col);
// The same, but -1 when the cell's pixels form no glyph at all.
int glyphAt(int row, int col);
// glyphAt on any page.
int glyphOnPage(const Page& page, int row, int col);

// " 100" for 100, "-5" for -5, " 1175.5" for 1175.5: a number's string form.
std::string numberString(double value);
// The same text written into the caller's buffer, for code that must not allocate.
using NumberBuffer = std::array<char, 40>;
std::string_view formatNumber(double value, NumberBuffer& buffer);
// The printed form: the string form followed by one blank.
std::string numberText(double value);

}  // namespace veldrox
