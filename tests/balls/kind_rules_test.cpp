#include "balls/kind_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "balls/ball_fixture.h"
#include "balls/ball_motion.h"
#include "balls/popups.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/palette.h"
#include "machine/text.h"
#include "play/gun_laser.h"
#include "world/palette_effects.h"
#include "world/world.h"

namespace veldrox {
namespace {

class SpecialKinds : public BallFixture {
  protected:
    void SetUp() override {
        BallFixture::SetUp();
        // The level is under way: the queen's reward is not cleared every frame.
        game.levelStartBonus = 3000;
        game.bonus = 2900;
    }

    // Four walls in slots 4-7 leaving exactly the free area l..r by t..b between them.
    static void wallIn(int l, int t, int r, int b) {
        putBlock(4, l - 5, t - 5, l - 1, b + 5);
        putBlock(5, r + 1, t - 5, r + 5, b + 5);
        putBlock(6, l - 5, t - 5, r + 5, t - 1);
        putBlock(7, l - 5, b + 1, r + 5, b + 5);
    }

    static void startMagnet(int state, i16 x1, i16 y1, i16 x2, i16 y2) {
        magnets.mode = MagnetMode{static_cast<i16>(state)};
        magnets.magnetField = {x1, y1, x2, y2};
        magnets.magnetSecondsLeft = 7;
        magnets.magnetTickTime = seconds();
    }
};

// ---- Ghost ----

TEST_F(SpecialKinds, TheGhostPulseIsDarkThreeSecondsThenBrightensThenDarkens) {
    struct Case {
        float sinceStart;  // seconds since the cycle started; negative: the clock went back
        int levelBefore, levelAfter;
        bool restarts, setsRegister;
    };
    const Case cases[] = {
        {1.0f, 0, 0, false, false},     {3.2f, 10, 11, false, true}, {4.8f, 63, 63, false, true},
        {5.2f, 10, 9, false, true},     {6.0f, 0, 0, true, true},  // below 0: the next cycle
        {-100.0f, 10, 10, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        setColour(3, 7, 8, 9);
        const float now = seconds();
        specialKinds.ghostCycleStart = now - c.sinceStart;
        specialKinds.ghostLevel = static_cast<i16>(c.levelBefore);
        pulseGhost();
        EXPECT_EQ(specialKinds.ghostLevel, c.levelAfter) << c.sinceStart;
        EXPECT_EQ(specialKinds.ghostCycleStart == now, c.restarts) << c.sinceStart;
        const int l = c.levelAfter;
        const DacColour expected = c.setsRegister ? DacColour{l, l, l} : DacColour{7, 8, 9};
        EXPECT_EQ(dacColour(3), expected) << c.sinceStart;
    }
}

TEST_F(SpecialKinds, AGhostCycleRunsThroughTheFramesOneLevelAFrame) {
    std::array<int, 700> levels{};
    for (int& level : levels) {
        stepBalls();
        level = specialKinds.ghostLevel;
        // Colour register 3 shows the level as a grey once the cycle has brightened.
        if (level > 0) {
            ASSERT_EQ(dacColour(3), (DacColour{level, level, level}));
        }
        sleepFor(1.0 / 60);
    }
    // The program starts with the cycle long over: the first frame starts a new one.
    int frame = 0;
    while (levels[frame] == 0) ++frame;
    EXPECT_NEAR(frame, 180, 4);  // three seconds at 60 frames a second
    while (levels[frame + 1] == levels[frame] + 1) ++frame;
    EXPECT_EQ(levels[frame], 63);
    while (levels[frame + 1] == 63) ++frame;
    EXPECT_NEAR(frame, 300, 4);  // bright until five seconds
    const int peakEnd = frame;
    while (levels[frame + 1] == levels[frame] - 1) ++frame;
    EXPECT_EQ(frame - peakEnd, 63);
    EXPECT_EQ(levels[frame], 0);
    EXPECT_EQ(levels[frame + 1], 0);  // dark again for the next three seconds
}

// ---- Nuke ----

TEST_F(SpecialKinds, ANukeExplodesInAnAreaOfAtMostTenThousandPixels) {
    struct Case {
        int width, height;
        bool paused, leftOpen;
        bool explodes;
    };
    const Case cases[] = {
        {100, 100, false, false, true},  {101, 100, false, false, false},
        {100, 101, false, false, false}, {20, 15, true, false, true},  // also while paused
        {50, 50, false, true, false},  // no wall on the left: "BALL OUT OF BOUNDS"
    };
    for (const Case& c : cases) {
        SetUp();
        wallIn(200, 100, 199 + c.width, 99 + c.height);
        if (c.leftOpen) {
            freeBlockSlot(2);
            freeBlockSlot(4);
        }
        motion.ballsPaused = c.paused;
        putBall(0, Nuke, 202, 102, 0, 0);
        stepBalls();
        EXPECT_EQ(balls.kind[0], c.explodes ? Removed : Nuke) << c.width << "x" << c.height;
        EXPECT_EQ(blocks.used[8], c.explodes) << c.width << "x" << c.height;
        EXPECT_EQ(game.score, c.explodes ? 1000 : 0) << c.width << "x" << c.height;
        if (!c.explodes) continue;
        EXPECT_EQ(blocks.left[8], 200);
        EXPECT_EQ(blocks.bottom[8], 99 + c.height);
        EXPECT_EQ(field.filledArea, c.width * c.height);
        EXPECT_EQ(balls.x[0], kParkedX);
    }
}

TEST_F(SpecialKinds, AnExplosionSwallowsEveryBallInItsAreaForAThousandPointsEach) {
    wallIn(200, 100, 299, 199);
    putBall(0, Nuke, 210, 110, 0, 0);
    putBall(1, Normal, 250, 150, 2, 2);
    putBall(2, Homing, 280, 180, 1, 1);
    putBall(3, Normal, 400, 150, 2, 2);  // beyond the right wall
    putBall(4, Normal, 230, 130, 2, 2);
    balls.kind[4] = Removed;           // not in the count
    putBall(5, Nuke, 400, 300, 0, 0);  // in the open: too large an area
    pointer.gunX = 250;                // the gun lies in the area
    pointer.gunY = 120;
    const long long notesBefore = host.notesLogged();
    stepBalls();
    for (const int j : {0, 1, 2, 4}) EXPECT_EQ(balls.kind[j], Removed) << j;
    EXPECT_EQ(balls.kind[3], Normal);
    EXPECT_EQ(balls.kind[5], Nuke);
    EXPECT_EQ(game.score, 3000);
    EXPECT_EQ(game.ballCount, 6);
    EXPECT_GT(host.notesLogged(), notesBefore);  // effect 17, forced
    // "3000" is 26 pixels wide: centred at (249.5 - 13, 149.5 - 5), halves to even.
    const PopupSlot& popup = popups.slots[0];
    EXPECT_EQ(popup.text, "3000");
    EXPECT_EQ(popup.x, 236);
    EXPECT_EQ(popup.y, 144);
    EXPECT_EQ(popup.colour, 9);
    EXPECT_TRUE(popups.slots[1].text.empty());
    // The picture under the gun is taken again: it is the new wall now.
    ASSERT_GT(gunImage.width, 0);
    int blank = 0;
    for (int k = 0; k < gunImage.width * gunImage.height; ++k) blank += gunImage.pixels[k] == 0;
    EXPECT_EQ(blank, 0);
}

TEST_F(SpecialKinds, ANukeSwallowedByAnEarlierExplosionDoesNotExplode) {
    wallIn(200, 100, 299, 199);
    putBall(0, Nuke, 210, 110, 0, 0);
    putBall(1, Nuke, 250, 150, 0, 0);
    stepBalls();
    EXPECT_EQ(balls.kind[1], Removed);
    EXPECT_EQ(game.score, 2000);
    EXPECT_EQ(blocks.used[9], 0);  // one wall only
    EXPECT_EQ(popups.slots[0].text, "2000");
    EXPECT_TRUE(popups.slots[1].text.empty());
}

TEST_F(SpecialKinds, ANukeFallsFasterEveryFrameUpToSixteen) {
    struct Case {
        int dx, dy;
        bool paused, magnet;
        int outDx, outDy;
    };
    const Case cases[] = {
        {2, 5, false, false, 2, 6},   {2, 15, false, false, 2, 16}, {2, 16, false, false, 2, 16},
        {2, -9, false, false, 2, -8}, {0, 3, false, false, 0, 4},  // no minimum speed
        {2, 5, true, false, 2, 5},                                 // paused: nothing
        {2, 16, false, true, -1, 17},  // pushed left by the magnet, limit 30: still falls
    };
    for (const Case& c : cases) {
        SetUp();
        motion.ballsPaused = c.paused;
        if (c.magnet) startMagnet(1, 1, 1, 517, 348);
        putBall(0, Nuke, 250, 150, c.dx, c.dy);
        stepBalls();
        EXPECT_EQ(balls.dx[0], c.outDx) << c.dy;
        EXPECT_EQ(balls.dy[0], c.outDy) << c.dy;
    }
}

// ---- Bloated ----

TEST_F(SpecialKinds, BloatedBallsSplitOnMeetingABloatedBallOrTheLaser) {
    struct Case {
        int sizeG, sizeP, kindP;
        int contactX, contactY;  // 2 names ball 1, the partner; -131 the laser's slot
        int laserHitBall;
        int outSizeG, outSizeP, halves;
    };
    const Case cases[] = {
        {64, 64, Bloated, 2, 0, -1, 32, 32, 2},    {32, 64, Bloated, 2, 0, -1, 16, 64, 1},
        {64, 32, Bloated, 0, 2, -1, 64, 16, 1},    {8, 8, Bloated, 2, 0, -1, 8, 8, 0},
        {8, 64, Bloated, 2, 0, -1, 8, 64, 0},  // the larger one is never split by a small one
        {16, 8, Bloated, 2, 0, -1, 16, 8, 0},      {64, 14, Normal, 2, 0, -1, 64, 14, 0},
        {64, 64, Bloated, 2, 2, -1, 16, 16, 4},  // a partner on both axes: split twice
        {64, 64, Bloated, 0, 0, 0, 32, 64, 1},   // ball g touched the laser
        {64, 64, Bloated, 0, -131, -1, 32, 64, 1}, {64, 64, Bloated, 2, 0, 0, 16, 32, 3},
        {64, 64, Bloated, 0, 0, 1, 64, 64, 0},  // another ball touched it
        {8, 64, Bloated, 0, 0, 0, 8, 64, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        putBall(0, Bloated, 100, 100, 1, 1);
        putBall(1, c.kindP, 300, 100, 1, 1);
        balls.size[0] = static_cast<i16>(c.sizeG);
        balls.size[1] = static_cast<i16>(c.sizeP);
        laser.laserHitBall = static_cast<i16>(c.laserHitBall);
        lookUpSpeedRange(Bloated);
        BallTurn turn;
        turn.contactX = c.contactX;
        turn.contactY = c.contactY;
        applyBloatedRules(0, turn);
        EXPECT_EQ(balls.size[0], c.outSizeG) << c.sizeG << "/" << c.sizeP;
        EXPECT_EQ(balls.size[1], c.outSizeP) << c.sizeG << "/" << c.sizeP;
        EXPECT_EQ(game.ballCount, 2 + c.halves) << c.sizeG << "/" << c.sizeP;
    }
}

TEST_F(SpecialKinds, SplittingHalvesTheBallAndThrowsTheHalvesDiagonallyApart) {
    struct Case {
        int x, y, size;
        bool fast, full;
        int halfX, halfY, outSize, speed;
    };
    const Case cases[] = {
        {101, 100, 64, false, false, 132, 124, 32, 4},  // 132.5 and 123.5: halves to even
        {100, 101, 64, false, false, 132, 124, 32, 4},  // 131.5 and 124.5
        {100, 100, 16, true, false, 108, 106, 8, 12},   // Fast Motion's range in hand
        {100, 100, 32, false, true, 0, 0, 16, 4},       // a full table only shrinks it
    };
    for (const Case& c : cases) {
        SetUp();
        motion.fastMotion = c.fast;
        putBall(0, Bloated, c.x, c.y, 1, -1);
        balls.size[0] = static_cast<i16>(c.size);
        // The slot the next release would have used, prepared for a Normal ball.
        putBall(1, Normal, 400, 300, -2, 3);
        game.ballCount = static_cast<i16>(c.full ? 100 : 1);
        lookUpSpeedRange(Bloated);
        splitBloated(0);
        EXPECT_EQ(balls.size[0], c.outSize) << c.x << "," << c.y;
        EXPECT_EQ(balls.dx[0], -c.speed);
        EXPECT_EQ(balls.dy[0], -c.speed);
        EXPECT_EQ(balls.width[0], c.outSize == 32 ? 31 : c.outSize == 16 ? 15 : 7);
        if (c.full) {
            EXPECT_EQ(game.ballCount, 100);
            EXPECT_EQ(balls.kind[1], Normal);
            continue;
        }
        EXPECT_EQ(game.ballCount, 2);
        EXPECT_EQ(balls.kind[1], Bloated);
        EXPECT_EQ(balls.colour[1], 13);
        EXPECT_EQ(balls.size[1], c.outSize);
        EXPECT_EQ(balls.x[1], c.halfX) << c.x << "," << c.y;
        EXPECT_EQ(balls.y[1], c.halfY) << c.x << "," << c.y;
        EXPECT_EQ(balls.dx[1], c.speed);
        EXPECT_EQ(balls.dy[1], c.speed);
    }
}

TEST_F(SpecialKinds, TwoLargeBloatedBallsMeetingHeadOnMakeFourHalves) {
    putBall(0, Bloated, 100, 100, 3, 0);
    putBall(1, Bloated, right(0) + 2, 100, -3, 0);  // met at t = 2
    stepBalls();
    ASSERT_EQ(game.ballCount, 4);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(balls.kind[j], Bloated) << j;
        EXPECT_EQ(balls.size[j], 32) << j;
    }
    // The partner is split first, in the mover's turn; the halves get no turn yet.
    EXPECT_EQ(balls.x[2], 196);
    EXPECT_EQ(balls.y[2], 124);
    EXPECT_EQ(balls.x[3], 132);
    EXPECT_EQ(balls.y[3], 124);
    EXPECT_EQ(balls.x[1], 160);  // the partner's own turn: up and left at 4
    EXPECT_EQ(balls.y[1], 96);
}

TEST_F(SpecialKinds, TheLaserSplitsABloatedBallEvenWhilePausedButNotTheSmallest) {
    struct Case {
        int size;
        bool paused, runsIntoLaser;
        int outSize, outCount, laserHit;
    };
    const Case cases[] = {
        {64, true, false, 32, 2, 0},  // found touching by the contact test
        {64, false, true, 32, 2, 1},  // ran into the laser's slot
        {8, false, true, 8, 1, 1},    // too small to split: the life is lost all the same
    };
    for (const Case& c : cases) {
        SetUp();
        motion.ballsPaused = c.paused;
        putBall(0, Bloated, 100, 100, 0, 2);
        balls.size[0] = static_cast<i16>(c.size);
        setBallBox(0);
        if (c.runsIntoLaser) putBlock(kLaserSlot, 50, bottom(0) + 2, 300, bottom(0) + 8);
        laser.laserHitBall = c.runsIntoLaser ? -1 : 0;
        stepBalls();
        EXPECT_EQ(balls.size[0], c.outSize) << c.size;
        EXPECT_EQ(game.ballCount, c.outCount) << c.size;
        EXPECT_EQ(laser.laserHit, c.laserHit) << c.size;
    }
}

// ---- Swarm ----

TEST_F(SpecialKinds, TheQueenIsTheFirstSwarmBallAndMovesAtOneOrTenOnceRewarded) {
    struct Case {
        bool rewarded;
        int outX, outY, outDx, outDy;
    };
    const Case cases[] = {
        {false, 299, 201, -1, 1},
        {true, 290, 210, -10, 10},  // slowed to 9 by the limit, set to 10 in the drone's turn
    };
    for (const Case& c : cases) {
        SetUp();
        specialKinds.queenRewarded = c.rewarded;
        putBall(0, Normal, 50, 50, 2, 2);  // its turn already sets the queen's speed
        putBall(1, Swarm, 300, 200, -3, 2);
        putBall(2, Swarm, 400, 300, 1, 1);
        stepBalls();
        EXPECT_EQ(specialKinds.queenSlot, 1);
        EXPECT_EQ(balls.colour[1], 14);
        EXPECT_EQ(balls.swarmTag[1], SwarmTag::Linked);
        EXPECT_EQ(balls.colour[2], 7);
        EXPECT_EQ(balls.x[1], c.outX) << c.rewarded;
        EXPECT_EQ(balls.y[1], c.outY) << c.rewarded;
        EXPECT_EQ(balls.dx[1], c.outDx) << c.rewarded;
        EXPECT_EQ(balls.dy[1], c.outDy) << c.rewarded;
    }
}

TEST_F(SpecialKinds, TheQueenTurnsOffWallsWithoutANewSpeedAndIsOnlyStoppedBySwarmBalls) {
    enum Obstacle { Wall, Drone, OtherBall };
    struct Case {
        Obstacle obstacle;
        int outDx;    // the queen's, set to 10 again in the drone's turn
        int linkedX;  // the linked drone's, which moved at her speed
    };
    const Case cases[] = {
        {Wall, -10, 90},        // reversed at 10, and the linked drone follows
        {Drone, 10, 110},       // stopped for the frame, not turned
        {OtherBall, -10, 101},  // an ordinary bounce: the drone keeps its own speed
    };
    for (const Case& c : cases) {
        SetUp();
        specialKinds.queenRewarded = 1;
        putBall(0, Normal, 50, 50, 0, 0);
        putBall(1, Swarm, 290, 200, 10, 0);
        balls.dy[1] = 0;
        if (c.obstacle == Wall) putBlock(4, 300, 150, 305, 250);
        if (c.obstacle == Drone) putBall(2, Swarm, 300, 200, 0, 0);
        if (c.obstacle == OtherBall) putBall(2, Bloated, 300, 190, 0, 0);
        // A linked drone elsewhere follows her at once, in its own move.
        putBall(3, Swarm, 100, 300, 1, 0);
        balls.swarmTag[3] = SwarmTag::Linked;
        stepBalls();
        EXPECT_EQ(balls.x[1], 296) << c.obstacle;
        EXPECT_EQ(balls.dx[1], c.outDx) << c.obstacle;
        EXPECT_EQ(balls.x[3], c.linkedX) << c.obstacle;
    }
}

TEST_F(SpecialKinds, ADroneIsLinkedWhenItTouchesALinkedSwarmBallEdgeToEdge) {
    struct Case {
        int x, y;  // the drone's corner; the queen's box covers 200-203 by 200-203
        int contactX;
        bool linked;
        int outContactX, outDx, outDy;
    };
    const Case cases[] = {
        {204, 200, 1, true, 0, -1, 1},    // beside on the right; meeting the queen is no turn
        {196, 202, -5, true, -5, -1, 1},  // beside on the left; a wall still turns it
        {200, 204, 0, true, 0, -1, 1},    // right below
        {201, 196, 0, true, 0, -1, 1},    // right above
        {205, 200, -5, false, 0, 2, 3},   // one pixel apart: loose, passes walls, steers left
        {204, 204, 0, false, 0, 2, 2},    // corner to corner only
        {202, 201, 1, false, 1, 3, 3},    // overlapping is not touching
        {100, 100, 0, false, 0, 4, 4},    // far up and left: steers right and down
    };
    for (const Case& c : cases) {
        SetUp();
        putBall(0, Swarm, 200, 200, -1, 1);
        putBall(1, Swarm, c.x, c.y, 3, 3);
        findQueen();
        lookUpQueen();
        BallTurn turn;
        turn.contactX = c.contactX;
        applyDroneRules(1, turn);
        EXPECT_EQ(balls.swarmTag[1], c.linked ? SwarmTag::Linked : SwarmTag::Loose) << c.x << c.y;
        EXPECT_EQ(turn.contactX, c.outContactX) << c.x << "," << c.y;
        EXPECT_EQ(balls.dx[1], c.outDx) << c.x << "," << c.y;
        EXPECT_EQ(balls.dy[1], c.outDy) << c.x << "," << c.y;
    }
}

TEST_F(SpecialKinds, TheLinkSpreadsThroughAChainInTurnOrderOnly) {
    for (const bool queenSideFirst : {true, false}) {
        SetUp();
        putBall(0, Swarm, 200, 200, 1, 1);
        putBall(1, Swarm, queenSideFirst ? 204 : 208, 200, 1, 1);
        putBall(2, Swarm, queenSideFirst ? 208 : 204, 200, 1, 1);
        balls.swarmTag[2] = SwarmTag::Loose;
        findQueen();
        lookUpQueen();
        for (const int drone : {1, 2}) {
            BallTurn turn;
            applyDroneRules(drone, turn);
        }
        EXPECT_EQ(balls.swarmTag[1], queenSideFirst ? SwarmTag::Linked : SwarmTag::Loose);
        EXPECT_EQ(balls.swarmTag[2], SwarmTag::Linked);
    }
}

TEST_F(SpecialKinds, ALooseDroneIsNotTurnedByAWall) {
    putBall(0, Swarm, 400, 200, 1, 1);
    putBall(1, Swarm, 100, 200, 2, 0);
    putBlock(4, 105, 150, 110, 250);  // met at t = 2
    stepBalls();
    EXPECT_EQ(balls.x[1], 101);
    EXPECT_EQ(balls.dx[1], 3);  // still toward the queen, one faster
    EXPECT_EQ(balls.swarmTag[1], SwarmTag::Loose);
}

TEST_F(SpecialKinds, ALinkedDroneThatHitsABlockTurnsTheWholeSwarm) {
    putBall(0, Swarm, 200, 200, 1, 1);
    // Trailing the queen, it comes to touch her as a wall stops it from below.
    putBall(1, Swarm, 196, 200, 1, 1);
    putBlock(4, 190, 204, 199, 220);
    stepBalls();
    EXPECT_EQ(balls.swarmTag[1], SwarmTag::Linked);
    EXPECT_LT(balls.dy[1], 0);
    EXPECT_EQ(balls.dy[0], balls.dy[1]);
    EXPECT_EQ(balls.dx[0], 1);
}

TEST_F(SpecialKinds, ABallThatRunsIntoASwarmBallTurnsAndLeavesItsSpeedAlone) {
    // The queen (slot 0) has taken her turn, one pixel toward the Normal ball, when
    // the Normal ball (slot 1) meets her at its third sub-step.
    struct Case {
        const char* name;
        int queenX, queenY, queenDx, queenDy;
        int x, y, dx, dy;
        int outX, outY, outDx, outDy;  // the Normal ball's; a speed of 0 rises by one
    };
    const Case cases[] = {
        {"across", 300, 200, -1, 1, 284, 198, 3, 0, 286, 198, -3, 1},
        {"down", 300, 200, 1, -1, 296, 188, 0, 3, 296, 190, 1, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        putBall(0, Swarm, c.queenX, c.queenY, c.queenDx, c.queenDy);
        putBall(1, Normal, c.x, c.y, c.dx, c.dy);
        stepBalls();
        EXPECT_EQ(balls.x[1], c.outX);
        EXPECT_EQ(balls.y[1], c.outY);
        EXPECT_EQ(balls.dx[1], c.outDx);
        EXPECT_EQ(balls.dy[1], c.outDy);
        // She goes on her own way: no exchange, and not sent on in the Normal ball's.
        EXPECT_EQ(balls.x[0], c.queenX + c.queenDx);
        EXPECT_EQ(balls.y[0], c.queenY + c.queenDy);
        EXPECT_EQ(balls.dx[0], c.queenDx);
        EXPECT_EQ(balls.dy[0], c.queenDy);
    }
}

TEST_F(SpecialKinds, IsolatingTheQueenGivesOneLifeALevel) {
    // The queen (or, without a Swarm ball, a Normal ball) is walled into 100-150 by
    // 100-150; a second ball, if any, lies outside the walls or inside with her.
    enum Second { Outside, DroneInside, NoOther };
    struct Case {
        int kind0;
        Second second;
        bool rewarded, levelJustBegun, paused;
        int lifeGained;
    };
    const Case cases[] = {
        {Swarm, Outside, false, false, false, 1},
        {Swarm, DroneInside, false, false, false, 0},  // a drone wholly in her area
        {Swarm, NoOther, false, false, false, 0},      // the only ball
        {Swarm, Outside, true, false, false, 0},       // given already in this level
        {Swarm, Outside, true, true, false, 1},        // a new level clears the mark
        {Swarm, Outside, false, false, true, 1},       // also while paused
        {Normal, Outside, false, false, false, 0},     // no Swarm ball: no queen
    };
    for (const Case& c : cases) {
        SetUp();
        wallIn(100, 100, 150, 150);
        motion.ballsPaused = c.paused;
        specialKinds.queenRewarded = c.rewarded;
        if (c.levelJustBegun) game.bonus = game.levelStartBonus;
        putBall(0, c.kind0, 110, 110, 1, 1);
        if (c.second == Outside) putBall(1, Normal, 300, 200, 1, 1);
        if (c.second == DroneInside) putBall(1, Swarm, 130, 130, 1, 1);
        const double lives = game.lives;
        stepBalls();
        EXPECT_EQ(game.lives - lives, c.lifeGained) << &c - cases;
        EXPECT_EQ(specialKinds.queenRewarded, c.lifeGained == 1 || c.rewarded) << &c - cases;
    }
}

TEST_F(SpecialKinds, TheQueensAreaIsLookedAtEvenWhenSheIsTheOnlyBall) {
    freeBlockSlot(2);  // no wall on her left
    putBall(0, Swarm, 100, 100, 1, 1);
    locate(10, 1);
    const double lives = game.lives;
    stepBalls();
    std::string line;
    for (int col = 1; col <= 18; ++col) line += static_cast<char>(charAt(10, col));
    EXPECT_EQ(line, "BALL OUT OF BOUNDS");
    EXPECT_EQ(game.lives, lives);
    EXPECT_EQ(specialKinds.queenRewarded, 0);
}

TEST_F(SpecialKinds, TheNextSwarmBallBecomesQueenWhenTheQueenIsSwallowed) {
    wallIn(100, 100, 150, 150);
    putBall(0, Nuke, 110, 110, 0, 0);
    putBall(1, Swarm, 130, 130, 1, 1);
    putBall(2, Swarm, 300, 200, 1, 1);
    balls.swarmTag[2] = SwarmTag::Loose;
    stepBalls();
    EXPECT_EQ(balls.kind[1], Removed);
    EXPECT_EQ(specialKinds.queenSlot, 2);
    EXPECT_EQ(balls.colour[2], 14);
    EXPECT_EQ(balls.swarmTag[2], SwarmTag::Linked);
}

TEST_F(SpecialKinds, WithoutASwarmBallEveryOtherKindDrawsANewSpeedOffAWall) {
    struct Case {
        int kind, dx;
        int minDx, maxDx;  // after the bounce
    };
    const Case cases[] = {
        {Deceptive, 6, -5, -2}, {Nuke, 4, -3, -1},   {Bloated, 4, -3, -1},
        {Ghost, 4, -3, -1},     {Normal, 5, -5, -5}, {Homing, 7, -6, -6},  // kept, calmed by one
    };
    for (const Case& c : cases) {
        SetUp();
        putBall(0, c.kind, 280, 150, c.dx, 1);
        putBlock(4, right(0) + 1, 100, right(0) + 20, 250);
        const i16 colour = balls.colour[0];
        stepBalls();
        EXPECT_EQ(specialKinds.queenSlot, -1);
        EXPECT_GE(balls.dx[0], c.minDx) << c.kind;
        EXPECT_LE(balls.dx[0], c.maxDx) << c.kind;
        EXPECT_EQ(balls.colour[0], colour) << c.kind;
        EXPECT_EQ(balls.swarmTag[0], SwarmTag::None) << c.kind;
    }
}

// ---- Teleporting ----

TEST_F(SpecialKinds, ATeleportingBallThatMeetsAnythingIsSentElsewhere) {
    struct Case {
        bool itRunsIntoTheWall;  // else a Normal ball runs into it
        bool magnet, full;
        bool sentAway, removed;
    };
    const Case cases[] = {
        {true, false, false, true, false},  {true, true, false, false, false},
        {false, false, false, true, false}, {false, true, false, false, false},
        {true, false, true, false, true},  // no free spot at 99 %
    };
    for (const Case& c : cases) {
        SetUp();
        field.filledPercent = c.full ? 99 : 0;
        int teleporter = 0;
        if (c.itRunsIntoTheWall) {
            putBall(0, Teleporting, 100, 100, 1, 0);
            putBlock(4, right(0) + 1, 50, 140, 150);
            // The magnet pushes up and down, not along the contact.
            if (c.magnet) startMagnet(2, 90, 90, 120, 120);
        } else {
            putBall(0, Normal, 100, 100, 3, 0);
            putBall(1, Teleporting, right(0) + 2, 100, 1, 0);
            teleporter = 1;
            if (c.magnet) startMagnet(2, 90, 90, right(0), 120);  // over the mover only
        }
        const int x = balls.x[teleporter], y = balls.y[teleporter];
        stepBalls();
        const bool moved =
            std::abs(balls.x[teleporter] - x) > 3 || std::abs(balls.y[teleporter] - y) > 3;
        EXPECT_EQ(balls.kind[teleporter], c.removed ? Removed : Teleporting) << &c - cases;
        if (c.removed) continue;
        EXPECT_EQ(moved, c.sentAway) << &c - cases;
        if (c.itRunsIntoTheWall) {
            EXPECT_EQ(balls.dx[0], -1) << &c - cases;
        }  // the bounce is kept
    }
}

// ---- Bug ----

TEST_F(SpecialKinds, ABugSteersTowardTheGunAndStopsWhenTheGameIsLost) {
    struct Case {
        int x, y, dx, dy;
        double lives;
        int outDx, outDy;
    };
    // The gun's centre is at (259, 175).
    const Case cases[] = {
        {100, 175, 0, 0, 8, 1, 0},   {300, 100, 0, 0, 8, -1, 1},
        {259, 175, 0, 0, 8, 0, 0},    // resting on the gun: no minimum speed
        {100, 300, 6, -6, 8, 6, -6},  // capped at 6
        {100, 300, 3, 3, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        game.lives = c.lives;
        putBall(0, Bug, c.x, c.y, c.dx, c.dy);
        stepBalls();
        EXPECT_EQ(balls.dx[0], c.outDx) << c.x << "," << c.y;
        EXPECT_EQ(balls.dy[0], c.outDy) << c.x << "," << c.y;
    }
}

// ---- Homing ----

TEST_F(SpecialKinds, AHomingBallLungesAtTheLaserAndLurksWithoutIt) {
    struct Case {
        bool laserOn, fast;
        int magnetAxis, x, y, dx, dy;
        int outDx, outDy;
    };
    // The laser's slot covers 200-300 by 150-156.
    const Case cases[] = {
        {true, false, 0, 150, 100, 1, -1, 7, 7},   {true, false, 0, 350, 200, 1, 1, -7, -7},
        {true, false, 0, 200, 150, 5, 5, 0, 0},    {true, false, 0, 300, 156, 5, 5, 0, 0},
        {true, false, 0, 301, 157, 5, 5, -7, -7},  {true, true, 0, 150, 100, 1, 1, 21, 21},
        {true, false, 1, 150, 100, 1, -1, 1, -1},  // pushed by the magnet: left alone
        {false, false, 0, 150, 100, 5, -5, 4, -4}, {false, false, 0, 150, 100, 1, -1, 1, -1},
        {false, false, 0, 150, 100, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        motion.fastMotion = c.fast;
        laser.laserOn = c.laserOn;
        putBlock(kLaserSlot, 200, 150, 300, 156);
        putBall(0, Homing, c.x, c.y, c.dx, c.dy);
        lookUpSpeedRange(Homing);
        BallTurn turn;
        turn.magnetAxis = MagnetMode{static_cast<i16>(c.magnetAxis)};
        steerHoming(0, turn);
        EXPECT_EQ(balls.dx[0], c.outDx) << c.x << "," << c.y << " " << c.laserOn;
        EXPECT_EQ(balls.dy[0], c.outDy) << c.x << "," << c.y << " " << c.laserOn;
    }
}

TEST_F(SpecialKinds, AHomingBallInLineWithTheLaserMovesStraightAtIt) {
    struct Case {
        int x, y;  // the ball's top left corner, in line on one axis
        int dx, dy, endX, endY;
    };
    // The laser's slot covers 200-300 by 150-156. The ball starts at rest: the
    // first frame turns it at the laser, the next two carry it along the lunge.
    const Case cases[] = {
        {250, 50, 0, 7, 250, 64},     // above: straight down
        {250, 250, 0, -7, 250, 236},  // below: straight up
        {100, 152, 7, 0, 114, 152},   // to the left: straight across
        {400, 150, -7, 0, 386, 150},  // to the right
    };
    for (const Case& c : cases) {
        SetUp();
        laser.laserOn = 1;
        putBlock(kLaserSlot, 200, 150, 300, 156);
        putBall(0, Homing, c.x, c.y, 0, 0);
        for (int frame = 0; frame < 3; ++frame) stepBalls();
        EXPECT_EQ(balls.dx[0], c.dx) << c.x << "," << c.y;
        EXPECT_EQ(balls.dy[0], c.dy) << c.x << "," << c.y;
        EXPECT_EQ(balls.x[0], c.endX) << c.x << "," << c.y;
        EXPECT_EQ(balls.y[0], c.endY) << c.x << "," << c.y;
    }
}

TEST_F(SpecialKinds, OnlyTheLungesZeroIsLeftBelowTheMinimumSpeed) {
    struct Case {
        int kind;
        bool laserOn;
        int dx, dy, outDx, outDy;
    };
    // Ball at (250, 50): in line with the laser across, above it along y.
    const Case cases[] = {
        {Homing, true, 0, 0, 0, 7},   // the lunge's 0 stays
        {Homing, false, 0, 0, 1, 1},  // lurking: the minimum speed as for any ball
        {Normal, true, 0, 0, 1, 1},   // no lunge for other kinds
    };
    for (const Case& c : cases) {
        SetUp();
        laser.laserOn = c.laserOn;
        putBlock(kLaserSlot, 200, 150, 300, 156);
        putBall(0, c.kind, 250, 50, c.dx, c.dy);
        stepBalls();
        EXPECT_EQ(balls.dx[0], c.outDx) << c.kind << " " << c.laserOn;
        EXPECT_EQ(balls.dy[0], c.outDy) << c.kind << " " << c.laserOn;
    }
}

// ---- Deceptive ----

TEST_F(SpecialKinds, ADeceptiveBallTurnsOneFrameInTwentyOnEitherOrBothAxes) {
    randomize(7);
    putBall(0, Deceptive, 200, 200, 2, 2);
    std::array<int, 4> turns{};  // none, x only, y only, both
    for (int n = 0; n < 20000; ++n) {
        BallTurn turn;
        turnDeceptive(0, turn);
        ++turns[(turn.contactX != 0) + 2 * (turn.contactY != 0)];
    }
    EXPECT_NEAR(turns[1] + turns[2] + turns[3], 1000, 150);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(turns[k], 333, 80) << k;
}

TEST_F(SpecialKinds, NoOtherKindTurnsOrDrawsARandomNumberForIt) {
    randomize(7);
    const float expected = randomUnit();
    randomize(7);
    for (const int kind : {Normal, Nuke, Bloated, Swarm, Ghost, Teleporting, Bug, Homing}) {
        putBall(0, kind, 200, 200, 2, 2);
        for (int n = 0; n < 100; ++n) {
            BallTurn turn;
            turnDeceptive(0, turn);
            EXPECT_EQ(turn.contactX + turn.contactY, 0) << kind;
        }
    }
    EXPECT_EQ(randomUnit(), expected);
}

TEST_F(SpecialKinds, AFreshWorldStartsTheSpecialKindsAfresh) {
    specialKinds = {40, 123.5f, 1, 7};
    world = World{};
    EXPECT_EQ(specialKinds.ghostLevel, 0);
    EXPECT_EQ(specialKinds.ghostCycleStart, 0);
    EXPECT_EQ(specialKinds.queenRewarded, 0);
    EXPECT_EQ(specialKinds.queenSlot, -1);
}

}  // namespace
}  // namespace veldrox
