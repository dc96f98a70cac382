#include "balls/ball_motion.h"

#include <cstdlib>

#include "balls/ball_kinds.h"
#include "balls/kind_rules.h"
#include "machine/clock.h"
#include "machine/screen.h"
#include "play/block_table.h"
#include "play/gun_laser.h"
#include "play/magnets.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/sprites.h"
#include "world/timed_step.h"

namespace veldrox {
namespace {

using BallColumn = std::array<i16, kBallSlots>;
using BlockColumn = std::array<i16, kBlockSlots>;

// One axis of the motion: the ball's position, extent and speed along it, its
// position and extent across it, and the block edges on both.
struct Axis {
    BallColumn& position;
    BallColumn& extent;
    BallColumn& speed;
    const BallColumn& across;
    const BallColumn& acrossExtent;
    const BlockColumn& nearEdge;  // left or top
    const BlockColumn& farEdge;   // right or bottom
    const BlockColumn& acrossNear;
    const BlockColumn& acrossFar;
};

Axis alongX() {
    return {balls.x,     balls.width,  balls.dx,   balls.y,      balls.height,
            blocks.left, blocks.right, blocks.top, blocks.bottom};
}

Axis alongY() {
    return {balls.y,    balls.height,  balls.dy,    balls.x,     balls.width,
            blocks.top, blocks.bottom, blocks.left, blocks.right};
}

constexpr int kMagnetPush = 3;
constexpr int kMagnetImageSide = 11;
constexpr int kMagnetImageDepth = 10;

int blockContact(int slot) {
    return -(slot + 1);
}
int ballContact(int j) {
    return j + 1;
}

bool acrossOverlapsBlock(const Axis& a, int g, int s) {
    return a.acrossNear[s] <= a.across[g] + a.acrossExtent[g] - 1 && a.acrossFar[s] >= a.across[g];
}

// 1 when every test holds, otherwise 0. The candidate scans add this up instead of
// branching on each test: every test is evaluated, as an argument, whatever the
// others give, and their 0s and 1s are combined with &.
template <class... Tests>
int allHold(Tests... tests) {
    return (static_cast<int>(tests) & ...);
}

bool acrossOverlapsBall(const Axis& a, int g, int j) {
    return a.across[g] <= a.across[j] + a.acrossExtent[j] - 1 &&
           a.across[j] <= a.across[g] + a.acrossExtent[g] - 1;
}

// A block stops the ball one pixel before it; the laser is hit where it stands.
int meetBlock(const Axis& a, int g, int s, int stopAt) {
    if (s < kLaserSlot) {
        a.position[g] = static_cast<i16>(stopAt);
    } else {
        laser.laserHit = true;
    }
    return blockContact(s);
}

// The mover stops against ball j and sends it on in the mover's direction.
int meetBall(const Axis& a, int g, int j, int stopAt, int direction) {
    a.position[g] = static_cast<i16>(stopAt);
    if (balls.kind[j] != Swarm) {
        exchangeSpeeds(g, j);
        const int away = std::abs(a.speed[j]);
        a.speed[j] = static_cast<i16>(direction > 0 ? away : -away);
    }
    return ballContact(j);
}

// The move one way along the axis, toward higher coordinates (D = +1, sub-steps
// t = 0 ... speed) or lower ones (D = -1, t = 0, -1 ... speed), up to the first
// contact. The ball's front is its edge that leads the move, its back the other.
template <int D>
int moveToward(const Axis& a, int g) {
    const int pos = a.position[g], len = a.extent[g], speed = a.speed[g];
    const int front = D > 0 ? pos + len - 1 : pos;
    const int back = D > 0 ? pos : pos + len - 1;
    // A block's edge that faces the ball, and its edge beyond.
    const BlockColumn& facing = D > 0 ? a.nearEdge : a.farEdge;
    const BlockColumn& beyond = D > 0 ? a.farEdge : a.nearEdge;
    // Sub-step t brings the front to the block's facing edge while the back has not
    // passed the block's other edge; moving toward lower coordinates the back is
    // tested where it has moved to, moving toward higher ones where it started.
    const auto reaches = [&](int s, int t) { return D * (front + t - facing[s]) >= 0; };
    const auto notPast = [&](int s, int t) { return D * (back + (D > 0 ? 0 : t) - beyond[s]) < 0; };
    // A ball's edge that faces the mover.
    const auto facingEdgeOf = [&](int j) {
        return D > 0 ? a.position[j] : a.position[j] + a.extent[j] - 1;
    };
    // Where the mover stops before an edge facing it.
    const auto stopBefore = [&](int edge) { return D > 0 ? edge - len : edge + 1; };
    // The blocks and balls the move can meet at all, in slot order: only these are
    // tried at each sub-step, the others fail the tests that do not depend on it.
    // Working lists of this move alone, each filled before it is read; the counts
    // are kept in locals, so that the loops need not read them back.
    std::array<i16, kBlockSlots> blockSlots;
    int blocksFound = 0;
    for (int s = 0; s < kBlockSlots; ++s) {
        blockSlots[blocksFound] = static_cast<i16>(s);
        blocksFound += allHold(blocks.used[s] == 1, acrossOverlapsBlock(a, g, s), notPast(s, 0),
                               reaches(s, speed));
    }
    std::array<i16, kBallSlots> ballSlots;
    int ballsFound = 0;
    const int inPlay = game.ballCount;
    for (int j = 0; j < inPlay; ++j) {
        ballSlots[ballsFound] = static_cast<i16>(j);
        const int gap = D * (facingEdgeOf(j) - front);
        ballsFound += allHold(j != g, gap >= 0, gap <= D * speed, acrossOverlapsBall(a, g, j));
    }
    for (int t = 0; D * t <= D * speed; t += D) {
        for (int k = 0; k < blocksFound; ++k) {
            const int s = blockSlots[k];
            if (acrossOverlapsBlock(a, g, s) && reaches(s, t) && notPast(s, t))
                return meetBlock(a, g, s, stopBefore(facing[s]));
        }
        for (int k = 0; k < ballsFound; ++k) {
            const int j = ballSlots[k];
            if (front + t == facingEdgeOf(j) && acrossOverlapsBall(a, g, j))
                return meetBall(a, g, j, stopBefore(facingEdgeOf(j)), D);
        }
    }
    a.position[g] = static_cast<i16>(pos + speed);
    return 0;
}

// The ball's move along one axis pixel by pixel; the contact it met, or 0.
int moveAlong(const Axis& a, int g) {
    if (a.speed[g] > 0) return moveToward<+1>(a, g);
    if (a.speed[g] < 0) return moveToward<-1>(a, g);
    return 0;
}

bool magnetFieldExists() {
    return magnets.magnetField[0] != kOffScreen;
}

bool overlapsMagnetField(int g) {
    const auto& [x1, y1, x2, y2] = magnets.magnetField;
    return overlaps(ballBox(g), {x1, y1, x2, y2});
}

// An active magnet pushes the balls in its field away from its middle line; a ball
// whose left (top) edge lies on or before the middle goes left (up).
void pushByMagnet(int g, BallTurn& turn) {
    turn.magnetAxis = MagnetMode::Idle;
    if (!magnetFieldExists() || !isPushing(magnets.mode) || !overlapsMagnetField(g)) return;
    const auto& [x1, y1, x2, y2] = magnets.magnetField;
    turn.magnetAxis = magnets.mode;
    if (magnets.mode == MagnetMode::PushingSideways) {
        balls.dx[g] =
            static_cast<i16>(balls.dx[g] + (2 * balls.x[g] > x1 + x2 ? kMagnetPush : -kMagnetPush));
    } else {
        balls.dy[g] =
            static_cast<i16>(balls.dy[g] + (2 * balls.y[g] > y1 + y2 ? kMagnetPush : -kMagnetPush));
    }
}

// In the frame the magnet ends, new speeds undo the extra speed of its push.
void redrawSpeedsAfterMagnet(int g) {
    if (isPushing(ballEngine.previousMagnetState) && !isPushing(magnets.mode)) {
        drawSpeedX(g);
        drawSpeedY(g);
    }
}

bool keepsSpeedOnBounce(int kind) {
    return kind == Normal || kind == Homing;
}

// A contact reverses the ball on its axis; a ball pressed by the magnet stops there.
void bounce(int g, const BallTurn& turn) {
    const bool keepSpeed = keepsSpeedOnBounce(balls.kind[g]);
    if (turn.contactX != 0) {
        balls.dx[g] = static_cast<i16>(-balls.dx[g]);
        if (!keepSpeed) drawSpeedX(g);
        if (turn.magnetAxis == MagnetMode::PushingSideways) balls.dx[g] = 0;
    }
    if (turn.contactY != 0) {
        balls.dy[g] = static_cast<i16>(-balls.dy[g]);
        if (!keepSpeed) drawSpeedY(g);
        if (turn.magnetAxis == MagnetMode::PushingUpDown) balls.dy[g] = 0;
    }
}

// Above the limit a ball slows by one per frame rather than being clamped.
i16 towardLimit(i16 speed, int limit) {
    if (speed < -limit) return static_cast<i16>(speed + 1);
    if (speed > limit) return static_cast<i16>(speed - 1);
    return speed;
}

void limitSpeed(int g, const BallTurn& turn) {
    const int m = turn.magnetAxis != MagnetMode::Idle ? 2 : 1;
    balls.dx[g] = towardLimit(balls.dx[g], m * speedRange.maxDx);
    balls.dy[g] = towardLimit(balls.dy[g], m * speedRange.maxDy);
}

// Below the minimum a ball speeds up by one per frame; 0 becomes +1, except the
// 0 of a Homing ball's lunge, which keeps it in line with the laser.
i16 towardMinimum(i16 speed, int minimum, bool lunged) {
    if (std::abs(speed) >= minimum || (lunged && speed == 0)) return speed;
    return static_cast<i16>(speed < 0 ? speed - 1 : speed + 1);
}

void keepMinimumSpeed(int g, const BallTurn& turn) {
    const int kind = balls.kind[g];
    if (turn.magnetAxis != MagnetMode::Idle || kind == Bug || kind == Nuke || kind == Swarm) return;
    balls.dx[g] = towardMinimum(balls.dx[g], speedRange.minDx, turn.lunged);
    balls.dy[g] = towardMinimum(balls.dy[g], speedRange.minDy, turn.lunged);
}

// The part of a turn that a paused ball skips.
void moveAndBounce(int g, BallTurn& turn) {
    pushByMagnet(g, turn);
    redrawSpeedsAfterMagnet(g);
    turn.contactX = moveAlong(alongX(), g);
    turn.contactY = moveAlong(alongY(), g);
    sendTeleportingPartners(turn);  // only when turn.magnetAxis is Idle
    turnDeceptive(g, turn);
    lookUpQueen();
    applyQueenRules(g, turn);  // in the queen's own turn
    applyDroneRules(g, turn);  // for a Swarm ball other than the queen
    bounce(g, turn);
    followLinkedSwarm(g, turn);
    steerBug(g);
    teleportAfterContact(g, turn);
    steerHoming(g, turn);  // only when turn.magnetAxis is Idle
    limitSpeed(g, turn);
    keepMinimumSpeed(g, turn);
    pullNukeDown(g);  // whatever turn.magnetAxis is
}

void takeTurn(int g) {
    BallTurn turn;
    if (balls.kind[g] == Removed) balls.x[g] = kParkedX;
    if (balls.kind[g] >= 0) {
        setBallBox(g);
        lookUpSpeedRange(balls.kind[g]);
        if (!motion.ballsPaused) moveAndBounce(g, turn);
    }
    applyBloatedRules(g, turn);  // for paused and Removed balls too
}

void countMagnetDown() {
    const float now = seconds();
    if (isPushing(magnets.mode) && hasPassed(now, magnets.magnetTickTime, 1)) {
        magnets.magnetTickTime = now;
        magnets.magnetSecondsLeft = static_cast<i16>(magnets.magnetSecondsLeft - 1);
    }
}

bool laserJustCompleted() {
    return laser.laserOn && laser.lowArmDone && laser.highArmDone;
}

void endMagnetWhenDone() {
    if (isPushing(magnets.mode) && (magnets.magnetSecondsLeft <= 0 || laserJustCompleted())) {
        drawMagnets(true);
        captureUnderGun();
        magnets.mode = MagnetMode::Idle;
    }
}

// The images sit at the field's two sides, halfway along them.
void placeMagnetImages() {
    const auto& [x1, y1, x2, y2] = magnets.magnetField;
    if (magnets.mode == MagnetMode::PushingSideways) {
        const i16 y = static_cast<i16>(roundHalfEven((y1 + y2) / 2.0 - 5));
        ballEngine.magnetImageX = {static_cast<i16>(x1 + 1), static_cast<i16>(x2 - 10)};
        ballEngine.magnetImageY = {y, y};
    } else if (magnets.mode == MagnetMode::PushingUpDown) {
        const i16 x = static_cast<i16>(roundHalfEven((x1 + x2) / 2.0 - 5));
        ballEngine.magnetImageX = {x, x};
        ballEngine.magnetImageY = {static_cast<i16>(y1 + 1), static_cast<i16>(y2 - 11)};
    }
}

}  // namespace

void exchangeSpeeds(int i, int j) {
    if (balls.kind[i] == Swarm || balls.kind[j] == Swarm) return;
    // Each keeps its own sign; 0 counts as positive.
    const auto withSignOf = [](i16 sign, i16 magnitude) {
        const int m = std::abs(magnitude);
        return static_cast<i16>(sign < 0 ? -m : m);
    };
    const i16 dxI = balls.dx[i], dyI = balls.dy[i], dxJ = balls.dx[j], dyJ = balls.dy[j];
    balls.dx[j] = withSignOf(dxJ, dxI);
    balls.dy[j] = withSignOf(dyJ, dyI);
    balls.dx[i] = withSignOf(dxI, dxJ);
    balls.dy[i] = withSignOf(dyI, dyJ);
}

void drawMagnets(bool erase) {
    if (!isPushing(magnets.mode)) return;
    const auto& xs = ballEngine.magnetImageX;
    const auto& ys = ballEngine.magnetImageY;
    const bool vertical = xs[0] == xs[1];
    if (erase) {
        const int width = vertical ? kMagnetImageDepth : kMagnetImageSide;
        const int height = vertical ? kMagnetImageSide : kMagnetImageDepth;
        for (int k = 0; k < 2; ++k) fillBox(xs[k], ys[k], xs[k] + width - 1, ys[k] + height - 1, 0);
        return;
    }
    if (vertical) {
        putImage(xs[0], ys[0], sprites.magnetDownImage, PutMode::Or);
        putImage(xs[1], ys[1], sprites.magnetImage, PutMode::Or);
    } else {
        putImage(xs[0], ys[0], sprites.magnetRightImage, PutMode::Or);
        putImage(xs[1], ys[1], sprites.magnetLeftImage, PutMode::Or);
    }
}

void stepBalls(Redraw showMultiplier) {
    pulseGhost();
    // The level has just begun while its bonus is untouched: the queen may be rewarded again.
    if (game.bonus == game.levelStartBonus) specialKinds.queenRewarded = false;
    countMagnetDown();
    endMagnetWhenDone();
    // While a magnet is armed its field shows as an outline.
    if (magnets.mode == MagnetMode::Armed) drawMagnetOutline(8);
    placeMagnetImages();
    if (isPushing(magnets.mode)) drawMagnets(false);
    explodeNukes(showMultiplier);  // also while the balls are paused
    findQueen();
    // Halves split off during the loop get their first turn in the next frame.
    const int inPlay = game.ballCount;
    for (int g = 0; g < inPlay; ++g) takeTurn(g);
    rewardIsolatedQueen();  // also while the balls are paused
    ballEngine.previousMagnetState = magnets.mode;
}

}  // namespace veldrox
