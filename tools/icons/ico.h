#pragma once
// A Windows icon file (.ico) of several sizes of one picture, for the exe's icon
// resource, which Explorer, shortcuts and the Start menu show.
#include <cstdint>
#include <span>
#include <vector>

namespace veldrox::icons {

// One size of the icon: a square picture, three bytes (red, green, blue) a pixel,
// row after row from the top left.
struct IcoPicture {
    int size = 0;
    std::span<const std::uint8_t> rgb;
};

// The icon file holding each picture: those of 256 pixels as PNG, as Windows keeps
// its largest icons, the others as 32-bit bitmaps, which every reader of icons takes.
// Sizes must be 1 to 256.
std::vector<std::uint8_t> encodeIco(std::span<const IcoPicture> pictures);

}  // namespace veldrox::icons
