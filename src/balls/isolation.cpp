/*
 * Finds the free rectangle around a ball from the walls in the block table and tests whether
 * another ball lies wholly inside it. The count repeats that test for each ball in play. Nothing
 * is cached, so a result holds only until a ball or wall changes.
 */
#include "balls/isolation.h"

#include "balls/ball_kinds.h"
#include "machine/text.h"
#include "play/block_table.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

constexpr int kUnbounded = 10000;

}  // namespace

FreeArea findFreeArea(int i) {
    setBallBox(i);
    const int x1 = balls.x[i], y1 = balls.y[i];
    const int x2 = x1 + balls.width[i] - 1, y2 = y1 + balls.height[i] - 1;
    FreeArea area{-kUnbounded, -kUnbounded, kUnbounded, kUnbounded};
    // Free slots lie at -10000 and never qualify, so `used` is not consulted; walls
    // that cover only part of the ball's rows (columns) are passed by.
    for (int s = 0; s <= kLastWallSlot; ++s) {
        const int left = blocks.left[s], top = blocks.top[s];
        const int right = blocks.right[s], bottom = blocks.bottom[s];
        if (top <= y1 && bottom >= y2) {
            // The nearest wall wins: for a ball at x 50, walls ending at 19 and 39 leave the left
            // side at 40, whichever comes first.
            if (right < x1 && right + 1 > area.left) area.left = right + 1;
            if (left > x2 && left - 1 < area.right) area.right = left - 1;
        }
        if (left <= x1 && right >= x2) {
            if (bottom < y1 && bottom + 1 > area.top) area.top = bottom + 1;
            if (top > y2 && top - 1 < area.bottom) area.bottom = top - 1;
        }
    }
    if (area.left == -kUnbounded) printText("BALL OUT OF BOUNDS", true);
    return area;
}

bool isBallIsolated(int i) {
    const FreeArea area = findFreeArea(i);
    for (int j = 0; j < game.ballCount; ++j) {
        if (j == i) continue;
        // A ball across the edge does not count: with the right side at 100, one spanning 95 to
        // 102 is passed over.
        const bool inside =
            balls.x[j] >= area.left && balls.x[j] + balls.width[j] - 1 <= area.right &&
            balls.y[j] >= area.top && balls.y[j] + balls.height[j] - 1 <= area.bottom;
        if (inside) return false;
    }
    return true;
}

void countIsolatedBalls() {
    int count = 0;
    // The kind is tested first, so a Removed ball is never measured.
    for (int i = 0; i < game.ballCount; ++i) count += balls.kind[i] >= 0 && isBallIsolated(i);
    isolation.isolatedCount = static_cast<i16>(count);
}

}  // namespace veldrox
