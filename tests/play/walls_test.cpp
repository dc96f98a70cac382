/*
 * Grows lasers on a playfield until both ends stop, lets completeWall() turn them into walls, and
 * checks the resulting rectangle, filled area, pixels and gun background. Most control runs from a
 * case table through putBall() and growLaserFrom() into completeWall(); one test sets newWall by
 * hand and calls widen() for a single side. The state lies in globals (blocks, balls, laser,
 * newWall, game), so the table-driven tests reset block table, playfield and ball count before
 * each case. Blocks and balls must be placed before the laser is fired or the wall widened,
 * because blocks stop an arm and both limit the widening.
 */
#include "play/walls.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/screen.h"
#include "play/block_table.h"
#include "play/gun_laser.h"
#include "play/playfield_fixture.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

struct Point {
    int x, y;
};

using WallsTest = PlayfieldFixture;

// Fills slot i alone and leaves game.ballCount to the caller, which passes ballCount++ so that the
// index and the count stay in step.
void putBall(int i, Point p) {
    balls.kind[i] = Normal;
    balls.size[i] = 14;  // a 13 x 9 box
    balls.x[i] = static_cast<i16>(p.x);
    balls.y[i] = static_cast<i16>(p.y);
}

// Fires from the gun's place and lets the laser grow until both ends have stopped.
void growLaserFrom(int x, int y, i16 orientation) {
    pointer.gunX = static_cast<i16>(x);
    pointer.gunY = static_cast<i16>(y);
    game.gunOrientation = orientation;
    // The button has to read as pressed before fire() is called, and the gun's place and
    // orientation have to be set by then too.
    pointer.mouseButtons = 1;
    fire();
    // A failed ASSERT returns from this helper only, and the calling test goes on. It also
    // requires the helper to return void.
    ASSERT_EQ(laser.laserOn, 1);
    // An arm stopped by a block or border sets its done flag, and the two can stop in different
    // frames. The cap of 200 frames turns a laser that does not stop into a failure instead of an
    // endless loop.
    for (int frame = 0; laser.lowArmDone == 0 || laser.highArmDone == 0; ++frame) {
        ASSERT_LT(frame, 200);
        growLaser();
        drawLaser();
    }
}

// Both edges belong to the rectangle, hence the + 1 on each side: 1-517 by 1-103 is 517 * 103 =
// 53251. The result is a double because it is compared with a difference of field.filledArea.
double area(const Rect& r) {
    return double(r.right - r.left + 1) * (r.bottom - r.top + 1);
}

// Each case takes the laser from firing to the finished wall, so both sides are widened in one
// call. With a ball at (200, 250) the strip below 97-103 is occupied and the bottom stays at 103,
// while the top goes up to row 1. A block ending at row 96 touches the laser and is ignored; one
// ending at 95 leaves row 96 free and sets the top there.
TEST_F(WallsTest, FinishedLaserBecomesAWallWidenedOverTheBallFreeStrips) {
    struct Case {
        const char* name;
        i16 orientation;
        Point gun;
        std::vector<Rect> walls;
        std::vector<Point> balls;
        Rect expected;
    };
    // The horizontal laser from (300, 100) covers 1-517 by 97-103, the vertical one
    // from (300, 200) 296-304 by 1-348.
    const Case cases[] = {
        {"empty field", kHorizontal, {300, 100}, {}, {}, {1, 1, 517, 348}},
        {"balls below", kHorizontal, {300, 100}, {}, {{200, 250}}, {1, 1, 517, 103}},
        {"balls above", kHorizontal, {300, 100}, {}, {{200, 10}}, {1, 97, 517, 348}},
        {"a ball far up the strip",
         kHorizontal,
         {300, 100},
         {},
         {{200, 1}, {200, 250}},
         {1, 97, 517, 103}},
        {"a ball just clear of the wall's columns",
         kHorizontal,
         {200, 100},
         {{400, 1, 409, 348}},
         {{411, 20}, {100, 250}},
         {1, 1, 399, 103}},
        {"a ball reaching one column into the strip",
         kHorizontal,
         {200, 100},
         {{400, 1, 409, 348}},
         {{387, 20}, {100, 250}},
         {1, 97, 399, 103}},
        {"a touching block passed over",
         kHorizontal,
         {300, 100},
         {{50, 90, 60, 96}},
         {{200, 250}},
         {1, 1, 517, 103}},
        {"a block leaving one free row",
         kHorizontal,
         {300, 100},
         {{50, 90, 60, 95}},
         {{200, 250}},
         {1, 96, 517, 103}},
        {"a block below, past the wall's columns",
         kHorizontal,
         {200, 100},
         {{400, 1, 409, 348}, {405, 200, 500, 210}},
         {{200, 10}},
         {1, 97, 399, 348}},
        {"vertical, balls to the right", kVertical, {300, 200}, {}, {{400, 200}}, {1, 1, 304, 348}},
        {"vertical, balls to the left",
         kVertical,
         {300, 200},
         {},
         {{100, 100}},
         {296, 1, 517, 348}},
        {"vertical, balls on both sides",
         kVertical,
         {300, 200},
         {},
         {{100, 100}, {400, 100}},
         {296, 1, 304, 348}},
        {"vertical, a ball over the wall's left edge",
         kVertical,
         {300, 200},
         {},
         {{285, 200}},
         {296, 1, 517, 348}},
        {"vertical, a touching block passed over",
         kVertical,
         {300, 200},
         {{280, 150, 295, 160}},
         {{400, 200}},
         {1, 1, 304, 348}},
        {"vertical, a block leaving one free column",
         kVertical,
         {300, 200},
         {{280, 150, 294, 160}},
         {{400, 200}},
         {295, 1, 304, 348}},
    };
    for (const Case& c : cases) {
        // The globals outlive a case, so blocks, laser flags and balls of the previous one must go
        // first, or they would stop or limit the next wall.
        clearBlockTable();
        setPlayfield(FieldMode::Play);
        laser = LaserState{};
        game.ballCount = 0;
        for (const Rect& w : c.walls) addWall(w.left, w.top, w.right, w.bottom);
        for (const Point& b : c.balls) putBall(game.ballCount++, b);
        // Taken after the case's own walls are added, so the difference below holds the new wall's
        // area alone.
        const double filledBefore = field.filledArea;
        // The case's walls take the first wall slots in order, so the finished laser lands in the
        // next one: with two walls given, kFirstWallSlot + 2.
        const int slot = kFirstWallSlot + static_cast<int>(c.walls.size());
        growLaserFrom(c.gun.x, c.gun.y, c.orientation);

        completeWall();

        EXPECT_EQ(slotRect(slot), c.expected) << c.name;
        EXPECT_EQ(blocks.used[slot], 1) << c.name;
        EXPECT_EQ(field.filledArea - filledBefore, area(c.expected)) << c.name;
        // Looks at one corner of the widened rectangle, which shows that the widened part is drawn
        // and not just entered in the table.
        EXPECT_NE(pixelAt(c.expected.left, c.expected.bottom), 0) << c.name;
        EXPECT_EQ(laser.laserOn, 0) << c.name;
    }
}

// Calls widen() directly for one side, so the other three edges must come back unchanged. Going up
// from row 150, a block ending at 148 moves the top to 149, one ending at 149 leaves no free row
// and is passed over, and with no block the top reaches 1. A ball in the strip leaves the edge
// where it was instead of shortening the strip.
TEST_F(WallsTest, EachSideWidensToTheNearestFacingBlockUnlessABallIsInTheStrip) {
    struct Case {
        const char* name;
        Side side;
        std::vector<Rect> walls;
        std::vector<Point> balls;
        Rect expected;
    };
    // The wall covers 200-300 by 150-160; balls have 13 x 9 boxes.
    const Case cases[] = {
        {"up to the border", Side::Up, {}, {}, {200, 1, 300, 160}},
        {"up, a touching block passed over",
         Side::Up,
         {{240, 140, 260, 149}},
         {},
         {200, 1, 300, 160}},
        {"up, a block leaving one free row",
         Side::Up,
         {{240, 140, 260, 148}},
         {},
         {200, 149, 300, 160}},
        {"up, a ball in the strip", Side::Up, {}, {{250, 50}}, {200, 150, 300, 160}},
        {"down to the border", Side::Down, {}, {}, {200, 150, 300, 348}},
        {"down, a touching block passed over",
         Side::Down,
         {{240, 161, 260, 170}},
         {},
         {200, 150, 300, 348}},
        {"down, a block leaving one free row",
         Side::Down,
         {{240, 162, 260, 170}},
         {},
         {200, 150, 300, 161}},
        {"down, a ball in the strip", Side::Down, {}, {{250, 250}}, {200, 150, 300, 160}},
        {"left to the border", Side::Left, {}, {}, {1, 150, 300, 160}},
        {"left, a touching block passed over",
         Side::Left,
         {{180, 152, 199, 158}},
         {},
         {1, 150, 300, 160}},
        {"left, a block leaving one free column",
         Side::Left,
         {{180, 152, 198, 158}},
         {},
         {199, 150, 300, 160}},
        {"left, a ball in the strip", Side::Left, {}, {{100, 152}}, {200, 150, 300, 160}},
        {"right to the border", Side::Right, {}, {}, {200, 150, 517, 160}},
        {"right, a touching block passed over",
         Side::Right,
         {{301, 152, 320, 158}},
         {},
         {200, 150, 517, 160}},
        {"right, a block leaving one free column",
         Side::Right,
         {{302, 152, 320, 158}},
         {},
         {200, 150, 301, 160}},
        {"right, a ball in the strip", Side::Right, {}, {{400, 152}}, {200, 150, 300, 160}},
        {"up, a block beyond the wall's columns",
         Side::Up,
         {{310, 100, 320, 140}},
         {},
         {200, 1, 300, 160}},
        {"left, a block beyond the wall's rows",
         Side::Left,
         {{100, 170, 150, 180}},
         {},
         {1, 150, 300, 160}},
        // A block that shares a single column (row) with the wall at its end still bounds it.
        {"up, a block sharing only the wall's first column",
         Side::Up,
         {{180, 140, 200, 148}},
         {},
         {200, 149, 300, 160}},
        {"down, a block sharing only the wall's last column",
         Side::Down,
         {{300, 162, 320, 170}},
         {},
         {200, 150, 300, 161}},
        {"left, a block sharing only the wall's first row",
         Side::Left,
         {{180, 140, 198, 150}},
         {},
         {199, 150, 300, 160}},
        {"right, a block sharing only the wall's last row",
         Side::Right,
         {{302, 160, 320, 170}},
         {},
         {200, 150, 301, 160}},
        // A ball over the wall itself stops only the leftward widening, whose strip
        // reaches to the wall's right edge.
        {"up, a ball over the wall", Side::Up, {}, {{250, 151}}, {200, 1, 300, 160}},
        {"down, a ball over the wall", Side::Down, {}, {{250, 151}}, {200, 150, 300, 348}},
        {"left, a ball over the wall", Side::Left, {}, {{250, 151}}, {200, 150, 300, 160}},
        {"right, a ball over the wall", Side::Right, {}, {{250, 151}}, {200, 150, 517, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearBlockTable();
        setPlayfield(FieldMode::Play);
        game.ballCount = 0;
        // The slot is the same on each pass, so a case can hold one block at most; a second would
        // overwrite the first.
        for (const Rect& w : c.walls)
            setBlockSlot(kFirstWallSlot, w.left, w.top, w.right, w.bottom, 1);
        for (const Point& b : c.balls) putBall(game.ballCount++, b);
        // widen() takes its start from this global and changes it in place, so it is set anew for
        // each case, as left, top, right, bottom.
        newWall = {200, 150, 300, 160};
        widen(c.side);
        // The parentheses around Rect{...} keep the macro from splitting its argument at the
        // commas inside the braces.
        EXPECT_EQ((Rect{newWall.wallLeft, newWall.wallTop, newWall.wallRight, newWall.wallBottom}),
                  c.expected);
    }
}

// The flags are set by hand with just one arm finished. completeWall() must then leave the laser
// on and the first wall slot free, which lets it be called while a laser is still growing.
TEST_F(WallsTest, NothingIsBuiltUntilBothEndsHaveStopped) {
    laser.laserOn = 1;
    laser.lowArmDone = 1;
    laser.highArmDone = 0;
    completeWall();
    EXPECT_EQ(laser.laserOn, 1);
    EXPECT_EQ(blocks.used[kFirstWallSlot], 0);
}

TEST_F(WallsTest, CompletionSpendsTheBoosterAndTakesTheWallIntoTheGunsBackground) {
    game.turboCount = 1;
    // Armed before the laser is fired; otherwise the check for 0 after completion would pass
    // without anything having been spent.
    magnets.turboArmed = 1;
    growLaserFrom(300, 100, kHorizontal);
    completeWall();
    EXPECT_EQ(magnets.turboArmed, 0);
    // The gun stands on the new wall: once it is drawn and taken away, the wall is back.
    const PixelBox body = gunBody();
    // Read before the gun is drawn, row by row over the gun's inclusive box, and read again below
    // in the same order, so equal vectors mean equal pixels place by place.
    std::vector<int> wall;
    for (int y = body.top; y <= body.bottom; ++y)
        for (int x = body.left; x <= body.right; ++x) wall.push_back(pixelAt(x, y));
    drawGun(0);
    restoreUnderGun();
    std::vector<int> after;
    for (int y = body.top; y <= body.bottom; ++y)
        for (int x = body.left; x <= body.right; ++x) after.push_back(pixelAt(x, y));
    EXPECT_EQ(after, wall);
    // Without this, a blank box before and after would satisfy the comparison although no wall
    // stood there.
    EXPECT_NE(wall.front(), 0);
}

}  // namespace
}  // namespace veldrox
