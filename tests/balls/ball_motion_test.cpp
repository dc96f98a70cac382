#include "balls/ball_motion.h"

#include <gtest/gtest.h>

#include "balls/ball_fixture.h"
#include "machine/clock.h"
#include "play/gun_laser.h"
#include "world/sprites.h"
#include "world/world.h"

namespace veldrox {
namespace {

using BallMotion = BallFixture;

TEST_F(BallMotion, ABallStopsTouchingAWallAndTurns) {
    struct Case {
        int gap;  // from the ball's leading edge to the wall's near edge
        int speed;
        int expectGap, expectSpeed;
    };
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
        EXPECT_EQ(blank, (same ? 1 : 2) * w * h) << c.state;
        EXPECT_EQ(pixelAt(c.x0 + w - 1, c.y0 + h - 1), 0);
        EXPECT_EQ(pixelAt(c.x1 + w - 1, c.y1 + h - 1), 0);
    }
}

TEST_F(BallMotion, PausedBallsStandStillWhileTheMagnetCountsDown) {
    startMagnet(1, 1, 1, 517, 348);
    magnets.magnetTickTime = seconds() - 1.5f;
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

// The move exactly as the rule reads, sub-step by sub-step over every slot, for
// checking the engine's faster walk against it.
namespace plain {

int moveX(int g) {
    const int x = balls.x[g], y = balls.y[g], w = balls.width[g], h = balls.height[g];
    const int dx = balls.dx[g];
    const int step = dx > 0 ? 1 : -1;
    for (int t = 0; dx != 0 && t != dx + step; t += step) {
        for (int s = 0; s < kBlockSlots; ++s) {
            if (blocks.used[s] != 1 || blocks.top[s] > y + h - 1 || blocks.bottom[s] < y) continue;
            const bool meets = dx > 0 ? x + w - 1 + t >= blocks.left[s] && x < blocks.right[s]
                                      : x + t <= blocks.right[s] && x + w - 1 + t > blocks.left[s];
            if (!meets) continue;
            if (s < kLaserSlot)
                balls.x[g] = static_cast<i16>(dx > 0 ? blocks.left[s] - w : blocks.right[s] + 1);
            else
                laser.laserHit = 1;
            return -(s + 1);
        }
        for (int j = 0; j < game.ballCount; ++j) {
            if (j == g || y > balls.y[j] + balls.height[j] - 1 || balls.y[j] > y + h - 1) continue;
            const bool meets =
                dx > 0 ? x + w - 1 + t == balls.x[j] : x + t == balls.x[j] + balls.width[j] - 1;
            if (!meets) continue;
            balls.x[g] = static_cast<i16>(dx > 0 ? balls.x[j] - w : balls.x[j] + balls.width[j]);
            exchangeSpeeds(g, j);
            balls.dx[j] = static_cast<i16>(dx > 0 ? std::abs(balls.dx[j]) : -std::abs(balls.dx[j]));
            return j + 1;
        }
    }
    balls.x[g] = static_cast<i16>(x + dx);
    return 0;
}

int moveY(int g) {
    const int x = balls.x[g], y = balls.y[g], w = balls.width[g], h = balls.height[g];
    const int dy = balls.dy[g];
    const int step = dy > 0 ? 1 : -1;
    for (int t = 0; dy != 0 && t != dy + step; t += step) {
        for (int s = 0; s < kBlockSlots; ++s) {
            if (blocks.used[s] != 1 || blocks.left[s] > x + w - 1 || blocks.right[s] < x) continue;
            const bool meets = dy > 0 ? y + h - 1 + t >= blocks.top[s] && y < blocks.bottom[s]
                                      : y + t <= blocks.bottom[s] && y + h - 1 + t > blocks.top[s];
            if (!meets) continue;
            if (s < kLaserSlot)
                balls.y[g] = static_cast<i16>(dy > 0 ? blocks.top[s] - h : blocks.bottom[s] + 1);
            else
                laser.laserHit = 1;
            return -(s + 1);
        }
        for (int j = 0; j < game.ballCount; ++j) {
            if (j == g || x > balls.x[j] + balls.width[j] - 1 || balls.x[j] > x + w - 1) continue;
            const bool meets =
                dy > 0 ? y + h - 1 + t == balls.y[j] : y + t == balls.y[j] + balls.height[j] - 1;
            if (!meets) continue;
            balls.y[g] = static_cast<i16>(dy > 0 ? balls.y[j] - h : balls.y[j] + balls.height[j]);
            exchangeSpeeds(g, j);
            balls.dy[j] = static_cast<i16>(dy > 0 ? std::abs(balls.dy[j]) : -std::abs(balls.dy[j]));
            return j + 1;
        }
    }
    balls.y[g] = static_cast<i16>(y + dy);
    return 0;
}

// A frame of Normal balls without a magnet: move, bounce, limit, minimum.
void frame() {
    for (int g = 0; g < game.ballCount; ++g) {
        setBallBox(g);
        lookUpSpeedRange(balls.kind[g]);
        const int contactX = moveX(g);
        const int contactY = moveY(g);
        if (contactX != 0) balls.dx[g] = static_cast<i16>(-balls.dx[g]);
        if (contactY != 0) balls.dy[g] = static_cast<i16>(-balls.dy[g]);
        for (auto* axis : {&balls.dx, &balls.dy}) {
            const int limit = axis == &balls.dx ? speedRange.maxDx : speedRange.maxDy;
            const int minimum = axis == &balls.dx ? speedRange.minDx : speedRange.minDy;
            i16& v = (*axis)[g];
            if (v < -limit)
                ++v;
            else if (v > limit)
                --v;
            if (std::abs(v) < minimum) v = static_cast<i16>(v < 0 ? v - 1 : v + 1);
        }
    }
}

}  // namespace plain

bool sameBalls(const BallTable& a, const BallTable& b) {
    return a.x == b.x && a.y == b.y && a.dx == b.dx && a.dy == b.dy;
}

TEST_F(BallMotion, TheEngineMatchesThePlainSubStepWalkOnACrowdedField) {
    randomize(99);
    motion.fastMotion = 1;
    for (int n = 0; n < 60; ++n) {
        const int left = 5 + randomBelow(480), top = 5 + randomBelow(320);
        putBlock(kFirstWallSlot + n, left, top, left + randomBelow(25), top + randomBelow(25));
    }
    putBlock(kLaserSlot, 100, 170, 400, 176);
    game.ballCount = 100;
    for (int i = 0; i < 100; ++i) {
        balls.kind[i] = Normal;
        assignKindLooks(i);
        placeBall(i);
        balls.dx[i] = static_cast<i16>(randomBelow(31) - 15);
        balls.dy[i] = static_cast<i16>(randomBelow(31) - 15);
    }
    // Balls that overlap, touch or straddle walls show the edge cases of the tests.
    for (int i = 0; i < 20; ++i) balls.x[i] = static_cast<i16>(balls.x[i + 20] + randomBelow(15));
    int hits = 0;
    for (int frame = 0; frame < 300; ++frame) {
        const BallTable before = balls;
        laser.laserHit = 0;
        plain::frame();
        const BallTable expected = balls;
        const int expectedHit = laser.laserHit;
        balls = before;
        laser.laserHit = 0;
        stepBalls();
        ASSERT_TRUE(sameBalls(balls, expected)) << "frame " << frame;
        ASSERT_EQ(laser.laserHit, expectedHit) << "frame " << frame;
        hits += expectedHit;
    }
    EXPECT_GT(hits, 0);
}

}  // namespace
}  // namespace veldrox
