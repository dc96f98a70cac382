#pragma once
// A page of attributes turned into 32-bit pixels for a window, and the rows that
// changed between two pages, so that a host sends the window only those.
#include <array>
#include <cstdint>

#include "platform/host.h"

namespace veldrox {

// Each attribute's colour as one opaque 0xAARRGGBB pixel.
using ArgbColours = std::array<std::uint32_t, 16>;
ArgbColours argbColours(const AttributeColours& colours);

// Converts rows firstRow .. firstRow + rowCount - 1 of the page. Row firstRow goes to
// `argb`, each further row pitchPixels pixels after the one before.
void convertRows(const Page& page, const ArgbColours& colours, int firstRow, int rowCount,
                 std::uint32_t* argb, int pitchPixels);

// Converts the whole page; row 0 goes to `argb`.
void convertPage(const Page& page, const AttributeColours& colours, std::uint32_t* argb,
                 int pitchPixels);

// A run of whole rows; count 0 when there are none.
struct RowSpan {
    int first = 0;
    int count = 0;
    bool empty() const { return count == 0; }
    friend bool operator==(const RowSpan&, const RowSpan&) = default;
};
inline constexpr RowSpan kAllRows{0, kScreenHeight};

// The smallest span holding both.
RowSpan unite(RowSpan a, RowSpan b);

// The rows from the first to the last one that differs between the two pages.
RowSpan changedRows(const Page& before, const Page& after);

}  // namespace veldrox
