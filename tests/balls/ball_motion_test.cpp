#include "balls/ball_motion.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "balls/ball_fixture.h"
#include "machine/clock.h"
#include "play/gun_laser.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/sprites.h"

namespace veldrox {
namespace {

using BallMotion = BallFixture;

TEST_F(BallMotion, ABallStopsTouchingAWallAndTurns) {
    struct Case {
        int gap;  // from the ball's leading edge to the wall's near edge
        int speed;
        int expectGap, expectSpeed;
    };
    // The gap is counted between edges, so 1 means touching. With gap 4 and speed 5 the edges
    // would meet at t = 4; the ball stops one pixel before, at gap 1, and dx turns to -5. With gap
    // 6 five steps end at gap 1 without contact, and the turn comes a frame later.
    const Case cases[] = {
        {4, 5, 1, -5},                 // three free columns: met at t = 4
        {6, 5, 1, 5},                  // out of reach this frame: the full move leaves it touching
        {7, 5, 2, 5},  {1, 5, 1, -5},  // already touching: met at t = 1, stays put
        {0, 5, 1, -5},                 // one shared column: pushed back to touching
    };
    for (const bool leftward : {false, true}) {
        for (const Case& c : cases) {
            SetUp();
            if (leftward) {
                putBlock(4, 100, 1, 110, 348);
                putBall(0, Normal, 110 + c.gap, 200, -c.speed, 0);
                stepBalls();
                EXPECT_EQ(balls.x[0] - 110, c.expectGap) << "left gap " << c.gap;
                EXPECT_EQ(balls.dx[0], -c.expectSpeed) << "left gap " << c.gap;
            } else {
                putBlock(4, 300, 1, 310, 348);
                putBall(0, Normal, 300 - c.gap - 12, 200, c.speed, 0);
                stepBalls();
                EXPECT_EQ(300 - right(0), c.expectGap) << "right gap " << c.gap;
                EXPECT_EQ(balls.dx[0], c.expectSpeed) << "right gap " << c.gap;
            }
        }
    }
}

TEST_F(BallMotion, TheFirstContactAlongThePathDecidesAndAWallBeatsABallAtTheSameStep) {
    struct Case {
        int ballAt, wallAt;  // the sub-steps at which the ball and the wall are met
        bool metBall;
    };
    const Case cases[] = {{1, 2, true}, {1, 1, false}, {2, 1, false}, {3, 3, false}};
    for (const bool vertical : {false, true}) {
        for (const Case& c : cases) {
            SetUp();
            // Ball 0 stands still in its turn; ball 1 runs into it or the wall at speed 3.
            if (vertical) {
                // Ball 1 is placed first because bottom(1) and right(1) give the other positions;
                // slot 0 still takes its turn first in the step.
                putBall(1, Normal, 100, 100, 0, 3);
                putBall(0, Normal, 104, bottom(1) + c.ballAt, 0, 0);
                putBlock(4, 90, bottom(1) + c.wallAt, 130, 300);
            } else {
                putBall(1, Normal, 100, 100, 3, 0);
                putBall(0, Normal, right(1) + c.ballAt, 102, 0, 0);
                putBlock(4, right(1) + c.wallAt, 50, 300, 150);
            }
            const int lead = vertical ? bottom(1) : right(1);
            stepBalls();
            const int leadAfter = vertical ? bottom(1) : right(1);
            // Contact at sub-step t leaves the edge at t - 1: a wall at 3 lets the ball advance 2.
            const int stoppedAt = (c.metBall ? c.ballAt : c.wallAt) - 1;
            EXPECT_EQ(leadAfter - lead, stoppedAt) << vertical << " " << c.ballAt << c.wallAt;
            // The ball met is sent on at the mover's speed; otherwise it keeps the +1 its
            // own turn gave it.
            const i16 sentOn = vertical ? balls.dy[0] : balls.dx[0];
            EXPECT_EQ(sentOn, c.metBall ? 3 : 1) << vertical << " " << c.ballAt << c.wallAt;
            EXPECT_LT(vertical ? balls.dy[1] : balls.dx[1], 0);
        }
    }
}

TEST_F(BallMotion, BallsOverlappingByMoreThanAColumnPassThroughEachOther) {
    struct Case {
        int overlap;
        int expectX0, expectDx0, expectX1, expectDx1;
    };
    // Balls meet only where their facing edges fall on the same column. Ball 0 spans 100-112; with
    // overlap 1 ball 1 starts at 112, so ball 0 is set back to 112 - 13 = 99 and ball 1 leaves at
    // 3 for 115. With overlap 2 the edges are already past each other and both move in full.
    const Case cases[] = {
        {1, 99, -3, 115, 3},   // the boxes share one column: they meet at t = 0
        {2, 103, 3, 108, -3},  // deeper: neither meets the other
        {6, 103, 3, 104, -3},
    };
    for (const Case& c : cases) {
        SetUp();
        putBall(0, Normal, 100, 100, 3, 0);
        putBall(1, Normal, right(0) + 1 - c.overlap, 100, -3, 0);
        stepBalls();
        EXPECT_EQ(balls.x[0], c.expectX0) << c.overlap;
        EXPECT_EQ(balls.dx[0], c.expectDx0) << c.overlap;
        EXPECT_EQ(balls.x[1], c.expectX1) << c.overlap;
        EXPECT_EQ(balls.dx[1], c.expectDx1) << c.overlap;
    }
}

TEST_F(BallMotion, ExchangeSwapsMagnitudesAndKeepsSigns) {
    struct Case {
        int kindI, dxI, dyI, kindJ, dxJ, dyJ;
        int outDxI, outDyI, outDxJ, outDyJ;
    };
    // Each ball takes the other's magnitude and keeps its own sign on each axis: 3 and -5 become 5
    // and -3. A Swarm ball on either side leaves all four speeds alone.
    const Case cases[] = {
        {Normal, 3, -2, Normal, -5, 4, 5, -4, -3, 2},
        {Bloated, 0, -2, Homing, -5, 0, 5, 0, 0, 2},  // 0 counts as positive
        {Swarm, 3, -2, Normal, -5, 4, 3, -2, -5, 4},
        {Normal, 3, -2, Swarm, -5, 4, 3, -2, -5, 4},
    };
    for (const Case& c : cases) {
        putBall(0, c.kindI, 0, 0, c.dxI, c.dyI);
        putBall(1, c.kindJ, 0, 0, c.dxJ, c.dyJ);
        exchangeSpeeds(0, 1);
        EXPECT_EQ(balls.dx[0], c.outDxI);
        EXPECT_EQ(balls.dy[0], c.outDyI);
        EXPECT_EQ(balls.dx[1], c.outDxJ);
        EXPECT_EQ(balls.dy[1], c.outDyJ);
    }
}

TEST_F(BallMotion, ABloatedBallSendsANormalBallAwayAtItsOwnSpeed) {
    putBall(0, Bloated, 100, 100, 2, 2);
    putBall(1, Normal, right(0) + 2, 110, -5, -3);  // met at t = 2
    // Ball 0 reaches to 162 and stops at 164 - 63 = 101. The exchange comes before its vertical
    // move, so it falls by 3, and ball 1, whose turn follows, already moves by 2 and -2.
    stepBalls();
    EXPECT_EQ(balls.x[0], 101);
    EXPECT_EQ(balls.y[0], 103);  // the Normal ball's vertical speed, its own direction
    EXPECT_GE(balls.dx[0], -3);  // turned left with a newly drawn speed
    EXPECT_LE(balls.dx[0], -1);
    EXPECT_EQ(balls.x[1], 166);  // leaves to the right at 2
    EXPECT_EQ(balls.dx[1], 2);
    EXPECT_EQ(balls.y[1], 108);  // the Bloated ball's vertical speed, its direction kept
}

TEST_F(BallMotion, RunningIntoTheLaserBreaksItWithoutMovingTheBall) {
    struct Case {
        int slot;
        bool used;
        int expectY, expectDy, expectHit;
    };
    // The ball's bottom edge is 87 + 8 = 95, five above the block. A wall sets y to 100 - 9 = 91;
    // the laser turns the ball but leaves y at 87 and sets laserHit; a free slot lets it reach 92.
    const Case cases[] = {
        {kLaserSlot, true, 87, -5, 1},  // met at t = 5: not moved on that axis
        {4, true, 91, -5, 0},           // a wall stops it one pixel before
        {kLaserSlot, false, 92, 5, 0},  // a free laser slot is nothing
    };
    for (const Case& c : cases) {
        SetUp();
        putBlock(c.slot, 200, 100, 300, 106);
        blocks.used[c.slot] = c.used;
        putBall(0, Normal, 240, 87, 2, 5);
        stepBalls();
        EXPECT_EQ(balls.y[0], c.expectY) << c.slot << c.used;
        EXPECT_EQ(balls.dy[0], c.expectDy) << c.slot << c.used;
        EXPECT_EQ(balls.x[0], 242) << c.slot << c.used;
        EXPECT_EQ(laser.laserHit, c.expectHit) << c.slot << c.used;
    }
}

TEST_F(BallMotion, ARemovedBallBlocksUntilItsOwnTurnParksIt) {
    for (const bool removedFirst : {false, true}) {
        SetUp();
        const int mover = removedFirst ? 1 : 0, removed = removedFirst ? 0 : 1;
        putBall(mover, Normal, 100, 100, 3, 0);
        putBall(removed, Normal, right(mover) + 2, 100, 2, 0);
        balls.kind[removed] = Removed;
        stepBalls();
        EXPECT_EQ(balls.x[removed], kParkedX);
        // With the mover first, it meets the box at t = 2 and stops at 101, taking over the
        // other's speed of 2 before it turns. With the removed ball first, that one is already
        // parked and the way to 103 is free.
        EXPECT_EQ(balls.x[mover], removedFirst ? 103 : 101) << removedFirst;
        EXPECT_EQ(balls.dx[mover], removedFirst ? 3 : -2) << removedFirst;
    }
}

TEST_F(BallMotion, FastBallsSlowByOneSlowBallsSpeedUpByOne) {
    struct Case {
        int kind, dx, dy;
        bool magnet;
        int outDx, outDy;
    };
    const Case cases[] = {
        {Normal, 20, 0, false, 19, 1}, {Normal, -17, 1, false, -16, 2},
        {Normal, 5, -2, false, 5, -2}, {Bloated, 0, 6, false, 1, 5},
        {Normal, 12, 0, true, 14, 0},  // pushed: twice the maximum, no minimum
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.magnet) {
            magnets.mode = MagnetMode::PushingSideways;
            magnets.magnetField = {1, 1, 517, 348};
            magnets.magnetSecondsLeft = 7;
            magnets.magnetTickTime = seconds();
        }
        putBall(0, c.kind, 300, 150, c.dx, c.dy);
        stepBalls();
        EXPECT_EQ(balls.dx[0], c.outDx) << c.dx;
        EXPECT_EQ(balls.dy[0], c.outDy) << c.dy;
    }
}

void startMagnet(int state, i16 x1, i16 y1, i16 x2, i16 y2) {
    magnets.mode = MagnetMode{static_cast<i16>(state)};
    magnets.magnetField = {x1, y1, x2, y2};
    magnets.magnetSecondsLeft = 7;
    magnets.magnetTickTime = seconds();
}

TEST_F(BallMotion, TheMagnetPressesABallToAWallUntilItEnds) {
    startMagnet(1, 1, 1, 517, 348);
    putBall(0, Normal, 480, 100, 2, 0);
    for (int frame = 0; frame < 10; ++frame) stepBalls();
    EXPECT_EQ(right(0), 517);  // against the right border
    EXPECT_EQ(balls.dx[0], 0);
    EXPECT_EQ(balls.dy[0], 0);
    stepBalls();
    EXPECT_EQ(right(0), 517);
    EXPECT_EQ(balls.dx[0], 0);

    magnets.magnetSecondsLeft = 0;
    stepBalls();
    EXPECT_EQ(magnets.mode, MagnetMode::Idle);
    EXPECT_EQ(balls.dx[0], 1);  // the redraw keeps 0, the minimum rule makes it +1
    EXPECT_EQ(balls.dy[0], 1);
    stepBalls();
    EXPECT_EQ(right(0), 517);  // touching: met at t = 1, turned, one faster
    EXPECT_EQ(balls.dx[0], -2);
    EXPECT_EQ(balls.dy[0], 2);
}

TEST_F(BallMotion, ABallOnOrLeftOfTheMiddleIsPushedLeft) {
    struct Case {
        int state, x, y, outDx, outDy;
    };
    // Field 100-200 across, 50-150 down: the middle lies at 150 and 100.
    const Case cases[] = {
        {1, 150, 60, -1, 2},  {1, 151, 60, 5, 2},   // dx starts at 2
        {2, 110, 100, 2, -1}, {2, 110, 101, 2, 5},  // dy starts at 2
        {1, 201, 60, 2, 2},                         // outside the field
    };
    for (const Case& c : cases) {
        SetUp();
        startMagnet(c.state, 100, 50, 200, 150);
        putBall(0, Bloated, c.x, c.y, 2, 2);
        balls.size[0] = 2;  // a 2 x 2 box that meets nothing
        stepBalls();
        EXPECT_EQ(balls.dx[0], c.outDx) << c.state << " " << c.x << "," << c.y;
        EXPECT_EQ(balls.dy[0], c.outDy) << c.state << " " << c.x << "," << c.y;
    }
}

TEST_F(BallMotion, TheMagnetCountsDownOncePerSecondAndEnds) {
    struct Case {
        int secondsLeft;
        float sinceTick;
        bool laserDone;
        int expectLeft, expectState;
    };
    const Case cases[] = {
        {7, 0.5f, false, 7, 2}, {7, 1.2f, false, 6, 2},
        {1, 1.2f, false, 0, 0}, {7, -100, false, 6, 2},  // the clock went back past midnight
        {7, 0.5f, true, 7, 0},                           // a laser completed in this frame
    };
    for (const Case& c : cases) {
        SetUp();
        startMagnet(2, 1, 1, 517, 348);
        magnets.magnetSecondsLeft = static_cast<i16>(c.secondsLeft);
        magnets.magnetTickTime = seconds() - c.sinceTick;
        laser.laserOn = c.laserDone;
        laser.lowArmDone = laser.highArmDone = c.laserDone;
        stepBalls();
        EXPECT_EQ(magnets.magnetSecondsLeft, c.expectLeft) << c.secondsLeft << " " << c.sinceTick;
        EXPECT_EQ(magnets.mode, MagnetMode{static_cast<i16>(c.expectState)})
            << c.secondsLeft << " " << c.sinceTick;
    }
}

// Each magnet image a solid block of its own attribute.
void solidImage(Image& image, int width, int height, int attr) {
    image.width = width;
    image.height = height;
    image.pixels.fill(static_cast<std::uint8_t>(attr));
}

TEST_F(BallMotion, MagnetImagesSitAtTheFieldsSidesAndAreErasedAsAPair) {
    struct Case {
        int state;
        std::array<i16, 4> field;
        int x0, y0, x1, y1;
        int attr0, attr1;  // 1 up, 2 down, 3 right, 4 left
        bool vertical;
    };
    // The images face inward from two opposite sides and are centred on the other axis: height 10
    // between 50 and 150 gives (200 - 10) / 2 = 95. The far one starts at 300 - 10 = 290, or at
    // 150 - 11 = 139 when the pair is vertical.
    const Case cases[] = {
        {1, {100, 50, 300, 150}, 101, 95, 290, 95, 3, 4, false},
        {1, {100, 51, 300, 152}, 101, 96, 290, 96, 3, 4, false},  // 96.5 rounds to even
        {1, {100, 50, 111, 151}, 101, 96, 101, 96, 3, 3, true},   // 12 wide: a vertical pair
        {2, {100, 50, 300, 150}, 195, 51, 195, 139, 2, 1, true},
        {2, {100, 50, 301, 150}, 196, 51, 196, 139, 2, 1, true},  // 195.5 rounds to even
    };
    for (const Case& c : cases) {
        SetUp();
        solidImage(sprites.magnetImage, 10, 11, 1);
        solidImage(sprites.magnetDownImage, 10, 11, 2);
        solidImage(sprites.magnetRightImage, 11, 10, 3);
        solidImage(sprites.magnetLeftImage, 11, 10, 4);
        startMagnet(c.state, c.field[0], c.field[1], c.field[2], c.field[3]);
        stepBalls();
        EXPECT_EQ(ballEngine.magnetImageX[0], c.x0);
        EXPECT_EQ(ballEngine.magnetImageY[0], c.y0);
        EXPECT_EQ(ballEngine.magnetImageX[1], c.x1);
        EXPECT_EQ(ballEngine.magnetImageY[1], c.y1);
        if (c.x0 != c.x1 || c.y0 != c.y1) {
            EXPECT_EQ(pixelAt(c.x0, c.y0), c.attr0);
            EXPECT_EQ(pixelAt(c.x1, c.y1), c.attr1);
        } else {
            EXPECT_EQ(pixelAt(c.x0, c.y0), 2 | 1);  // both laid over each other in Or
        }
        fillBox(0, 0, 639, 349, 5);
        drawMagnets(true);
        const int w = c.vertical ? 10 : 11, h = c.vertical ? 11 : 10;
        int blank = 0;
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x) blank += pixelAt(x, y) == 0;
        const bool same = c.x0 == c.x1 && c.y0 == c.y1;
        // Two separate images of 11 x 10 clear 220 pixels; a pair on one spot clears its 110 only
        // once.
        EXPECT_EQ(blank, (same ? 1 : 2) * w * h) << c.state;
        EXPECT_EQ(pixelAt(c.x0 + w - 1, c.y0 + h - 1), 0);
        EXPECT_EQ(pixelAt(c.x1 + w - 1, c.y1 + h - 1), 0);
    }
}

TEST_F(BallMotion, PausedBallsStandStillWhileTheMagnetCountsDown) {
    startMagnet(1, 1, 1, 517, 348);
    magnets.magnetTickTime = seconds() - 1.5f;
    // The pause holds back moves and speed rules, yet the 1.5 seconds since the last tick still
    // take one off the magnet.
    motion.ballsPaused = 1;
    putBall(0, Normal, 300, 150, 5, -4);
    putBall(1, Deceptive, 300, 200, 0, 0);
    stepBalls();
    EXPECT_EQ(balls.x[0], 300);
    EXPECT_EQ(balls.y[0], 150);
    EXPECT_EQ(balls.dx[0], 5);
    EXPECT_EQ(balls.dy[0], -4);
    EXPECT_EQ(balls.dx[1], 0);  // not even the minimum speed
    EXPECT_EQ(magnets.magnetSecondsLeft, 6);
}

struct Point {
    int x, y;
    friend bool operator==(const Point&, const Point&) = default;
};

std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << "(" << p.x << "," << p.y << ")";
}

TEST_F(BallMotion, BallsFollowThesePathsFrameByFrame) {
    struct Block {
        int slot, left, top, right, bottom;
    };
    struct Start {
        int x, y, dx, dy;
    };
    using Path = std::vector<Point>;  // a ball's corner after each frame
    struct Case {
        const char* name;
        std::vector<Block> blocks;
        std::vector<Start> balls;  // Normal balls, 13 x 9, in slot order
        std::vector<Path> paths;   // one for each ball
        bool laserHit = false;
    };
    const Case cases[] = {
        // A wall met at the last sub-step of a move stops the ball touching it.
        {"right, a wall met at the last sub-step",
         {{4, 128, 1, 140, 348}},
         {{101, 100, 5, 2}},
         {{{106, 102}, {111, 104}, {115, 106}, {110, 108}}}},
        {"left, a wall met at the last sub-step",
         {{4, 60, 1, 80, 348}},
         {{100, 100, -5, 2}},
         {{{95, 102}, {90, 104}, {85, 106}, {81, 108}}}},
        {"down, a wall met at the last sub-step",
         {{4, 1, 129, 517, 140}},
         {{100, 101, 2, 5}},
         {{{102, 106}, {104, 111}, {106, 116}, {108, 120}}}},
        {"up, a wall met at the last sub-step",
         {{4, 1, 60, 517, 80}},
         {{100, 100, 2, -5}},
         {{{102, 95}, {104, 90}, {106, 85}, {108, 81}}}},
        // A wall under the ball's back edge is behind it: the ball goes on.
        {"right, a thin wall under the ball's first column",
         {{4, 200, 1, 200, 348}},
         {{200, 100, 3, 2}},
         {{{203, 102}, {206, 104}}}},
        {"left, a thin wall under the ball's last column",
         {{4, 200, 1, 200, 348}},
         {{188, 100, -3, 2}},
         {{{185, 102}, {182, 104}}}},
        // Moving toward lower coordinates over a wall's near edge, the ball is met at
        // once and put out beyond the wall's far edge (standing still across, it meets
        // the wall on that axis alone).
        {"left, over a wall's near edge",
         {{4, 200, 1, 210, 348}},
         {{193, 100, -5, 2}},
         {{{211, 102}, {216, 104}}}},
        {"up, over a wall's near edge",
         {{4, 1, 200, 517, 210}},
         {{100, 195, 0, -5}},
         {{{100, 211}, {101, 216}}}},
        // Across the move, one shared row or column is enough.
        {"right, a wall sharing the ball's last row",
         {{4, 115, 108, 140, 200}},
         {{100, 100, 5, -2}},
         {{{102, 98}, {97, 96}}}},
        {"right, a wall one row below the ball",
         {{4, 115, 109, 140, 200}},
         {{100, 100, 5, -2}},
         {{{105, 98}, {110, 96}}}},
        {"down, a wall sharing the ball's last column after its move across",
         {{4, 110, 112, 200, 140}},
         {{100, 100, -2, 5}},
         {{{98, 103}, {96, 98}}}},
        {"down, a wall one column beyond the ball",
         {{4, 111, 112, 200, 140}},
         {{100, 100, -2, 5}},
         {{{98, 105}, {96, 110}}}},
        // A ball at rest met at the mover's last sub-step takes the mover's speed in the
        // mover's direction; the mover, left with the 0s, creeps back up to speed.
        {"right, a ball met at the last sub-step",
         {},
         {{100, 100, 3, 2}, {115, 100, 0, 0}},
         {{{102, 100}, {103, 101}}, {{118, 102}, {121, 104}}}},
        {"left, a ball met at the last sub-step",
         {},
         {{200, 100, -3, 2}, {185, 100, 0, 0}},
         {{{198, 100}, {199, 101}}, {{182, 102}, {179, 104}}}},
        {"down, a ball met at the last sub-step",
         {},
         {{100, 100, 2, 3}, {102, 111, 0, 0}},
         {{{102, 102}, {103, 103}}, {{104, 114}, {106, 117}}}},
        {"right, a ball sharing the mover's last row",
         {},
         {{100, 100, 3, -2}, {115, 108, 0, 0}},
         {{{102, 100}, {103, 101}}, {{118, 110}, {121, 112}}}},
        {"right, a ball sharing the mover's first row",
         {},
         {{100, 100, 3, 2}, {115, 92, 0, 0}},
         {{{102, 100}, {103, 101}}, {{118, 94}, {121, 96}}}},
        {"right, a ball one row below the mover",
         {},
         {{100, 100, 3, -2}, {115, 109, 0, 0}},
         {{{103, 98}, {106, 96}}, {{115, 109}, {116, 110}}}},
        // Blocks are tried in slot order: a wall beats the laser at the same sub-step. The
        // laser met first is hit where the ball stands, which is not moved on that axis.
        {"down, a wall and the laser met at the same sub-step",
         {{4, 1, 119, 517, 130}, {kLaserSlot, 1, 119, 517, 125}},
         {{100, 106, 2, 5}},
         {{{102, 110}}}},
        {"down, the laser nearer than a wall",
         {{4, 1, 119, 517, 130}, {kLaserSlot, 1, 118, 517, 125}},
         {{100, 106, 2, 5}},
         {{{102, 106}}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const Block& b : c.blocks) putBlock(b.slot, b.left, b.top, b.right, b.bottom);
        for (std::size_t i = 0; i < c.balls.size(); ++i) {
            const Start& b = c.balls[i];
            putBall(static_cast<int>(i), Normal, b.x, b.y, b.dx, b.dy);
        }
        ASSERT_EQ(c.paths.size(), c.balls.size());
        for (std::size_t frame = 0; frame < c.paths[0].size(); ++frame) {
            stepBalls();
            for (std::size_t i = 0; i < c.paths.size(); ++i)
                EXPECT_EQ((Point{balls.x[i], balls.y[i]}), c.paths[i][frame])
                    << "ball " << i << ", frame " << frame + 1;
        }
        EXPECT_EQ(laser.laserHit, c.laserHit);
    }
}

}  // namespace
}  // namespace veldrox
