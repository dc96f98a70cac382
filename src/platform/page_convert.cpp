/*
 * Turns attribute pages into window pixels in two steps, first a table of 16 ready-made colours
 * and then one lookup per pixel. The row spans are separate from this: comparing two pages yields
 * one, and several can be merged.
 */
#include "platform/page_convert.h"

#include <algorithm>
#include <cstring>

namespace veldrox {
namespace {

const std::uint8_t* rowOf(const Page& page, int row) {
    return page.data() + row * kScreenWidth;
}

bool rowsDiffer(const Page& a, const Page& b, int row) {
    return std::memcmp(rowOf(a, row), rowOf(b, row), kScreenWidth) != 0;
}

}  // namespace

ArgbColours argbColours(const AttributeColours& colours) {
    ArgbColours argb{};
    for (int i = 0; i < 16; ++i) {
        const Rgb& c = colours[i];
        // Red 0xAA, green 0x55 and blue 0 give 0xFFAA5500.
        argb[i] = 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
    }
    return argb;
}

void convertRows(const Page& page, const ArgbColours& colours, int firstRow, int rowCount,
                 std::uint32_t* argb, int pitchPixels) {
    for (int row = firstRow; row < firstRow + rowCount; ++row) {
        const std::uint8_t* in = rowOf(page, row);
        std::uint32_t* out = argb + (row - firstRow) * pitchPixels;
        // The mask keeps the index within the 16 colours.
        for (int x = 0; x < kScreenWidth; ++x) out[x] = colours[in[x] & 15];
    }
}

void convertPage(const Page& page, const AttributeColours& colours, std::uint32_t* argb,
                 int pitchPixels) {
    convertRows(page, argbColours(colours), 0, kScreenHeight, argb, pitchPixels);
}

RowSpan unite(RowSpan a, RowSpan b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int first = std::min(a.first, b.first);
    // Rows 2-4 and row 10 give first 2, end 11 and so count 9, with the rows between included.
    const int end = std::max(a.first + a.count, b.first + b.count);
    return {first, end - first};
}

RowSpan changedRows(const Page& before, const Page& after) {
    int first = 0;
    while (first < kScreenHeight && !rowsDiffer(before, after, first)) ++first;
    if (first == kScreenHeight) return {};
    int last = kScreenHeight - 1;
    while (!rowsDiffer(before, after, last)) --last;
    return {first, last - first + 1};
}

}  // namespace veldrox
