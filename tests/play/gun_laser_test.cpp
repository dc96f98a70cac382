/*
 * Drives the gun and its laser through the life of a shot and checks the state each step leaves
 * behind. A test places the gun, clicks, grows the laser until both ends are stopped, draws it,
 * tests it against the balls or takes the life. The functions share the globals pointer, laser,
 * magnets, blocks, balls and game, so a case resets those it depends on before it clicks.
 * drawLaser() copies the laser's rectangle into block slot kLaserSlot. A hit is found by
 * laserContactTest() and paid for afterwards in loseLifeIfHit().
 */
#include "play/gun_laser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "machine/palette.h"
#include "machine/screen.h"
#include "play/block_table.h"
#include "play/playfield_fixture.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

using GunLaserTest = PlayfieldFixture;

// A left click as the frame loop takes it.
void click() {
    // A case may reset laser while the block table still holds the last shot's rectangle. With
    // laserOn at 0 freeLaserSlot() clears it, so fire() starts from a free slot.
    freeLaserSlot();
    pointer.mouseButtons = 1;
    fire();
}

// ballCount only grows here, so a lower slot can be filled later without hiding a higher one. A
// test that wants fewer balls must set it back to 0 itself.
void putBall(int i, int x, int y) {
    balls.kind[i] = Normal;
    balls.size[i] = 14;  // a 13 x 9 box
    balls.x[i] = static_cast<i16>(x);
    balls.y[i] = static_cast<i16>(y);
    balls.dx[i] = balls.dy[i] = 0;
    game.ballCount = static_cast<i16>(std::max<int>(game.ballCount, i + 1));
}

// Attribute 0 reaches the screen through two tables: its register names a DAC entry, and that
// entry holds the colour. Reading through both gives what is seen, whichever of the two the flash
// changes.
DacColour background() {
    return dacColour(attributeRegister(0));
}
constexpr DacColour kBlack{0, 0, 0};
constexpr DacColour kWhite{63, 63, 63};

TEST_F(GunLaserTest, GunIsKeptInsideThePlayfield) {
    struct Case {
        i16 orientation;
        int x, y, limitedX, limitedY;
    };
    // The body reaches 18 pixels to each side and 4 up and down when horizontal, 5 and 14 when
    // vertical. In a field of 1-517 by 1-348 the lowest horizontal x is therefore 20: the left end
    // lies at 2 and leaves pixel 1 for the shot. Across its length the gun may touch the border,
    // as y = 5 puts its top row at 1.
    const Case cases[] = {
        {kHorizontal, -50, -50, 20, 5},    {kHorizontal, 900, 900, 498, 344},
        {kHorizontal, 300, 200, 300, 200}, {kVertical, -50, -50, 6, 16},
        {kVertical, 900, 900, 512, 333},   {kVertical, 300, 200, 300, 200},
    };
    for (const Case& c : cases) {
        placeGun(c.x, c.y, c.orientation);
        limitGun();
        EXPECT_EQ(pointer.gunX, c.limitedX);
        EXPECT_EQ(pointer.gunY, c.limitedY);
    }
}

TEST_F(GunLaserTest, ShotNeedsThePixelBeyondEachEndOfTheGunFree) {
    struct Case {
        i16 orientation;
        int x, y;
        int wallLeft, wallTop, wallRight, wallBottom;  // no wall when wallRight < 0
        bool fires;
    };
    // At x = 200 the horizontal body covers 182-218, so the pixels beyond its ends are 181 and
    // 219. A wall ending at 181 blocks the shot and one ending at 180 does not. The vertical body
    // at y = 200 starts at 186, which makes 185 the blocking row.
    const Case cases[] = {
        {kHorizontal, 20, 5, 0, 0, -1, 0, true},  // flush with the top, against the left border
        {kHorizontal, 200, 100, 150, 50, 181, 150, false},  // wall's right edge at gunX - 19
        {kHorizontal, 200, 100, 150, 50, 180, 150, true},
        {kHorizontal, 200, 100, 219, 104, 219, 150, false},  // wall touching the body's corner
        {kVertical, 6, 16, 0, 0, -1, 0, true},
        {kVertical, 200, 200, 150, 150, 250, 185, false},  // wall's bottom at gunY - 15
        {kVertical, 200, 200, 150, 150, 250, 184, true},
    };
    for (const Case& c : cases) {
        clearBlockTable();
        setPlayfield(FieldMode::Play);
        if (c.wallRight >= 0) setBlockSlot(4, c.wallLeft, c.wallTop, c.wallRight, c.wallBottom, 1);
        laser = LaserState{};
        // Set after the reset so that the 0 expected after a shot proves fire() cleared it.
        laser.clickArmed = 1;
        placeGun(c.x, c.y, c.orientation);
        click();
        EXPECT_EQ(laser.laserOn == 1, c.fires) << c.x << "," << c.y;
        if (c.fires) {
            EXPECT_EQ(pointer.mouseButtons, 0);
            EXPECT_EQ(laser.clickArmed, 0);
            EXPECT_EQ(laser.laserOriginX, c.x);
            EXPECT_EQ(laser.laserOriginY, c.y);
            EXPECT_EQ(laser.laserOrientation, c.orientation);
        } else {
            EXPECT_EQ(pointer.mouseButtons, 1);  // held, to fire once the gun is free
        }
    }
}

TEST_F(GunLaserTest, ArmedBoosterMakesTheShotFifteenTimesFasterAndIsUsedUp) {
    game.turboCount = 3;
    for (const i16 armed : {0, 1}) {
        laser = LaserState{};
        magnets.turboArmed = armed;
        placeGun(300, 200, kHorizontal);
        click();
        EXPECT_EQ(laser.laserSpeed, armed ? 75 : 5);
    }
    EXPECT_EQ(game.turboCount, 2);
}

TEST_F(GunLaserTest, EachEndStopsOnePixelShortOfTheFirstBlockInItsRows) {
    struct Case {
        const char* name;
        i16 orientation;
        i16 turbo;
        int wallLeft, wallTop, wallRight, wallBottom;  // no wall when wallRight < 0
        int lowDoneInFrame, lowArm, lowEnd;            // lowEnd: box left (top), one past the block
        int nearerWallRight = -1;  // a second wall, in a later slot, rows 50-150
    };
    // A fresh laser reaches 19 pixels left of the gun, so its left end is 300 - 19 - lowArm. At 5
    // a frame, 15 frames leave it at 206; in frame 16 five more pixels bring it to 201, beside the
    // wall ending at 200, and the arm stops at 80. With turbo the steps are 75 and then 5.
    // Vertically the reach is 15: 200 - 15 - 84 = 101.
    const Case cases[] = {
        {"e = 5 in frame 16", kHorizontal, 0, 150, 50, 200, 150, 16, 80, 201},
        {"turbo", kHorizontal, 1, 150, 50, 200, 150, 2, 80, 201},
        {"turbo to the border", kHorizontal, 1, 0, 0, -1, 0, 4, 280, 1},
        {"the nearer of two walls", kHorizontal, 1, 150, 50, 230, 150, 1, 30, 251, 250},
        {"wall alongside", kHorizontal, 0, 150, 50, 200, 96, 56, 280, 1},
        {"vertical", kVertical, 0, 250, 50, 350, 100, 17, 84, 101},
    };
    for (const Case& c : cases) {
        clearBlockTable();
        setPlayfield(FieldMode::Play);
        if (c.wallRight >= 0) setBlockSlot(4, c.wallLeft, c.wallTop, c.wallRight, c.wallBottom, 1);
        if (c.nearerWallRight >= 0)
            setBlockSlot(5, c.nearerWallRight - 10, 50, c.nearerWallRight, 150, 1);
        laser = LaserState{};
        magnets.turboArmed = c.turbo;
        game.turboCount = 1;
        placeGun(300, 200, c.orientation);
        if (c.orientation == kHorizontal) pointer.gunY = 100;
        click();
        ASSERT_EQ(laser.laserOn, 1) << c.name;
        int frame = 0, lowDoneInFrame = 0;
        while (laser.lowArmDone == 0 || laser.highArmDone == 0) {
            ++frame;
            const int before = laser.lowArm;
            growLaser();
            // An end that is still free must have made the whole step; a shortened step appears
            // only in the frame that stops it.
            if (laser.lowArmDone == 0) {
                EXPECT_EQ(laser.lowArm, before + laser.laserSpeed) << c.name;
            }
            if (laser.lowArmDone == 1 && lowDoneInFrame == 0) lowDoneInFrame = frame;
            ASSERT_LT(frame, 200) << c.name;
        }
        growLaser();  // a stopped end finds its block again at e = 0
        EXPECT_EQ(laser.lowArmDone, 1) << c.name;
        EXPECT_EQ(lowDoneInFrame, c.lowDoneInFrame) << c.name;
        EXPECT_EQ(laser.lowArm, c.lowArm) << c.name;
        const PixelBox box = laserBox();
        if (c.orientation == kHorizontal) {
            EXPECT_EQ(box.left, c.lowEnd) << c.name;
            EXPECT_EQ(box.right, 517) << c.name;
        } else {
            EXPECT_EQ(box.top, c.lowEnd) << c.name;
            EXPECT_EQ(box.bottom, 348) << c.name;
        }
    }
}

TEST_F(GunLaserTest, LaserIsWrittenIntoItsSlotAndDrawnOnEveryOtherPixel) {
    for (const i16 turbo : {0, 1}) {
        laser = LaserState{};
        magnets.turboArmed = turbo;
        game.turboCount = 1;
        placeGun(300, 100, kHorizontal);
        click();
        growLaser();
        // The grown laser lies inside this patch even with turbo, where it covers 206-394.
        // Attribute 5 then shows which pixels drawLaser() wrote: those in the box become 0 or the
        // laser's colour, and the one left of it stays 5.
        fillBox(100, 90, 500, 110, 5);
        drawLaser();
        const PixelBox box = laserBox();
        EXPECT_EQ(blocks.left[kLaserSlot], box.left);
        EXPECT_EQ(blocks.right[kLaserSlot], box.right);
        EXPECT_EQ(blocks.top[kLaserSlot], box.top);
        EXPECT_EQ(blocks.bottom[kLaserSlot], box.bottom);
        EXPECT_EQ(blocks.used[kLaserSlot], 1);
        const int colour = turbo ? 10 : 9;
        int lit = 0;
        for (int y = box.top; y <= box.bottom; ++y) {
            for (int x = box.left; x <= box.right; ++x) {
                const bool dot = (x - box.left) % 2 == 0 && (y - box.top) % 2 == 0;
                const int attr = pixelAt(x, y);
                EXPECT_TRUE(attr == 0 || (dot && attr == colour)) << x << "," << y;
                lit += attr == colour;
            }
        }
        EXPECT_GT(lit, 0);
        EXPECT_EQ(pixelAt(box.left - 1, box.top), 5);
    }
}

TEST_F(GunLaserTest, LaserSlotIsFreedOnlyWhileNoLaserIsOut) {
    setBlockSlot(kLaserSlot, 10, 10, 50, 16, 1);
    laser.laserOn = 1;
    freeLaserSlot();
    EXPECT_EQ(blocks.used[kLaserSlot], 1);
    laser.laserOn = 0;
    freeLaserSlot();
    EXPECT_EQ(blocks.used[kLaserSlot], 0);
    EXPECT_EQ(blocks.left[kLaserSlot], kOffScreen);
    EXPECT_EQ(blocks.bottom[kLaserSlot], kOffScreen);
}

TEST_F(GunLaserTest, BallInsideTheLaserBreaksItAndCostsALife) {
    // The fresh laser from (300, 100) covers 281-319 by 97-103; a ball's box is 13 x 9.
    struct Case {
        int x, y;
        bool hit;
    };
    // A ball at x covers x to x + 12 and y to y + 8. From 269 it ends in column 281 and hits, from
    // 268 in 280 and misses; from row 89 it ends in 97 and hits, from 88 in 96 and misses.
    const Case cases[] = {
        {319, 95, true}, {320, 95, false}, {290, 104, false}, {290, 95, true},
        {269, 99, true}, {268, 99, false}, {290, 88, false},  {290, 89, true},
    };
    for (const Case& c : cases) {
        laser = LaserState{};
        game.lives = 3;
        game.ballCount = 0;
        placeGun(300, 100, kHorizontal);
        click();
        drawLaser();
        putBall(0, 10, 300);   // far away
        putBall(1, c.x, c.y);  // standing still
        laserContactTest();
        EXPECT_EQ(laser.laserHit, c.hit ? 1 : 0) << c.x << "," << c.y;
        // This is the number of the ball that hit, not a flag: ball 1 was placed near the laser
        // and ball 0 kept away. -1 means none.
        EXPECT_EQ(laser.laserHitBall, c.hit ? 1 : -1);
        EXPECT_EQ(laser.laserOn, c.hit ? 0 : 1);
        loseLifeIfHit();
        EXPECT_EQ(game.lives, c.hit ? 2 : 3);
    }
}

TEST_F(GunLaserTest, ContactTestLooksOnlyWhileALaserIsOut) {
    setBlockSlot(kLaserSlot, 10, 10, 50, 16, 1);
    putBall(0, 20, 10);
    // Preset to a real ball number, so that the -1 below has to be written by the contact test,
    // although ball 0 does lie on the slot's rectangle.
    laser.laserHitBall = 0;
    laserContactTest();
    EXPECT_EQ(laser.laserHitBall, -1);
    EXPECT_EQ(laser.laserHit, 0);
}

TEST_F(GunLaserTest, BrokenLaserFlashesWhiteForOneFrameAndTakesALifeInNormalLevels) {
    struct Case {
        i16 bonusLevel, unlimitedLives;
        double livesAfter;
        bool flash;
    };
    // The flash depends on UnlimitedLives alone, so a bonus level still flashes. A life goes only
    // when both flags are 0.
    const Case cases[] = {{0, 0, 2, true}, {1, 0, 3, true}, {0, 1, 3, false}, {3, 1, 3, false}};
    for (const Case& c : cases) {
        laser = LaserState{};
        game.lives = 3;
        game.bonusLevel = c.bonusLevel;
        game.cheatFlags[Cheat::UnlimitedLives] = c.unlimitedLives;
        magnets.turboArmed = 1;
        game.turboCount = 1;
        placeGun(300, 100, kHorizontal);
        click();
        drawLaser();
        laser.laserHit = 1;

        loseLifeIfHit();
        EXPECT_EQ(background(), c.flash ? kWhite : kBlack);
        EXPECT_EQ(game.lives, c.livesAfter);
        EXPECT_EQ(laser.laserOn, 0);
        EXPECT_EQ(laser.laserHit, 0);
        EXPECT_EQ(magnets.turboArmed, 0);
        const PixelBox box = laserBox();
        for (int x = box.left; x <= box.right; ++x) EXPECT_EQ(pixelAt(x, box.top), 0);

        // laserHit is 0 again, so this call only ends the flash; a second life must not go for the
        // same hit.
        loseLifeIfHit();  // the next frame
        EXPECT_EQ(background(), kBlack);
        EXPECT_EQ(game.lives, c.livesAfter);
    }
}

TEST_F(GunLaserTest, GunIsDrawnWithEndsAndChevronsInTheBlinkColour) {
    struct Pixel {
        int x, y, attr;
    };
    struct Case {
        i16 orientation;
        Pixel pixels[6];
    };
    const Case cases[] = {
        {kHorizontal,
         {{100, 100, 7}, {82, 96, 8}, {118, 104, 8}, {94, 97, 12}, {91, 100, 12}, {115, 100, 12}}},
        {kVertical,
         {{100, 100, 7}, {95, 86, 8}, {105, 114, 8}, {97, 97, 12}, {100, 94, 12}, {100, 109, 12}}},
    };
    for (const Case& c : cases) {
        clearPage();
        placeGun(100, 100, c.orientation);
        drawGun(12);
        for (const Pixel& p : c.pixels) EXPECT_EQ(pixelAt(p.x, p.y), p.attr) << p.x << "," << p.y;
        const PixelBox body = gunBody();
        EXPECT_EQ(pixelAt(body.left - 1, body.top), 0);
        EXPECT_EQ(pixelAt(body.right, body.bottom + 1), 0);
    }
}

TEST_F(GunLaserTest, NoGunIsDrawnOnceTheGameIsLost) {
    game.lives = -1;
    placeGun(100, 100, kHorizontal);
    drawGun(12);
    EXPECT_EQ(pixelAt(100, 100), 0);
}

TEST_F(GunLaserTest, WhatLayUnderTheGunIsPutBack) {
    placeGun(100, 100, kVertical);
    // Neighbours across and down differ in this pattern, so a background put back one pixel off
    // would show. The area is wider than the gun's 95-105 by 86-114 and so also catches pixels
    // changed around it.
    for (int y = 80; y <= 120; ++y)
        for (int x = 90; x <= 110; ++x) setPixel(x, y, (x + y) % 16);
    captureUnderGun();
    drawGun(12);
    restoreUnderGun();
    for (int y = 80; y <= 120; ++y)
        for (int x = 90; x <= 110; ++x) ASSERT_EQ(pixelAt(x, y), (x + y) % 16) << x << "," << y;
}

}  // namespace
}  // namespace veldrox
