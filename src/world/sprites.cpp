/*
 * Paints each character pattern at the top left of the drawing page, one pixel a character, and
 * captures that rectangle as an image. Mirrored variants have no pattern of their own: they are
 * made by flipping the pixels still on the page. So each buildMirrored call must come straight
 * after the buildFromPattern call for the same rows, before anything else draws there. The page
 * serves as scratch space, and whatever it held before is lost.
 */
#include "world/sprites.h"

#include <span>
#include <string>
#include <vector>

#include "world/sprites.h"

namespace veldrox {
namespace {

using Rows = std::span<const std::string_view>;

// The two modes flipRegion acts on; with any other value it writes no pixel and the rectangle
// stays as it was.
constexpr int kFlipTopToBottom = 1;
constexpr int kFlipLeftToRight = 2;

// Each character is the attribute of one pixel: 2 green, 4 red, 8 dark grey,
// 9 light blue, A light green, B light cyan, E yellow, blank black.
constexpr std::string_view kMagnet[] = {
    "888    888", "888    888", "444    444", "444    444", "444    444", "444    444",
    "444    444", "4444  4444", "4444444444", " 44444444 ", "  444444  ",
};
// Needs its own pattern because flipping cannot make a quarter turn: the upright magnet is 10 wide
// and 11 high, this one 11 wide and 10 high.
constexpr std::string_view kMagnetSideways[] = {
    "   44444488", "  444444488", " 4444444488", "44444      ", "4444       ",
    "4444       ", "44444      ", " 4444444488", "  444444488", "   44444488",
};
constexpr std::string_view kTurbo[] = {
    "22222222222", "22224442222", "22224442222", "22224442222", "24444444442", "24444444442",
    "24444444442", "22224442222", "22224442222", "22224442222", "22222222222",
};
constexpr std::string_view kKey[] = {
    " EEE          ", "EEEEE         ", "EE EEEEEEEEEEE",
    "EE EEEEEEEEEEE", "EEEEE    EE EE", " EEE     EE EE",
};
constexpr std::string_view kPause[] = {
    "444 444", "444 444", "444 444", "444 444", "444 444",
    "444 444", "444 444", "444 444", "444 444",
};
constexpr std::string_view kTimesTwo[] = {
    "   88888   ", "  88AAA88  ", " 88A888A88 ", "8888888A888", "888888A8888",
    "88888A88888", " 888A88888 ", "  8AAAAA8  ", "   88888   ",
};
constexpr std::string_view kTimesThree[] = {
    "   88888   ", "  8899988  ", " 889888988 ", "88888889888", "88888998888",
    "88888889888", " 889888988 ", "  8899988  ", "   88888   ",
};
constexpr std::string_view kTimesFour[] = {
    "   88888   ", "  888E888  ", " 888EE8888 ", "888E8E88888", "88EEEEE8888",
    "88888E88888", " 8888E8888 ", "  888E888  ", "   88888   ",
};
constexpr std::string_view kTimesHalf[] = {
    "   B8888   ", "  8B88B88  ", " 88B8B8888 ", "8888B888888", "888B8BB8888",
    "88B8B88B888", " 88888B888 ", "  888BBB8  ", "   88888   ",
};
constexpr std::string_view kFast[] = {
    "4    4    ", "44   44   ", "444  444  ", "4444 4444 ", "4444444444",
    "4444 4444 ", "444  444  ", "44   44   ", "4    4    ",
};
constexpr std::string_view kSlow[] = {
    "44 44    ", "44 444   ", "44 4444  ", "44 44444 ", "44 444444",
    "44 44444 ", "44 4444  ", "44 444   ", "44 44    ",
};
// The question mark of the Mirror, turning: full face, narrower, edge-on.
constexpr std::string_view kMirrorFace[] = {
    " AAAA ", "AA  AA", "    AA", "   AA ", "  AA  ", "      ", "  AA  ",
};
constexpr std::string_view kMirrorTurned[] = {
    "  AA  ", " AAAA ", "   AA ", "  AA  ", "  AA  ", "      ", "  AA  ",
};
constexpr std::string_view kMirrorEdge[] = {
    "  AA  ", "  AA  ", "  AA  ", "  AA  ", "  AA  ", "      ", "  AA  ",
};

// Measures the first row only. All rows of a pattern must have the same length, since drawPattern
// wraps by counting characters: one row too short would pull every later pixel to the left.
int patternWidth(Rows rows) {
    return static_cast<int>(rows.front().size());
}
int patternHeight(Rows rows) {
    return static_cast<int>(rows.size());
}

// Hexadecimal digit to attribute: 'E' gives 4 + 10 = 14. A blank or any other character,
// lower-case letters included, gives 0.
int pixelCode(char c) {
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// captureImage is given the last column and row, not a size, hence the - 1: the 10 by 11 magnet is
// captured from (0,0) to (9,10).
void capturePattern(Rows rows, Image& image) {
    captureImage(0, 0, patternWidth(rows) - 1, patternHeight(rows) - 1, image);
}

// Blanks are painted too, as attribute 0, so the captured rectangle depends on the pattern alone;
// clearing the page removes what a larger earlier picture left around it.
void buildFromPattern(Rows rows, Image& image) {
    std::string joined;
    for (const auto row : rows) joined += row;
    clearPage();
    drawPattern(joined, patternWidth(rows));
    capturePattern(rows, image);
}

// Mirrors what the previous pattern left on the page.
void buildMirrored(Rows rows, int mode, Image& image) {
    // Unlike captureImage, flipRegion takes a width and a height, so nothing is subtracted here.
    flipRegion(0, 0, patternWidth(rows), patternHeight(rows), mode);
    capturePattern(rows, image);
}

}  // namespace

void buildSprites() {
    buildFromPattern(kMagnet, sprites.magnetImage);
    buildMirrored(kMagnet, kFlipTopToBottom, sprites.magnetDownImage);
    buildFromPattern(kMagnetSideways, sprites.magnetRightImage);
    buildMirrored(kMagnetSideways, kFlipLeftToRight, sprites.magnetLeftImage);
    buildFromPattern(kTurbo, sprites.turboImage);
    buildFromPattern(kKey, sprites.keyImage);
    buildFromPattern(kPause, sprites.pauseImage);
    buildFromPattern(kTimesTwo, sprites.multiplierImages[2]);
    buildFromPattern(kTimesThree, sprites.multiplierImages[3]);
    buildFromPattern(kTimesFour, sprites.multiplierImages[4]);
    buildFromPattern(kTimesHalf, sprites.multiplierImages[1]);
    buildFromPattern(kFast, sprites.fastImage);
    buildFromPattern(kSlow, sprites.slowImage);
    // The five frames make half a turn: face, turned, edge, turned mirrored, face mirrored. Frames
    // 3 and 4 are flipped from frames 1 and 0, so they are built out of order, each right after
    // its source. The edge-on frame is symmetric and needs no mirror image.
    buildFromPattern(kMirrorFace, sprites.mirrorFrames[0]);
    buildMirrored(kMirrorFace, kFlipLeftToRight, sprites.mirrorFrames[4]);
    buildFromPattern(kMirrorTurned, sprites.mirrorFrames[1]);
    buildMirrored(kMirrorTurned, kFlipLeftToRight, sprites.mirrorFrames[3]);
    buildFromPattern(kMirrorEdge, sprites.mirrorFrames[2]);
}

// The pattern carries no row breaks; x returns to 0 after `width` characters. With width 11, the
// character at index 11 lands at (0,1). The width must be at least 1, or the wrap is never
// reached.
void drawPattern(std::string_view pattern, int width) {
    int x = 0, y = 0;
    for (const char c : pattern) {
        setPixel(x, y, pixelCode(c));
        if (++x == width) {
            x = 0;
            y += 1;
        }
    }
}

// Copies the whole rectangle before writing, because source and target are the same pixels:
// flipping directly would overwrite the far half before it was read.
void flipRegion(int x, int y, int w, int h, int mode) {
    // Must come before the reserve, where a negative size cast to size_t would become a huge
    // number.
    if (w <= 0 || h <= 0) return;
    std::vector<int> pixels;
    pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) pixels.push_back(pixelAt(x + col, y + row));
    // Walks the copy in the order it was filled, row by row, so `next` is the old pixel of (col,
    // row).
    auto next = pixels.begin();
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col, ++next) {
            // With h = 11, row 0 goes to row 10 and row 5 stays where it is.
            if (mode == kFlipTopToBottom) setPixel(x + col, y + h - 1 - row, *next);
            if (mode == kFlipLeftToRight) setPixel(x + w - 1 - col, y + row, *next);
        }
    }
}

}  // namespace veldrox
