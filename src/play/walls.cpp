#include "play/walls.h"

#include <array>

#include "play/block_table.h"
#include "play/gun_laser.h"
#include "world/ball_box.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

constexpr int kNoLimitLow = 0;
constexpr int kNoLimitHigh = 32767;

bool inUse(int b) {
    return blocks.used[b] == 1;
}

// The block shares at least one column (row) with the wall.
bool sharesColumn(int b) {
    return blocks.right[b] >= newWall.wallLeft && blocks.left[b] <= newWall.wallRight;
}
bool sharesRow(int b) {
    return blocks.bottom[b] >= newWall.wallTop && blocks.top[b] <= newWall.wallBottom;
}

// True when some ball's box reaches into left ... right by top ... bottom; the
// widenings pass their own strip edges.
bool ballInStrip(int left, int top, int right, int bottom) {
    for (int i = 0; i < game.ballCount; ++i) {
        setBallBox(i);
        if (overlaps(ballBox(i), {left, top, right, bottom})) return true;
    }
    return false;
}

// How one side of the wall widens: the edge that moves outward, the edge of a block
// that faces it, and the strip that must hold no ball.
struct Widening {
    i16 NewWall::*edge;
    // The strip runs from the limit to this edge of the wall: the moving edge itself,
    // but the right edge when widening leftward, as the game has it.
    i16 NewWall::*stripFrom;
    std::array<i16, kBlockSlots> BlockTable::*facingEdge;
    int outward;         // -1 toward lower coordinates (up, left), +1 toward higher
    bool acrossColumns;  // the strip spans the wall's columns (up, down) or its rows
};

constexpr Widening widening(Side side) {
    switch (side) {
        case Side::Up:
            return {&NewWall::wallTop, &NewWall::wallTop, &BlockTable::bottom, -1, true};
        case Side::Down:
            return {&NewWall::wallBottom, &NewWall::wallBottom, &BlockTable::top, +1, true};
        case Side::Left:
            return {&NewWall::wallLeft, &NewWall::wallRight, &BlockTable::right, -1, false};
        case Side::Right:
            break;
    }
    return {&NewWall::wallRight, &NewWall::wallRight, &BlockTable::left, +1, false};
}

// True when a lies beyond b, going outward.
bool isBeyond(int a, int b, int outward) {
    return (a - b) * outward > 0;
}

}  // namespace

// The limit is the nearest row (column) beside a block facing the wall; a block
// touching the wall leaves no free row and is passed over.
void widen(Side side) {
    const Widening w = widening(side);
    const int edge = newWall.*w.edge;
    int limit = w.outward < 0 ? kNoLimitLow : kNoLimitHigh;
    for (int b = 0; b <= kLastWallSlot; ++b) {
        const int beside = (blocks.*w.facingEdge)[b] - w.outward;
        const bool shares = w.acrossColumns ? sharesColumn(b) : sharesRow(b);
        if (inUse(b) && isBeyond(limit, beside, w.outward) && isBeyond(beside, edge, w.outward) &&
            shares)
            limit = beside;
    }
    const int from = newWall.*w.stripFrom;
    const int low = w.outward < 0 ? limit : from;
    const int high = w.outward < 0 ? from : limit;
    const bool ballInTheWay = w.acrossColumns
                                  ? ballInStrip(newWall.wallLeft, low, newWall.wallRight, high)
                                  : ballInStrip(low, newWall.wallTop, high, newWall.wallBottom);
    if (!ballInTheWay) newWall.*w.edge = static_cast<i16>(limit);
}

void completeWall(const CollectRedraws& redraws) {
    if (!laser.laserOn || !laser.lowArmDone || !laser.highArmDone) return;
    magnets.turboArmed = false;
    laser.laserOn = false;
    const PixelBox box = laserBox();
    newWall = {static_cast<i16>(box.left), static_cast<i16>(box.top), static_cast<i16>(box.right),
               static_cast<i16>(box.bottom)};
    // Each side is searched and tested against the wall as the laser left it.
    if (laser.laserOrientation == kHorizontal) {
        widen(Side::Up);
        widen(Side::Down);
    } else {
        widen(Side::Left);
        widen(Side::Right);
    }
    addWall(newWall.wallLeft, newWall.wallTop, newWall.wallRight, newWall.wallBottom, redraws);
    // The new wall belongs in the picture put back under the gun.
    captureUnderGun();
}

}  // namespace veldrox
