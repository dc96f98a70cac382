#pragma once
// Colour changes without redrawing: the fill colour, the background flash and the
// reset to the game's own colours.#include "world/world.h"

namespace veldrox {

// Loads colour register `colourRegister`; levels below 0 are taken as 0.
void setColour(int colourRegister, int red, int green, int blue);
// The fill colour, a black background and Bloated balls' attribute 13 on register 17.
void restorePalette();

}  // namespace veldrox
