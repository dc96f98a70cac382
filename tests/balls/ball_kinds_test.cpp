/*
 * Pins down how a ball's kind decides its size, colour, box, speed range, drones and starting
 * place. The tests work on shared tables: they write a kind into a slot of `balls`, call a
 * function with the slot number and read the result back from that slot, from `speedRange` or from
 * `game.ballCount`. Looks are assigned before the box is set or the ball is placed, since the box
 * follows the size. Expectations about chance come from replaying the generator from one seed, or
 * from repeating a draw until each outcome has almost surely turned up.
 */
#include "balls/ball_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "balls/ball_fixture.h"
#include "machine/clock.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

using BallKinds = BallFixture;

// The generator at a known state: seeding keeps part of the state it had.
void reseed(double seed) {
    resetClock();
    randomize(seed);
}

// How many random numbers `action` draws: the number after them is found again in
// the sequence from the same seed.
int randomDrawsOf(const std::function<void()>& action) {
    reseed(777);
    action();
    const float next = randomUnit();
    reseed(777);
    // The index counts the numbers passed before the match: if the action drew two, `next` is the
    // third number and is met at index 2. The bound has to stay above the largest count a test
    // expects, which is 20000. A value that came up earlier in the sequence as well would end the
    // search too soon.
    for (int draws = 0; draws < 40000; ++draws)
        if (randomUnit() == next) return draws;
    return -1;
}

// Maps a unit number to 0..n-1 by cutting off the fraction: 0.74 with n = 4 gives 2.96, so 2. It
// needs `unit` below 1, as 1 itself would give n.
int below(float unit, int n) {
    return static_cast<int>(unit * static_cast<float>(n));
}

TEST_F(BallKinds, EachKindHasItsSizeColourAndBox) {
    struct Case {
        int kind, size, colour, width, height;
    };
    const Case cases[] = {
        {Normal, 14, 10, 13, 9},       {Deceptive, 14, 5, 13, 9}, {Nuke, 16, 14, 15, 11},
        {Bloated, 64, 13, 63, 47},     {Swarm, 4, 7, 4, 4},       {Ghost, 13, 3, 13, 9},
        {Teleporting, 12, 15, 12, 12}, {Bug, 2, 7, 2, 2},         {Homing, 10, 4, 9, 7},
    };
    for (const Case& c : cases) {
        balls.kind[0] = static_cast<i16>(c.kind);
        assignKindLooks(0);
        setBallBox(0);
        EXPECT_EQ(balls.size[0], c.size) << c.kind;
        EXPECT_EQ(balls.colour[0], c.colour) << c.kind;
        EXPECT_EQ(balls.width[0], c.width) << c.kind;
        EXPECT_EQ(balls.height[0], c.height) << c.kind;
    }
}

TEST_F(BallKinds, AKindOutsideTheTableKeepsItsLooks) {
    for (int kind : {-1, 9}) {
        balls.kind[3] = static_cast<i16>(kind);
        // 21 and 6 are no kind's size or colour in the table above, so a row applied by mistake
        // would show.
        balls.size[3] = 21;
        balls.colour[3] = 6;
        assignKindLooks(3);
        EXPECT_EQ(balls.size[3], 21) << kind;
        EXPECT_EQ(balls.colour[3], 6) << kind;
    }
}

TEST_F(BallKinds, BoxesFollowTheCurrentSize) {
    struct Case {
        int kind, size, width, height;
    };
    // The kind counts as well as the size: 16 gives 15 x 11 for Nuke and Bloated but 16 x 16 for
    // Swarm. A Normal ball of size 6 or 70 gets a square of that size, while 10 and 11 share the 9
    // x 7 box.
    const Case cases[] = {
        {Bloated, 64, 63, 47}, {Bloated, 32, 31, 23}, {Nuke, 16, 15, 11},
        {Bloated, 16, 15, 11}, {Normal, 14, 13, 9},   {Ghost, 13, 13, 9},
        {Normal, 11, 9, 7},    {Homing, 10, 9, 7},    {Bloated, 8, 7, 5},
        {Normal, 6, 6, 6},     {Normal, 70, 70, 70},  {Teleporting, 12, 12, 12},
        {Swarm, 16, 16, 16},   {Swarm, 4, 4, 4},      {Bug, 2, 2, 2},
    };
    for (const Case& c : cases) {
        balls.kind[7] = static_cast<i16>(c.kind);
        balls.size[7] = static_cast<i16>(c.size);
        setBallBox(7);
        EXPECT_EQ(balls.width[7], c.width) << "kind " << c.kind << " size " << c.size;
        EXPECT_EQ(balls.height[7], c.height) << "kind " << c.kind << " size " << c.size;
    }
}

enum class Motion { None, Fast, Slow };

// Writes both flags each time, so that a case does not inherit the motion of the one before and
// the two are not on together.
void setMotion(Motion m) {
    motion.fastMotion = m == Motion::Fast;
    motion.slowMotion = m == Motion::Slow;
}

TEST_F(BallKinds, SpeedRangesOfEveryKindUnderEachMotionItem) {
    struct Case {
        int kind;
        Motion motion;
        int minDx, maxDx, minDy, maxDy;
    };
    // Fast multiplies both ends by three. The Slow numbers fit a division by three rounded to the
    // nearest whole, but at least 1: 5 gives 2, 7 gives 2, and 1 gives 1 instead of 0. Removed and
    // 12 get 1 to 4 before the motion item is applied.
    const Case cases[] = {
        {Normal, Motion::None, 2, 5, 2, 5},      {Normal, Motion::Fast, 6, 15, 6, 15},
        {Normal, Motion::Slow, 1, 2, 1, 2},      {Deceptive, Motion::None, 2, 6, 2, 6},
        {Deceptive, Motion::Fast, 6, 18, 6, 18}, {Deceptive, Motion::Slow, 1, 2, 1, 2},
        {Nuke, Motion::None, 1, 4, 9, 15},       {Nuke, Motion::Fast, 3, 12, 27, 45},
        {Nuke, Motion::Slow, 1, 1, 3, 5},        {Bloated, Motion::None, 1, 4, 1, 4},
        {Bloated, Motion::Fast, 3, 12, 3, 12},   {Bloated, Motion::Slow, 1, 1, 1, 1},
        {Ghost, Motion::None, 1, 4, 1, 4},       {Ghost, Motion::Slow, 1, 1, 1, 1},
        {Swarm, Motion::None, 1, 3, 1, 3},       {Swarm, Motion::Fast, 3, 9, 3, 9},
        {Swarm, Motion::Slow, 1, 1, 1, 1},       {Teleporting, Motion::None, 1, 1, 1, 1},
        {Teleporting, Motion::Fast, 3, 3, 3, 3}, {Teleporting, Motion::Slow, 1, 1, 1, 1},
        {Bug, Motion::None, 1, 6, 1, 6},         {Bug, Motion::Fast, 3, 18, 3, 18},
        {Bug, Motion::Slow, 1, 2, 1, 2},         {Homing, Motion::None, 1, 7, 1, 7},
        {Homing, Motion::Fast, 3, 21, 3, 21},    {Homing, Motion::Slow, 1, 2, 1, 2},
        {Removed, Motion::None, 1, 4, 1, 4},     {12, Motion::Fast, 3, 12, 3, 12},
    };
    for (const Case& c : cases) {
        setMotion(c.motion);
        // The range is left in the shared `speedRange`, for the motion flags as they stand at the
        // call, so the motion has to be set first.
        lookUpSpeedRange(c.kind);
        EXPECT_EQ(speedRange.minDx, c.minDx) << c.kind;
        EXPECT_EQ(speedRange.maxDx, c.maxDx) << c.kind;
        EXPECT_EQ(speedRange.minDy, c.minDy) << c.kind;
        EXPECT_EQ(speedRange.maxDy, c.maxDy) << c.kind;
    }
}

TEST_F(BallKinds, DrawnSpeedsNeverReachTheMaximumAndKeepTheDirection) {
    struct Case {
        int kind;
        Motion motion;
        bool vertical;
        int speed;
        std::set<int> drawn;
    };
    // The upper end of a range is left out: Normal's 2 to 5 yields 2, 3 and 4. Where both ends are
    // equal, as for Teleporting, that one value is still drawn. A speed of 0 has no direction to
    // keep and stays 0.
    const Case cases[] = {
        {Normal, Motion::None, false, 3, {2, 3, 4}},
        {Normal, Motion::None, false, -9, {-2, -3, -4}},
        {Normal, Motion::None, true, 0, {0}},
        {Homing, Motion::None, true, 1, {1, 2, 3, 4, 5, 6}},
        {Teleporting, Motion::None, false, -1, {-1}},
        {Normal, Motion::Fast, false, 1, {6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {Nuke, Motion::Slow, true, 5, {3, 4}},
        {Nuke, Motion::Slow, false, -5, {-1}},
    };
    for (const Case& c : cases) {
        setMotion(c.motion);
        balls.kind[0] = static_cast<i16>(c.kind);
        std::set<int> seen;
        // The sets must match exactly, so each speed has to turn up at least once; with at most
        // nine of them, 1000 draws make a miss practically impossible.
        for (int n = 0; n < 1000; ++n) {
            (c.vertical ? balls.dy : balls.dx)[0] = static_cast<i16>(c.speed);
            c.vertical ? drawSpeedY(0) : drawSpeedX(0);
            seen.insert((c.vertical ? balls.dy : balls.dx)[0]);
        }
        EXPECT_EQ(seen, c.drawn) << "kind " << c.kind << " speed " << c.speed;
    }
}

// Slow ranges are 1 to 1 or 1 to 2, and without their upper end both leave just 1. Nuke's vertical
// range is 3 to 5, which leaves 3 and 4.
TEST_F(BallKinds, SlowMotionDrawsSpeedOneExceptTheNukesFall) {
    setMotion(Motion::Slow);
    for (int kind = 0; kind < kBallKinds; ++kind) {
        balls.kind[0] = static_cast<i16>(kind);
        for (int n = 0; n < 200; ++n) {
            balls.dx[0] = 1;
            balls.dy[0] = -1;
            drawSpeedX(0);
            drawSpeedY(0);
            EXPECT_EQ(balls.dx[0], 1) << kind;
            if (kind == Nuke) {
                EXPECT_TRUE(balls.dy[0] == -3 || balls.dy[0] == -4) << balls.dy[0];
            } else {
                EXPECT_EQ(balls.dy[0], -1) << kind;
            }
        }
    }
}

TEST_F(BallKinds, InitialVelocityDrawsDirectionThenSpeedOnEachAxis) {
    std::set<std::pair<int, int>> directions;
    for (int seed = 1; seed <= 40; ++seed) {
        reseed(seed);
        // The first four numbers after the seed are read ahead, then the same seed lets the
        // function draw them again. With u[0] = 0.6 and u[1] = 0.3 the direction is 1, so
        // negative, and the speed is 2 + 1, giving dx = -3. The 2 and 4 stand for Deceptive's
        // range of 2 to 6 without its end, so another kind needs other numbers.
        float u[4];
        for (float& v : u) v = randomUnit();
        reseed(seed);
        balls.kind[4] = Deceptive;
        drawInitialVelocity(4);
        const int expectDx = (below(u[0], 2) == 1 ? -1 : 1) * (2 + below(u[1], 4));
        const int expectDy = (below(u[2], 2) == 1 ? -1 : 1) * (2 + below(u[3], 4));
        EXPECT_EQ(balls.dx[4], expectDx) << seed;
        EXPECT_EQ(balls.dy[4], expectDy) << seed;
        directions.insert({balls.dx[4] > 0, balls.dy[4] > 0});
    }
    EXPECT_EQ(directions.size(), 4u);
}

TEST_F(BallKinds, SwarmBallsBringTheirDronesUpToAFullTable) {
    struct Case {
        int count;
        std::vector<int> swarms;
        int expectCount;
        std::vector<int> expectSwarms;  // ranges first..last
        int n = 8;
    };
    // Drones go in after the last ball: 5 balls with one swarm fill slots 5 to 12. They are of
    // kind Swarm too but bring no drones of their own. A run that would pass slot 99 is moved down
    // to end there, so 96 balls get theirs in 92 to 99, over the balls in 92 to 95. With 90 balls
    // and two swarms the runs are 90 to 97 and 92 to 99.
    const Case cases[] = {
        {5, {2}, 13, {2, 2, 5, 12}},
        {96, {0}, 100, {0, 0, 92, 99}},
        {3, {0, 1}, 19, {0, 1, 3, 18}},
        {90, {0, 1}, 100, {0, 1, 90, 99}},
        {4, {}, 4, {}},
        {3, {1}, 100, {0, 99}, 150},  // more drones than the table holds: all of it, no more
        {3, {1}, 3, {1, 1}, -5},      // a count below 1 brings none
    };
    for (const Case& c : cases) {
        balls.kind.fill(Normal);
        balls.height.fill(7);  // the field before the kinds: nothing is written outside them
        for (int s : c.swarms) balls.kind[s] = Swarm;
        game.ballCount = static_cast<i16>(c.count);
        addSwarmDrones(c.n);
        EXPECT_EQ(game.ballCount, c.expectCount) << c.count;
        EXPECT_EQ(std::count(balls.height.begin(), balls.height.end(), 7), kBallSlots) << c.n;
        std::set<int> expected;
        // Comparing r + 1 with the size also holds for an empty list, where size() - 1 would wrap
        // round to a huge number.
        for (size_t r = 0; r + 1 < c.expectSwarms.size(); r += 2)
            for (int s = c.expectSwarms[r]; s <= c.expectSwarms[r + 1]; ++s) expected.insert(s);
        for (int s = 0; s < kBallSlots; ++s)
            EXPECT_EQ(balls.kind[s] == Swarm, expected.count(s) == 1) << c.count << " slot " << s;
    }
}

TEST_F(BallKinds, BallOverlapSeesEverySlotButTheOneExcepted) {
    game.ballCount = 0;  // slot 50 is not in play, its box still counts
    putBall(50, Normal, 100, 100, 0, 0);
    // Set again so that the count is 0 whatever putBall did to it.
    game.ballCount = 0;
    struct Case {
        int x1, y1, x2, y2, except;
        bool clear;
    };
    // The result is true when the area is clear. The ball covers 100 to 112 across and 100 to 108
    // down, edges included: an area ending at 99 or starting at 113 misses it, one sharing column
    // 100 or 112 does not. An exception of -1 leaves out no slot.
    const Case cases[] = {
        {80, 100, 99, 108, -1, true},    {80, 100, 100, 108, -1, false},
        {112, 108, 130, 120, -1, false}, {113, 100, 130, 120, -1, true},
        {100, 109, 112, 120, -1, true},  {80, 100, 100, 108, 50, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ballOverlap(c.x1, c.y1, c.x2, c.y2, c.except), c.clear) << c.x2 << "," << c.y1;
    balls.x[50] = kParkedX;
    EXPECT_TRUE(ballOverlap(80, 100, 100, 108, -1));
}

TEST_F(BallKinds, PlacedBallsKeepOneFreePixelBeforeAndThreeAfter) {
    balls.kind[0] = Bug;
    assignKindLooks(0);
    int minX = 1000, maxRight = 0, minY = 1000, maxBottom = 0;
    // Both limits must be reached exactly, not just respected, which takes enough placements for
    // the outermost columns and rows to come up.
    for (int n = 0; n < 20000; ++n) {
        placeBall(0);
        ASSERT_EQ(balls.kind[0], Bug);
        minX = std::min(minX, static_cast<int>(balls.x[0]));
        minY = std::min(minY, static_cast<int>(balls.y[0]));
        maxRight = std::max(maxRight, right(0));
        maxBottom = std::max(maxBottom, bottom(0));
    }
    EXPECT_EQ(minX, field.fieldLeft + 1);
    EXPECT_EQ(minY, field.fieldTop + 1);
    EXPECT_EQ(maxRight, field.fieldRight - 3);
    EXPECT_EQ(maxBottom, field.fieldBottom - 3);
}

TEST_F(BallKinds, PlacedBallsTouchNoWallLaserOrOtherBall) {
    putBlock(4, 100, 1, 110, 348);
    putBlock(5, 111, 150, 517, 160);
    putBlock(6, 300, 40, 480, 60);
    putBlock(kLaserSlot, 20, 200, 90, 206);
    for (int i = 0; i < 60; ++i) {
        balls.kind[i] = static_cast<i16>(i % kBallKinds);
        assignKindLooks(i);
        placeBall(i);
        ASSERT_GE(balls.kind[i], 0);
        EXPECT_EQ(blockOverlap(balls.x[i], balls.y[i], right(i), bottom(i), kAllSlots), kClear);
        for (int j = 0; j < i; ++j) {
            // Edges belong to the boxes, so two balls are apart when one ends strictly before the
            // other begins on either axis; equal edges would share a pixel.
            const bool apart = right(i) < balls.x[j] || right(j) < balls.x[i] ||
                               bottom(i) < balls.y[j] || bottom(j) < balls.y[i];
            EXPECT_TRUE(apart) << i << " over " << j;
        }
    }
}

// Walls everywhere but a pocket of 40 x 30 pixels at (200, 100).
void wallOffAllButAPocket() {
    const auto wall = [](int slot, int l, int t, int r, int b) {
        blocks.left[slot] = static_cast<i16>(l);
        blocks.top[slot] = static_cast<i16>(t);
        blocks.right[slot] = static_cast<i16>(r);
        blocks.bottom[slot] = static_cast<i16>(b);
        blocks.used[slot] = 1;
    };
    // The walls above and below span the full width, the other two fill rows 100 to 129 at the
    // sides. Free are columns 200 to 239 and rows 100 to 129, edges included, and the next test
    // checks against these numbers.
    wall(4, 1, 1, 517, 99);
    wall(5, 1, 130, 517, 348);
    wall(6, 1, 100, 199, 129);
    wall(7, 240, 100, 517, 129);
}

TEST_F(BallKinds, ABallLeftFromAnEarlierLevelStillBlocksItsSpot) {
    wallOffAllButAPocket();
    struct Case {
        int leftoverKind, leftoverX, leftoverY;
        bool placed;
    };
    const Case cases[] = {
        {Normal, 200, 100, true},       // half the pocket still free
        {Bloated, 190, 95, false},      // the leftover covers the whole pocket
        {Bloated, kParkedX, 95, true},  // parked: blocks nothing
    };
    for (const Case& c : cases) {
        putBall(60, c.leftoverKind, c.leftoverX, c.leftoverY, 0, 0);
        game.ballCount = 0;  // slot 60 lies beyond the balls in play
        // Needed in each pass, because a placement that fails changes the kind.
        balls.kind[0] = Normal;
        assignKindLooks(0);
        placeBall(0);
        EXPECT_EQ(balls.kind[0] == Normal, c.placed) << c.leftoverX;
        if (!c.placed) continue;
        EXPECT_GE(balls.x[0], 200);
        EXPECT_LE(right(0), 239);
        EXPECT_GE(balls.y[0], 100);
        EXPECT_LE(bottom(0), 129);
        EXPECT_TRUE(right(0) < balls.x[60] || right(60) < balls.x[0] || bottom(0) < balls.y[60] ||
                    bottom(60) < balls.y[0]);
    }
}

TEST_F(BallKinds, AFullPlayfieldRemovesTheBall) {
    struct Case {
        int filledPercent;
        int draws;  // two per position tried; the 10000th is not tested
    };
    // From 99 percent on, a single position is drawn and the ball given up. At 98 the search runs
    // to 10000 positions, 2 x 10000 = 20000 numbers.
    for (const Case c : {Case{99, 2}, Case{100, 2}, Case{98, 20000}}) {
        putBlock(4, 1, 1, 517, 348);  // nowhere free
        field.filledPercent = static_cast<i16>(c.filledPercent);
        balls.kind[0] = Normal;
        assignKindLooks(0);
        EXPECT_EQ(randomDrawsOf([] { placeBall(0); }), c.draws) << c.filledPercent;
        EXPECT_EQ(balls.kind[0], Removed);
    }
}

TEST_F(BallKinds, PlacingKeepsTheVelocity) {
    putBall(2, Homing, 0, 0, -6, 3);
    placeBall(2);
    EXPECT_EQ(balls.dx[2], -6);
    EXPECT_EQ(balls.dy[2], 3);
    // The ball started at x = 0, so this shows that it really was placed and the velocity did not
    // survive merely because nothing happened.
    EXPECT_GT(balls.x[2], 0);
}

}  // namespace
}  // namespace veldrox
