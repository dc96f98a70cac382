#pragma once
// The small pictures of the game, built once at start-up from patterns.
#include <array>

#include "platform/screen.h"

namespace veldrox {

struct Sprites {
    Image magnetImage, magnetDownImage, magnetRightImage, magnetLeftImage;
    Image turboImage, keyImage, pauseImage;
    // Indexed by multiplier value 1-4 (1 shows one half); [0] unused.
    std::array<Image, 5> multiplierImages;
    Image fastImage, slowImage;
    std::array<Image, 5> mirrorFrames;
};
inline Sprites sprites;

void buildSprites();
void drawPattern(const char* pattern, int width);
void flipRegion(int x, int y, int w, int h, int mode);

}  // namespace veldrox
