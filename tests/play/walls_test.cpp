#include "play/walls.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/screen.h"
#include "play/block_table.h"
#include "play/gun_laser.h"
#include "shell/world/world.h"
#include "support/fresh_program.h"

namespace veldrox {
namespace {

struct Rect {
    int left, top, right, bottom;
    friend bool operator==(const Rect&, const Rect&) = default;
};
struct Point {
    int x, y;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

class WallsTest : public FreshProgram {
  protected:
    void SetUp() override {
        FreshProgram::SetUp();
        selectPages(1, 0);
        clearBlockTable();
        field.filledArea = 0;
        setPlayfield(FieldMode::Play);
        game.lives = 3;
    }
};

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
    pointer.mouseButtons = 1;
    fire();
    ASSERT_EQ(laser.laserOn, 1);
    for (int frame = 0; laser.lowArmDone == 0 || laser.highArmDone == 0; ++frame) {
        ASSERT_LT(frame, 200);
        growLaser();
        drawLaser();
    }
}

Rect lastWall(int slot) {
    return {blocks.left[slot], blocks.top[slot], blocks.right[slot], blocks.bottom[slot]};
}

double area(const Rect& r) {
    return double(r.right - r.left + 1) * (r.bottom - r.top + 1);
}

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
        clearBlockTable();
        setPlayfield(FieldMode::Play);
        laser = LaserState{};
        game.ballCount = 0;
        for (const Rect& w : c.walls) addWall(w.left, w.top, w.right, w.bottom);
        for (const Point& b : c.balls) putBall(game.ballCount++, b);
        const double filledBefore = field.filledArea;
        const int slot = kFirstWallSlot + static_cast<int>(c.walls.size());
        growLaserFrom(c.gun.x, c.gun.y, c.orientation);

        completeWall();

        EXPECT_EQ(lastWall(slot), c.expected) << c.name;
        EXPECT_EQ(blocks.used[slot], 1) << c.name;
        EXPECT_EQ(field.filledArea - filledBefore, area(c.expected)) << c.name;
        EXPECT_NE(pixelAt(c.expected.left, c.expected.bottom), 0) << c.name;
        EXPECT_EQ(laser.laserOn, 0) << c.name;
    }
}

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
    magnets.turboArmed = 1;
    growLaserFrom(300, 100, kHorizontal);
    completeWall();
    EXPECT_EQ(magnets.turboArmed, 0);
    // The gun stands on the new wall: once it is drawn and taken away, the wall is back.
    const PixelBox body = gunBody();
    std::vector<int> wall;
    for (int y = body.top; y <= body.bottom; ++y)
        for (int x = body.left; x <= body.right; ++x) wall.push_back(pixelAt(x, y));
    drawGun(0);
    restoreUnderGun();
    std::vector<int> after;
    for (int y = body.top; y <= body.bottom; ++y)
        for (int x = body.left; x <= body.right; ++x) after.push_back(pixelAt(x, y));
    EXPECT_EQ(after, wall);
    EXPECT_NE(wall.front(), 0);
}

}  // namespace
}  // namespace veldrox
