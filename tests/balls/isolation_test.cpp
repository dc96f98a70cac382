#include "balls/isolation.h"

#include <gtest/gtest.h>

#include <string>

#include "balls/ball_fixture.h"
#include "machine/text.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {

// GoogleTest finds this by argument-dependent lookup, so it stays outside the unnamed namespace
// below.
void PrintTo(const FreeArea& a, std::ostream* out) {
    *out << "(" << a.left << "," << a.top << ")-(" << a.right << "," << a.bottom << ")";
}

namespace {

using Isolation = BallFixture;

struct Wall {
    int left, top, right, bottom;
};

TEST_F(Isolation, TheFreeAreaReachesTheNearestWallsThatSpanTheBall) {
    struct Case {
        std::vector<Wall> walls;
        int x, y;
        FreeArea area;
    };
    // Edges are inclusive: a wall over x 200-204 ends the area at 199 for a ball on its left and
    // starts it at 205 for one on its right. The case with two walls lists the farther one first,
    // so slot order must not decide.
    const Case cases[] = {
        {{}, 100, 100, {1, 1, 517, 348}},
        {{{200, 1, 204, 348}}, 100, 100, {1, 1, 199, 348}},
        {{{200, 1, 204, 348}}, 300, 100, {205, 1, 517, 348}},
        {{{300, 1, 310, 348}, {250, 1, 260, 348}}, 100, 100, {1, 1, 249, 348}},
        {{{1, 200, 517, 204}}, 100, 100, {1, 1, 517, 199}},
        {{{1, 50, 517, 60}}, 100, 100, {1, 61, 517, 348}},
        // A short wall counts only beside the rows (columns) it covers whole.
        {{{200, 1, 204, 150}}, 100, 100, {1, 1, 199, 348}},
        {{{200, 1, 204, 150}}, 100, 160, {1, 1, 517, 348}},
        {{{200, 1, 204, 104}}, 100, 100, {1, 1, 517, 348}},
        {{{105, 200, 517, 204}}, 100, 100, {1, 1, 517, 348}},
    };
    for (const Case& c : cases) {
        SetUp();
        int slot = kFirstWallSlot;
        for (const Wall& w : c.walls) putBlock(slot++, w.left, w.top, w.right, w.bottom);
        putBall(0, Normal, c.x, c.y, 1, 1);
        EXPECT_EQ(findFreeArea(0), c.area) << c.x << "," << c.y << " walls " << c.walls.size();
    }
}

TEST_F(Isolation, ABallIsIsolatedWhenNoOtherLiesWhollyInItsArea) {
    struct Case {
        const char* name;
        int otherKind, otherX, otherY;
        // Isolation need not be mutual: the straddling ball reaches past x 199, out of the first
        // ball's area, while the first lies wholly inside the straddler's.
        bool firstIsolated, otherIsolated;
        int count;
    };
    // A short wall from the top border down to y 150 at x 200-204; the first ball
    // lies left of it, where its area ends at x 199.
    const Case cases[] = {
        {"both in one area", Normal, 100, 200, false, false, 0},
        {"straddling the wall's end", Normal, 195, 160, true, false, 1},
        {"parked", Removed, kParkedX, 100, true, true, 1},
        {"removed, not parked yet", Removed, 150, 100, false, false, 0},
        {"beyond the wall", Normal, 300, 50, true, true, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        putBlock(kFirstWallSlot, 200, 1, 204, 150);
        putBall(0, Normal, 100, 50, 1, 1);
        putBall(1, Normal, c.otherX, c.otherY, 1, 1);
        // Position decides, not kind: a Removed ball still at 150,100 spoils the first ball's
        // isolation.
        balls.kind[1] = static_cast<i16>(c.otherKind);
        EXPECT_EQ(isBallIsolated(0), c.firstIsolated) << c.name;
        EXPECT_EQ(isBallIsolated(1), c.otherIsolated) << c.name;
        countIsolatedBalls();
        // The parked ball passes isBallIsolated but is left out of the count, hence 1.
        EXPECT_EQ(isolation.isolatedCount, c.count) << c.name;
    }
}

TEST_F(Isolation, ABallNoWallBoundsOnTheLeftIsReported) {
    clearPage();
    putBall(0, Normal, -50, 100, 1, 1);
    const FreeArea area = findFreeArea(0);
    // With no wall found on the left, the limit stays at -10000.
    EXPECT_EQ(area.left, -10000);
    EXPECT_EQ(area.right, -1);
    std::string line;
    for (int col = 1; col <= 18; ++col) line += static_cast<char>(charAt(1, col));
    EXPECT_EQ(line, "BALL OUT OF BOUNDS");
    EXPECT_EQ(cursorRow(), 2);
}

}  // namespace
}  // namespace veldrox
