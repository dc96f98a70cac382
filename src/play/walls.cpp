#include "play/walls.h"

#include "play/block_table.h"
#include "play/gun_laser.h"
#include "shell/world/ball_box.h"
#include "shell/world/world.h"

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
        const int ballRight = balls.x[i] + balls.width[i] - 1;
        const int ballBottom = balls.y[i] + balls.height[i] - 1;
        if (balls.y[i] <= bottom && ballBottom >= top && ballRight >= left && balls.x[i] <= right)
            return true;
    }
    return false;
}

}  // namespace

// A block touching the wall's top row leaves no free row and is passed over.
void widenUpwards() {
    int limit = kNoLimitLow;
    for (int b = 0; b <= kLastWallSlot; ++b) {
        const int below = blocks.bottom[b] + 1;
        if (inUse(b) && below > limit && below <= newWall.wallTop - 1 && sharesColumn(b))
            limit = below;
    }
    if (!ballInStrip(newWall.wallLeft, limit, newWall.wallRight, newWall.wallTop))
        newWall.wallTop = static_cast<i16>(limit);
}

void widenDownwards() {
    int limit = kNoLimitHigh;
    for (int b = 0; b <= kLastWallSlot; ++b) {
        const int above = blocks.top[b] - 1;
        if (inUse(b) && above < limit && above >= newWall.wallBottom + 1 && sharesColumn(b))
            limit = above;
    }
    if (!ballInStrip(newWall.wallLeft, newWall.wallBottom, newWall.wallRight, limit))
        newWall.wallBottom = static_cast<i16>(limit);
}

void widenLeftwards() {
    int limit = kNoLimitLow;
    for (int b = 0; b <= kLastWallSlot; ++b) {
        const int beside = blocks.right[b] + 1;
        if (inUse(b) && beside > limit && beside <= newWall.wallLeft - 1 && sharesRow(b))
            limit = beside;
    }
    // The ball's left edge is held against the wall's right edge here, as the game has it.
    if (!ballInStrip(limit, newWall.wallTop, newWall.wallRight, newWall.wallBottom))
        newWall.wallLeft = static_cast<i16>(limit);
}

void widenRightwards() {
    int limit = kNoLimitHigh;
    for (int b = 0; b <= kLastWallSlot; ++b) {
        const int beside = blocks.left[b] - 1;
        if (inUse(b) && beside < limit && beside >= newWall.wallRight + 1 && sharesRow(b))
            limit = beside;
    }
    if (!ballInStrip(newWall.wallRight, newWall.wallTop, limit, newWall.wallBottom))
        newWall.wallRight = static_cast<i16>(limit);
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
        widenUpwards();
        widenDownwards();
    } else {
        widenLeftwards();
        widenRightwards();
    }
    addWall(newWall.wallLeft, newWall.wallTop, newWall.wallRight, newWall.wallBottom, redraws);
    // The new wall belongs in the picture put back under the gun.
    captureUnderGun();
}

}  // namespace veldrox
