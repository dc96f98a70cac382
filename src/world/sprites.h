#pragma once
// The small pictures of the game, built once at start-up from patterns.
#include <array>
#include <string_view>

#include "machine/screen.h"

namespace veldrox {

struct Sprites {
    Image magnetImage, magnetDownImage, magnetRightImage, magnetLeftImage;
    Image turboImage, keyImage, pauseImage;
    // Indexed by multiplier value 1-4 (1 shows one half); [0] unused.
    std::array<Image, 5> multiplierImages;
    Image fastImage, slowImage;
    std::array<Image, 5> mirrorFrames;
    friend bool operator==(const Sprites&, const Sprites&) = default;
};

// Builds every image from its pattern on the drawing page.
void buildSprites();
// Paints a pattern, one character a pixel, row after row from the top left of
// the drawing page: "A"-"F" are attributes 10-15, digits their value, others 0.
void drawPattern(std::string_view pattern, int width);
// Mirrors a rectangle of the drawing page in place: mode 1 top to bottom, mode 2
// left to right.
void flipRegion(int x, int y, int w, int h, int mode);

// The World's groups of these kinds, by the names the rules use (world.cpp).
extern Sprites& sprites;

}  // namespace veldrox
