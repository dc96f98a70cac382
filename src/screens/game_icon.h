#pragma once
// The game's icon: a corner of the playfield in play, drawn by the game's own
// drawing code, for the window and for the icon files of the installed game.
#include <cstdint>
#include <vector>

namespace veldrox {

// The icon at size x size pixels, three bytes (red, green, blue) a pixel, row after
// row. It is drawn on a machine and a World of its own making, on a host of its own;
// the program's Machine and World are as they were before, whenever it is drawn.
std::vector<std::uint8_t> gameIconPixels(int size);

}  // namespace veldrox
