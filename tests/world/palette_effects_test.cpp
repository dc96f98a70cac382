/*
 * Checks how colour levels reach the DAC registers, and from there the colours the host presents.
 * Tests write registers directly, then compare either the stored levels or the picture after
 * showDrawingPage().
 */
#include "world/palette_effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/palette.h"
#include "machine/screen.h"
#include "support/fresh_program.h"
#include "world/world.h"

namespace veldrox {
namespace {

using PaletteEffects = FreshProgram;

TEST_F(PaletteEffects, SetColourTakesNegativeLevelsAsZero) {
    struct Case {
        int reg, red, green, blue;
        DacColour loaded;
    };
    const std::vector<Case> cases = {
        {0, -5, 20, -1, {0, 20, 0}},
        {1, 40, 5, 8, {40, 5, 8}},
        {3, 63, 63, 63, {63, 63, 63}},
        {17, -100, -1, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        setColour(c.reg, c.red, c.green, c.blue);
        EXPECT_EQ(dacColour(c.reg), c.loaded) << "register " << c.reg;
    }
}

TEST_F(PaletteEffects, WhiteFlashShowsAtOnceAndTheBackgroundResetEndsIt) {
    setColour(0, 63, 63, 63);
    showDrawingPage();
    EXPECT_EQ(host.presentedColours()[0], (Rgb{255, 255, 255}));
    setColour(0, 0, 0, 0);
    showDrawingPage();
    EXPECT_EQ(host.presentedColours()[0], (Rgb{0, 0, 0}));
}

TEST_F(PaletteEffects, RestoreUndoesTheMirrorDriftAndMapsBloatedBalls) {
    setColour(1, 12, 34, 56);
    setColour(0, 2, 25, 41);
    // Registers 0 and 1 and attribute 13 are all moved off their expected values first, so the
    // checks pass only if restorePalette() rewrites them.
    mapAttribute(13, 5);
    restorePalette();
    EXPECT_EQ(dacColour(1), (DacColour{40, 5, 8}));
    EXPECT_EQ(dacColour(0), (DacColour{0, 0, 0}));
    EXPECT_EQ(attributeRegister(13), 17);
    showDrawingPage();
    const AttributeColours& shown = host.presentedColours();
    // Levels run from 0 to 63 and are scaled to 255: 40 * 255 / 63 rounds to 162, 5 to 20 and 8 to
    // 32.
    EXPECT_EQ(shown[1], (Rgb{162, 20, 32}));
    EXPECT_EQ(shown[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(shown[13], (Rgb{0, 85, 170}));
}

TEST_F(PaletteEffects, RestoreUsesTheSharedFillColour) {
    EXPECT_EQ(fillColour.fillAttr, 1);
    fillColour = {2, 10, 20, 30};
    restorePalette();
    EXPECT_EQ(dacColour(2), (DacColour{10, 20, 30}));
    // Assigning a fresh World also resets fillColour, bringing back attribute 1 with levels 40, 5,
    // 8.
    world = World{};
    EXPECT_EQ(fillColour.fillAttr, 1);
    EXPECT_EQ(fillColour.red, 40);
    EXPECT_EQ(fillColour.green, 5);
    EXPECT_EQ(fillColour.blue, 8);
}

}  // namespace
}  // namespace veldrox
