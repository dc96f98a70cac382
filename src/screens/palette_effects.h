#pragma once
// Colour changes: the fill colour, the background flash and the reset.
namespace veldrox {

void setColour(int attr, int red, int green, int blue);
void restorePalette();

void resetPaletteEffects();

}  // namespace veldrox
