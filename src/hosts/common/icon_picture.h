#pragma once
// A square of the page made into an icon of any size.
#include <cstdint>
#include <vector>

#include "machine/host.h"

namespace veldrox::icons {

// A screen pixel is 1 wide and this tall: the 640 x 350 page fills a 4:3 screen.
inline constexpr double kPixelHeight = (kScreenWidth * 3.0 / 4.0) / kScreenHeight;

// A part of the page that looks square on the screen: `width` columns from `left`,
// and the width / kPixelHeight rows from `top` that are as tall as that.
struct SquareCrop {
    int left = 0;
    int top = 0;
    int width = 0;
    double rows() const { return width / kPixelHeight; }
};

// The crop resampled to size x size pixels, three bytes (red, green, blue) each, row
// after row: each icon pixel is the mean of the page pixels under it, weighted by how
// much of it they cover and mixed in linear light.
std::vector<std::uint8_t> iconPixels(const Page& page, const AttributeColours& colours,
                                     const SquareCrop& crop, int size);

}  // namespace veldrox::icons
