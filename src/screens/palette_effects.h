#pragma once
// Colour changes without redrawing: the fill colour, the background flash and the
// reset to the game's own colours.
namespace veldrox {

// The attribute walls and filled areas are drawn in, and the levels its colour
// register holds in play. Drawing code uses fillColour.fillAttr, never a literal.
struct FillColour {
    int fillAttr = 1;
    int red = 40;
    int green = 5;
    int blue = 8;
};
inline FillColour fillColour;

// Loads colour register `colourRegister`; levels below 0 are taken as 0.
void setColour(int colourRegister, int red, int green, int blue);
// The fill colour, a black background and Bloated balls' attribute 13 on register 17.
void restorePalette();

// The fill colour as at start-up.
void resetPaletteEffects();

}  // namespace veldrox
