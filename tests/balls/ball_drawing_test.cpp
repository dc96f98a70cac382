/*
 * Puts balls straight into the tables, draws or erases them, and reads the drawing page back.
 * Discs and speckle clouds are compared with a whole page drawn by the test itself; the other
 * tests check chosen pixels or count them. Erasing is tested on a page filled with attribute 6,
 * where each 0 must come from eraseBalls.
 */
#include "balls/ball_drawing.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "balls/ball_fixture.h"
#include "machine/clock.h"
#include "world/ball_state.h"
#include "world/game_state.h"

namespace veldrox {
namespace {

using BallDrawing = BallFixture;

// A copy, because the tests clear and redraw the page before they compare.
std::vector<std::uint8_t> snapshot() {
    const Page& p = drawingPage();
    return {p.begin(), p.end()};
}

// Called with the same seed before two drawings, it makes both draw the same random numbers.
void reseed(double seed) {
    resetClock();
    randomize(seed);
}

struct Box {
    int left, top, right, bottom;
};

// Right and bottom are the last pixels inside: a ball at x 100 and 13 wide ends at 112.
Box boxOf(int i) {
    return {balls.x[i], balls.y[i], balls.x[i] + balls.width[i] - 1,
            balls.y[i] + balls.height[i] - 1};
}

// The pixels whose attribute is not 0, each required to lie inside `box`.
int litPixelsInsideOnly(const Box& box) {
    // Scans the whole page, so a stray pixel far from the box fails too; the count lets the caller
    // check that something was drawn.
    int lit = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (pixelAt(x, y) == 0) continue;
            ++lit;
            EXPECT_TRUE(x >= box.left && x <= box.right && y >= box.top && y <= box.bottom)
                << "(" << x << "," << y << ")";
        }
    }
    return lit;
}

TEST_F(BallDrawing, DiscsAreStackedOutlinesAroundTheirCentreAndAGhostIsARing) {
    struct Case {
        int kind, size, x, y;
        int cx, cy, r;
        bool ring;
    };
    // The radius is (size - 1) / 2 rounded down, so size 14 gives 6 and size 64 gives 31. The
    // centre lies one radius right of x but less than that below y, as with 23 against 31 for size
    // 64.
    const Case cases[] = {
        {Normal, 14, 100, 200, 106, 204, 6, false}, {Bloated, 64, 200, 100, 231, 123, 31, false},
        {Bloated, 32, 20, 20, 35, 31, 15, false},   {Bloated, 8, 50, 50, 53, 52, 3, false},
        {Nuke, 16, 300, 300, 307, 305, 7, false},   {Homing, 10, 10, 10, 14, 13, 4, false},
        {Ghost, 13, 400, 100, 406, 104, 6, true},
    };
    for (const Case& c : cases) {
        SetUp();
        // At level 0 a ghost is not drawn at all, so the ring case needs a visible level.
        specialKinds.ghostLevel = 20;
        putBall(0, c.kind, c.x, c.y, 1, 1);
        // Set after putBall, which assigns the looks of the kind; the cases try other sizes.
        balls.size[0] = static_cast<i16>(c.size);
        drawBalls();
        const auto drawn = snapshot();
        EXPECT_GT(litPixelsInsideOnly(boxOf(0)), 0) << c.kind << " " << c.size;
        clearPage();
        // For a ring the lower limit equals the radius, so one circle is drawn; a disc of radius 6
        // takes seven, from 6 down to 0.
        for (int q = c.r; q >= (c.ring ? c.r : 0); --q) drawCircle(c.cx, c.cy, q, balls.colour[0]);
        EXPECT_TRUE(drawn == snapshot()) << c.kind << " " << c.size;
    }
}

TEST_F(BallDrawing, ABlackGhostIsNotDrawnButStillErased) {
    putBall(0, Ghost, 100, 100, 1, 1);
    specialKinds.ghostLevel = 0;
    drawBalls();
    // The right edge lies left of the left edge, so this box is empty and any lit pixel fails.
    EXPECT_EQ(litPixelsInsideOnly({0, 0, -1, -1}), 0);
    fillBox(0, 0, 639, 349, 6);
    eraseBalls();
    for (int y = 100; y <= 108; ++y)
        for (int x = 100; x <= 112; ++x) EXPECT_EQ(pixelAt(x, y), 0);
    // The first pixels beyond the 13 by 9 box, to the right and below, must keep the fill.
    EXPECT_EQ(pixelAt(113, 100), 6);
    EXPECT_EQ(pixelAt(100, 109), 6);
}

TEST_F(BallDrawing, SwarmBallsAreFilledSquaresOfTheirColour) {
    putBall(0, Swarm, 30, 40, 1, 1);
    putBall(1, Swarm, 60, 40, 1, 1);
    balls.colour[1] = 14;  // the queen
    drawBalls();
    // Two squares of 4 by 4 make 32 pixels; the box spans both.
    EXPECT_EQ(litPixelsInsideOnly({30, 40, 63, 43}), 32);
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(pixelAt(30 + d, 40 + d), 7);
        EXPECT_EQ(pixelAt(60 + d, 43 - d), 14);
    }
}

TEST_F(BallDrawing, ABugFlickersBetweenDarkAndBright) {
    putBall(0, Bug, 200, 200, 1, 1);
    std::set<int> seen;
    for (int frame = 0; frame < 40; ++frame) {
        drawBalls();
        const int attr = pixelAt(200, 200);
        // Covers a 2 by 2 square: d = 3 is the pixel (201,201). All four must share one attribute
        // within a frame.
        for (int d = 0; d < 4; ++d) EXPECT_EQ(pixelAt(200 + d % 2, 200 + d / 2), attr);
        seen.insert(attr);
    }
    // Equality demands that both attributes turn up within the 40 frames and no third one does.
    EXPECT_EQ(seen, (std::set<int>{8, 14}));
}

TEST_F(BallDrawing, ATeleportingBallIsACloudOfSpecklesDrawnColumnByColumn) {
    putBall(0, Teleporting, 300, 100, 1, 1);
    reseed(31);
    drawBalls();
    const auto drawn = snapshot();
    reseed(31);
    clearPage();
    int speckles = 0;
    // Columns must be the outer loop and the colour drawn only on a hit: any other order of random
    // calls would shift all later numbers and change the picture.
    for (int x = 300; x < 312; ++x) {
        for (int y = 100; y < 112; ++y) {
            if (randomBelow(8) == 0) {
                setPixel(x, y, 1 + randomBelow(15));
                ++speckles;
            }
        }
    }
    EXPECT_TRUE(drawn == snapshot());
    // One in eight of 144 pixels gives about 18 speckles; the wide limits only rule out an empty
    // or crowded cloud.
    EXPECT_GT(speckles, 5);
    EXPECT_LT(speckles, 40);
}

TEST_F(BallDrawing, OnlyBallsInPlayAreDrawnAndErased) {
    putBall(0, Normal, 20, 20, 1, 1);
    putBall(1, Normal, 60, 20, 1, 1);
    putBall(2, Swarm, 100, 20, 1, 1);
    putBall(5, Normal, 140, 20, 1, 1);
    // putBall raised the count to 6 for slot 5, so it is set back here.
    game.ballCount = 3;  // slot 5 holds a ball of an earlier level
    balls.kind[1] = Removed;
    drawBalls();
    EXPECT_NE(pixelAt(26, 24), 0);
    EXPECT_EQ(pixelAt(66, 24), 0);
    EXPECT_EQ(pixelAt(146, 24), 0);
    fillBox(0, 0, 639, 349, 6);
    eraseBalls();
    int blank = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) blank += pixelAt(x, y) == 0;
    // The boxes of slot 0, 13 by 9, and slot 2, 4 by 4: 117 + 16 = 133 pixels, none from slots 1
    // and 5.
    EXPECT_EQ(blank, 13 * 9 + 4 * 4);
}

}  // namespace
}  // namespace veldrox
