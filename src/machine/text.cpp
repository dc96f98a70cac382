/*
 * Draws text as pixels and finds characters again from pixels alone, so the page itself is the
 * record of what was printed. Printing runs through printText, which paints a glyph at the cursor
 * shared in machine.text and moves it on; numbers are formatted first and then take the same path.
 * Reading packs a cell into a bit pattern and searches kFont for it, without using or moving the
 * cursor.
 */
#include "machine/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "machine/font.h"
#include "machine/machine_state.h"
#include "machine/screen.h"

namespace veldrox {
namespace {

TextState& text = machine.text;

void paintGlyph(int row, int col, std::uint8_t code, int attr) {
    drawGlyph((col - 1) * kCellWidth, (row - 1) * kCellHeight, kFont[code], attr);
}

// Any nonzero attribute counts as ink, so the text's colour does not matter; the leftmost pixel
// becomes bit 0x80. The cell must lie on the page, which glyphOnPage checks first.
Glyph cellPattern(const Page& page, int row, int col) {
    Glyph pattern{};
    const int x0 = (col - 1) * kCellWidth, y0 = (row - 1) * kCellHeight;
    for (int y = 0; y < kCellHeight; ++y) {
        std::uint8_t bits = 0;
        const std::uint8_t* line = &page[(y0 + y) * kScreenWidth + x0];
        for (int x = 0; x < kCellWidth; ++x)
            if (line[x] != 0) bits |= static_cast<std::uint8_t>(0x80 >> x);
        pattern[y] = bits;
    }
    return pattern;
}

void newLine() {
    text.column = 1;
    // The screen never scrolls: printing past the last row stays on it.
    text.row = std::min(text.row + 1, kTextRows);
}

}  // namespace

void locate(int row, int col) {
    if (row > 0) text.row = std::clamp(row, 1, kTextRows);
    if (col > 0) text.column = std::clamp(col, 1, kTextColumns);
}

void setTextColour(int attr) {
    text.colour = attr & 15;
}
int textColour() {
    return text.colour;
}

void printText(std::string_view s, bool endLine) {
    for (const char c : s) {
        // The wrap waits for the next character: after column 80 the cursor rests at 81, so a full
        // line with endLine moves down one row, not two.
        if (text.column > kTextColumns) newLine();
        paintGlyph(text.row, text.column, static_cast<std::uint8_t>(c), text.colour);
        text.column += 1;
    }
    if (endLine) newLine();
}

void printNumber(double value, bool endLine) {
    printText(numberText(value), endLine);
}

int cursorRow() {
    return text.row;
}
int cursorColumn() {
    // Column 81, where the cursor waits for its wrap, is reported as 80.
    return std::min(text.column, kTextColumns);
}

int glyphAt(int row, int col) {
    return glyphOnPage(drawingPage(), row, col);
}

int glyphOnPage(const Page& page, int row, int col) {
    if (row < 1 || row > kTextRows || col < 1 || col > kTextColumns) return -1;
    const Glyph pattern = cellPattern(page, row, col);
    // Code 32 is tried first, so it wins over a lower code with the same glyph.
    if (pattern == kFont[32]) return 32;
    for (int code = 0; code < 256; ++code)
        if (kFont[code] == pattern) return code;
    return -1;
}

int charAt(int row, int col) {
    const int code = glyphAt(row, col);
    return code < 0 ? 32 : code;
}

std::string_view formatNumber(double value, NumberBuffer& buffer) {
    const double magnitude = std::abs(value);
    const bool whole = std::isfinite(value) && value == std::floor(value) && magnitude < 1e15;
    buffer[0] = value < 0 ? '-' : ' ';
    const int written =
        std::snprintf(buffer.data() + 1, buffer.size() - 1, whole ? "%.0f" : "%.15g", magnitude);
    std::size_t length =
        1 + static_cast<std::size_t>(std::clamp<int>(written, 0, buffer.size() - 2));
    // Fractions below one are printed without their leading zero, as ".5".
    if (length > 2 && buffer[1] == '0' && buffer[2] == '.') {
        // 0.5 starts as " 0.5" with length 4; moving ".5" over the zero gives " .5" with length 3.
        std::copy(buffer.begin() + 2, buffer.begin() + length, buffer.begin() + 1);
        length -= 1;
    }
    return {buffer.data(), length};
}

std::string numberString(double value) {
    NumberBuffer buffer;
    return std::string(formatNumber(value, buffer));
}

std::string numberText(double value) {
    return numberString(value) + " ";
}

}  // namespace veldrox
