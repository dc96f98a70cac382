/*
 * Checks the images that buildSprites() draws, and the two helpers that paint patterns and flip
 * regions. Images are compared by putting them on the drawing page and reading the pixels back as
 * pattern characters. The drawing page differs from the shown one, so building can be proved
 * invisible.
 */
#include "world/sprites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/screen.h"
#include "support/fresh_program.h"
#include "world/sprites.h"

namespace veldrox {
namespace {

// Starts each test with newly built sprites. The pages are selected before building, because
// buildSprites() draws on the current drawing page and page 0 must stay blank.
class SpritesTest : public FreshProgram {
  protected:
    void SetUp() override {
        FreshProgram::SetUp();
        sprites = Sprites{};
        selectPages(1, 0);
        buildSprites();
    }
};

// One row of an image as pattern characters: "8" for 8, "A" for 10, " " for 0.
std::string imageRow(const Image& image, int y) {
    // Wipes the drawing page, so a test must not expect its own pixels there to survive a call.
    clearPage();
    putImage(0, 0, image, PutMode::Pset);
    std::string row;
    // The pixel's attribute, 0 to 15, is the index into the string, so 10 reads as A.
    for (int x = 0; x < image.width; ++x) row.push_back(" 123456789ABCDEF"[pixelAt(x, y)]);
    return row;
}

// One expected row of one image, together with the size of the whole image.
struct ImageCase {
    const char* what;
    const Image* image;
    int width, height;
    int row;
    std::string pixels;
};

TEST_F(SpritesTest, ImagesHaveTheirPatternsSizesAndMirrors) {
    const auto& s = sprites;
    // Mirrored images are checked by matching rows: the top of the magnet is the bottom of the
    // magnet down, and the right magnet's rows read backwards give the left one's. Mirror frames 0
    // and 4 pair up the same way, as do 1 and 3.
    const std::vector<ImageCase> cases = {
        {"magnet top", &s.magnetImage, 10, 11, 0, "888    888"},
        {"magnet bottom", &s.magnetImage, 10, 11, 10, "  444444  "},
        {"magnet down top", &s.magnetDownImage, 10, 11, 0, "  444444  "},
        {"magnet down bottom", &s.magnetDownImage, 10, 11, 10, "888    888"},
        {"magnet right", &s.magnetRightImage, 11, 10, 0, "   44444488"},
        {"magnet right middle", &s.magnetRightImage, 11, 10, 4, "4444       "},
        {"magnet left", &s.magnetLeftImage, 11, 10, 0, "88444444   "},
        {"magnet left middle", &s.magnetLeftImage, 11, 10, 4, "       4444"},
        {"turbo", &s.turboImage, 11, 11, 4, "24444444442"},
        {"key", &s.keyImage, 14, 6, 4, "EEEEE    EE EE"},
        {"pause", &s.pauseImage, 7, 9, 8, "444 444"},
        {"x2", &s.multiplierImages[2], 11, 9, 7, "  8AAAAA8  "},
        {"x3", &s.multiplierImages[3], 11, 9, 4, "88888998888"},
        {"x4", &s.multiplierImages[4], 11, 9, 4, "88EEEEE8888"},
        {"x one half", &s.multiplierImages[1], 11, 9, 5, "88B8B88B888"},
        {"fast", &s.fastImage, 10, 9, 3, "4444 4444 "},
        {"slow", &s.slowImage, 9, 9, 4, "44 444444"},
        {"mirror 0", &s.mirrorFrames[0], 6, 7, 2, "    AA"},
        {"mirror 4 top", &s.mirrorFrames[4], 6, 7, 0, " AAAA "},
        {"mirror 4 second", &s.mirrorFrames[4], 6, 7, 1, "AA  AA"},
        {"mirror 4 third", &s.mirrorFrames[4], 6, 7, 2, "AA    "},
        {"mirror 1", &s.mirrorFrames[1], 6, 7, 2, "   AA "},
        {"mirror 3", &s.mirrorFrames[3], 6, 7, 2, " AA   "},
        {"mirror 2", &s.mirrorFrames[2], 6, 7, 0, "  AA  "},
        {"mirror 2 gap", &s.mirrorFrames[2], 6, 7, 5, "      "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.image->width, c.width);
        EXPECT_EQ(c.image->height, c.height);
        EXPECT_EQ(imageRow(*c.image, c.row), c.pixels);
    }
}

TEST_F(SpritesTest, MagnetsHaveTheirPolesWhereTheyPoint) {
    // These rows cross the two arms of a sideways magnet; the images are 11 wide, so substr(9)
    // takes the last two columns.
    for (const int row : {0, 1, 2, 7, 8, 9}) {
        EXPECT_EQ(imageRow(sprites.magnetRightImage, row).substr(9), "88") << row;
        EXPECT_EQ(imageRow(sprites.magnetLeftImage, row).substr(0, 2), "88") << row;
    }
    EXPECT_EQ(imageRow(sprites.magnetImage, 0)[0], '8');
    EXPECT_EQ(imageRow(sprites.magnetImage, 10)[0], ' ');
    EXPECT_EQ(imageRow(sprites.magnetDownImage, 10)[0], '8');
    EXPECT_EQ(imageRow(sprites.magnetDownImage, 0)[0], ' ');
}

TEST_F(SpritesTest, BuildingShowsNothing) {
    // SetUp() has already built every sprite by now, so a stray pixel on the shown page would come
    // from there.
    for (const auto pixel : shownPage()) ASSERT_EQ(pixel, 0);
}

TEST_F(SpritesTest, PatternCharactersPaintTheirAttributes) {
    clearPage();
    // Both corners are included, so this covers columns 0 to 4 and rows 0 to 2. Column 4 lies
    // outside the pattern's width and must keep its 5.
    fillBox(0, 0, 4, 2, 5);
    // At width 4 the rows are "A1F9", " Ba0" and ".-E". Lower case a paints 0, and the short last
    // row leaves its fourth pixel at 5.
    drawPattern("A1F9 Ba0.-E", 4);
    // Blanks and other characters paint 0; what the pattern does not reach stays.
    const std::vector<std::vector<int>> expected = {
        {10, 1, 15, 9, 5}, {0, 11, 0, 0, 5}, {0, 0, 14, 5, 5}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(pixelAt(x, y), expected[y][x]) << x << "," << y;
}

TEST_F(SpritesTest, FlipRegionMirrorsInPlace) {
    struct FlipCase {
        int mode;
        std::vector<std::vector<int>> rows;
    };
    // Mode 1 swaps top and bottom, mode 2 swaps left and right; the region starts as 1 2 3 over 4
    // 5 6.
    const std::vector<FlipCase> cases = {
        {1, {{4, 5, 6}, {1, 2, 3}}},
        {2, {{3, 2, 1}, {6, 5, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        clearPage();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) setPixel(100 + x, 50 + y, 1 + y * 3 + x);
        // Three marks just outside the 3 by 2 region, to the left, right and below, catch a flip
        // that reaches one pixel too far.
        setPixel(99, 50, 7);
        setPixel(103, 51, 7);
        setPixel(100, 52, 7);
        flipRegion(100, 50, 3, 2, c.mode);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(pixelAt(100 + x, 50 + y), c.rows[y][x]);
        EXPECT_EQ(pixelAt(99, 50), 7);
        EXPECT_EQ(pixelAt(103, 51), 7);
        EXPECT_EQ(pixelAt(100, 52), 7);
    }
}

}  // namespace
}  // namespace veldrox
