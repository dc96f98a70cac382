#pragma once
// A fresh program with the play bounds and their borders, and small helpers to put
// balls and walls straight into their tables.
#include "balls/ball_kinds.h"
#include "machine/screen.h"
#include "play/block_table.h"
#include "support/fresh_program.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {

class BallFixture : public FreshProgram {
  protected:
    void SetUp() override {
        FreshProgram::SetUp();
        selectPages(1, 0);
        setPlayfield(FieldMode::Play);
    }

    // Ball `slot` of `kind` with its looks and box, at (x, y) moving (dx, dy); the
    // balls in play grow to include it.
    static void putBall(int slot, int kind, int x, int y, int dx, int dy) {
        balls.kind[slot] = static_cast<i16>(kind);
        assignKindLooks(slot);
        setBallBox(slot);
        balls.x[slot] = static_cast<i16>(x);
        balls.y[slot] = static_cast<i16>(y);
        balls.dx[slot] = static_cast<i16>(dx);
        balls.dy[slot] = static_cast<i16>(dy);
        if (game.ballCount <= slot) game.ballCount = static_cast<i16>(slot + 1);
    }

    // A used block slot with the rectangle, nothing drawn.
    static void putBlock(int slot, int left, int top, int right, int bottom) {
        blocks.left[slot] = static_cast<i16>(left);
        blocks.top[slot] = static_cast<i16>(top);
        blocks.right[slot] = static_cast<i16>(right);
        blocks.bottom[slot] = static_cast<i16>(bottom);
        blocks.used[slot] = 1;
    }

    static int right(int i) { return balls.x[i] + balls.width[i] - 1; }
    static int bottom(int i) { return balls.y[i] + balls.height[i] - 1; }
};

}  // namespace veldrox
