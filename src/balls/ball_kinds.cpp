/*
 * Gives a ball slot its looks, speeds and place from its kind, all in the shared `balls` table.
 * Speeds come in two steps: `lookUpSpeedRange` leaves the kind's range in the shared `speedRange`,
 * and the draw functions refresh it before they pick a value. The range stays there afterwards,
 * and the speed limits of a ball's turn read it, so it must belong to the ball in hand. Placement
 * draws random positions until one is clear of blocks and other balls, or gives the ball up as
 * Removed.
 */
#include "balls/ball_kinds.h"

#include <algorithm>
#include <cmath>

#include "machine/clock.h"
#include "play/block_table.h"
#include "play/motion_rules.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

struct KindLooks {
    i16 size, colour;
};
// Indexed by kind: Normal, Deceptive, Nuke, Bloated, Swarm, Ghost, Teleporting, Bug, Homing.
constexpr std::array<KindLooks, kBallKinds> kKindLooks = {{
    {14, 10},
    {14, 5},
    {16, 14},
    {64, 13},
    {4, 7},
    {13, 3},
    {12, 15},
    {2, 7},
    {10, 4},
}};

constexpr int kPlaceTries = 10000;
constexpr int kFullPercent = 99;

// Slow Motion's third of a speed, never below 1.
i16 slowed(i16 speed) {
    // A third of 2 rounds to 1 and a third of 5 to 2, so Normal's 2-5 becomes 1-2 and the only
    // speed drawn is 1.
    return static_cast<i16>(std::max(1, roundHalfEven(kSlowMotionFactor * speed)));
}

// A new speed keeping the sign: min ... max - 1, the maximum itself never drawn.
i16 drawnSpeed(i16 speed, i16 minSpeed, i16 maxSpeed) {
    if (speed == 0) return 0;
    // Nuke's 9-15 gives 9 to 14; the sign goes back on afterwards.
    const int magnitude = minSpeed + randomBelow(maxSpeed - minSpeed);
    return static_cast<i16>(speed > 0 ? magnitude : -magnitude);
}

i16 randomDirection() {
    return randomBelow(2) == 1 ? -1 : 1;
}

}  // namespace

void assignKindLooks(int i) {
    const int kind = balls.kind[i];
    if (kind < 0 || kind >= kBallKinds) return;
    balls.size[i] = kKindLooks[kind].size;
    balls.colour[i] = kKindLooks[kind].colour;
}

void lookUpSpeedRange(int kind) {
    SpeedRange range;  // 1-4 on both axes: Bloated, Ghost and anything else
    switch (kind) {
        case Normal:
            range = {2, 5, 2, 5};
            break;
        case Deceptive:
            range = {2, 6, 2, 6};
            break;
        case Nuke:
            range = {1, 4, 9, 15};
            break;
        case Swarm:
            range = {1, 3, 1, 3};
            break;
        case Teleporting:
            range = {1, 1, 1, 1};
            break;
        case Bug:
            range = {1, 6, 1, 6};
            break;
        case Homing:
            range = {1, 7, 1, 7};
            break;
        default:
            break;
    }
    if (motion.fastMotion) {
        for (i16* v : {&range.minDx, &range.maxDx, &range.minDy, &range.maxDy})
            *v = static_cast<i16>(*v * kFastMotionFactor);
    }
    // With both motions on, this works on the range Fast Motion has already widened and cut to
    // whole numbers.
    if (motion.slowMotion) {
        for (i16* v : {&range.minDx, &range.maxDx, &range.minDy, &range.maxDy}) *v = slowed(*v);
    }
    speedRange = range;
}

void drawSpeedX(int i) {
    lookUpSpeedRange(balls.kind[i]);
    balls.dx[i] = drawnSpeed(balls.dx[i], speedRange.minDx, speedRange.maxDx);
}

void drawSpeedY(int i) {
    lookUpSpeedRange(balls.kind[i]);
    balls.dy[i] = drawnSpeed(balls.dy[i], speedRange.minDy, speedRange.maxDy);
}

void drawInitialVelocity(int i) {
    // The 1 or -1 only carries the direction into the draw, which would leave a 0 at 0.
    balls.dx[i] = randomDirection();
    drawSpeedX(i);
    balls.dy[i] = randomDirection();
    drawSpeedY(i);
}

void addSwarmDrones(int n) {
    if (n <= 0) return;
    // Counted before the loop, so drones appended here bring no drones of their own: 3 balls, 2 of
    // them Swarm, with n = 4 become 11 if the table has room. Only the kind is written, not looks,
    // speed or place.
    const int present = game.ballCount;
    for (int j = 0; j < present; ++j) {
        if (balls.kind[j] != Swarm) continue;
        game.ballCount = static_cast<i16>(std::min(game.ballCount + n, kBallSlots));
        // At the cap the last n slots are written again; more drones than the table
        // holds fill it from slot 0.
        for (int k = std::max(0, game.ballCount - n); k < game.ballCount; ++k)
            balls.kind[k] = Swarm;
    }
}

bool ballOverlap(int x1, int y1, int x2, int y2, int except) {
    // Goes past `ballCount` to the whole table. A Removed ball still counts where it lies until
    // its next turn sets its x to `kParkedX`.
    for (int j = 0; j < kBallSlots; ++j) {
        if (j == except) continue;
        if (overlaps(ballBox(j), {x1, y1, x2, y2})) return false;
    }
    return true;
}

bool isFreeSpot(int x1, int y1, int x2, int y2, int i) {
    const bool clearOfBlocks = blockOverlap(x1, y1, x2, y2, kAllSlots) == kClear;
    const bool clearOfBalls = ballOverlap(x1, y1, x2, y2, i);
    return clearOfBlocks && clearOfBalls;
}

void placeBall(int i) {
    // The spans below need the width and height of the current box.
    setBallBox(i);
    const int width = balls.width[i], height = balls.height[i];
    const int firstX = field.fieldLeft + 1, firstY = field.fieldTop + 1;
    // At least one free column (row) before the box, three after it.
    const int spanX = field.fieldRight - width - 1 - firstX;
    // With top 0, bottom 100 and height 10, y is drawn from 1 to 88 and the box ends at row 97 or
    // above.
    const int spanY = field.fieldBottom - height - 1 - firstY;
    for (int tries = 1;; ++tries) {
        balls.x[i] = static_cast<i16>(firstX + randomBelow(spanX));
        balls.y[i] = static_cast<i16>(firstY + randomBelow(spanY));
        // Tested before the spot is, so the last draw is given up unchecked, and a field filled to
        // 99 percent removes the ball on its first draw.
        if (tries == kPlaceTries || field.filledPercent >= kFullPercent) {
            balls.kind[i] = Removed;
            return;
        }
        if (isFreeSpot(balls.x[i], balls.y[i], balls.x[i] + width - 1, balls.y[i] + height - 1, i))
            return;
    }
}

}  // namespace veldrox
