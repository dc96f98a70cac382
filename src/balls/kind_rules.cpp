#include "balls/kind_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "balls/ball_kinds.h"
#include "balls/isolation.h"
#include "balls/popups.h"
#include "machine/clock.h"
#include "play/block_table.h"
#include "play/gun_laser.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/palette_effects.h"
#include "world/play_state.h"
#include "world/sound_effects.h"

namespace veldrox {
namespace {

constexpr int kGhostRegister = 3;
constexpr int kGhostBrightest = 63;
constexpr float kGhostDarkSeconds = 3;
constexpr float kGhostFadeSeconds = 5;

constexpr std::int64_t kNukeAreaLimit = 10000;
constexpr int kPointsPerBall = 1000;
constexpr int kPopupColour = 9;
constexpr int kGlyphAdvance = 7;
constexpr int kHalfGlyphHeight = 5;

constexpr i16 kQueenColour = 14;
constexpr int kQueenSpeed = 1;
constexpr int kRewardedQueenSpeed = 10;

constexpr int kDeceptiveChance = 20;
constexpr int kSmallestBloated = 8;
constexpr int kLaserContact = -(kLaserSlot + 1);

bool isKind(int j, int kind) {
    return balls.kind[j] == kind;
}

// The ball a contact names, or -1 for nothing or a block.
int contactBall(int contact) {
    return contact > 0 ? contact - 1 : -1;
}

int right(int j) {
    return balls.x[j] + balls.width[j] - 1;
}
int bottom(int j) {
    return balls.y[j] + balls.height[j] - 1;
}

i16 withSign(i16 sign, int magnitude) {
    return static_cast<i16>(sign < 0 ? -magnitude : magnitude);
}

// A steer of one pixel per frame: one more when `more`, one less when `less`.
i16 nudged(i16 speed, bool more, bool less) {
    return static_cast<i16>(speed + (more ? 1 : 0) - (less ? 1 : 0));
}

// ---- Nuke ----

bool boxOverlapsArea(int j, const FreeArea& a) {
    return overlaps(ballBox(j), a);
}

// Every other ball in the area is swallowed with the Nuke; 1000 points each, and
// 1000 for the Nuke itself.
int swallowBallsIn(const FreeArea& area) {
    int points = kPointsPerBall;
    for (int j = 0; j < game.ballCount; ++j) {
        if (balls.kind[j] < 0) continue;
        setBallBox(j);
        if (!boxOverlapsArea(j, area)) continue;
        balls.kind[j] = Removed;
        points += kPointsPerBall;
    }
    return points;
}

// The points in the pop-up digits, centred on the area.
void showExplosionPoints(const FreeArea& area, int points) {
    char digits[12];
    const auto written = std::to_chars(digits, digits + sizeof digits, points).ptr;
    const std::string_view text(digits, static_cast<std::size_t>(written - digits));
    const int w = kGlyphAdvance * static_cast<int>(text.size()) - 2;
    const int x = roundHalfEven((area.left + area.right) / 2.0 - w / 2.0);
    const int y = roundHalfEven((area.top + area.bottom) / 2.0 - kHalfGlyphHeight);
    showScorePopup(x, y, text, kPopupColour);
}

// The wall swallows the balls under it, so only the multiplier is shown again.
void explode(int h, const FreeArea& area, Redraw showMultiplier) {
    addWall(area.left, area.top, area.right, area.bottom, {nullptr, showMultiplier});
    balls.kind[h] = Removed;
    const int points = swallowBallsIn(area);
    playEffect(Effect::NukeExplodes, true);
    showExplosionPoints(area, points);
    game.score += points;
    // The new wall may lie under the gun.
    captureUnderGun();
}

std::int64_t areaOf(const FreeArea& a) {
    return static_cast<std::int64_t>(a.bottom - a.top + 1) * (a.right - a.left + 1);
}

// ---- Swarm ----

bool isQueen(int g) {
    return g == specialKinds.queenSlot;
}

// Every Swarm ball in play but the queen; without a queen there is none.
bool isDrone(int j) {
    return specialKinds.queenSlot >= 0 && isKind(j, Swarm) && !isQueen(j);
}

bool isLinked(int j) {
    return balls.swarmTag[j] == SwarmTag::Linked;
}

// Every other linked Swarm ball takes ball g's speed.
void leadLinkedSwarm(int g) {
    for (int j = 0; j < game.ballCount; ++j) {
        if (j == g || !isKind(j, Swarm) || !isLinked(j)) continue;
        balls.dx[j] = balls.dx[g];
        balls.dy[j] = balls.dy[g];
    }
}

// A Swarm ball in the queen's way only stops her; a block turns her back without a
// new speed. True when she met either.
bool queenMeets(int& contact, i16& speed) {
    if (const int j = contactBall(contact); j >= 0 && isKind(j, Swarm)) {
        contact = 0;
        return true;
    }
    if (contact < 0) {
        contact = 0;
        speed = static_cast<i16>(-speed);
        return true;
    }
    return false;
}

// r lies edge to edge beside drone g, sharing at least one row or column.
bool touchesEdgeToEdge(int g, int r) {
    const bool rowsOverlap = bottom(g) >= balls.y[r] && balls.y[g] <= bottom(r);
    const bool columnsOverlap = right(g) >= balls.x[r] && balls.x[g] <= right(r);
    const bool besideX =
        balls.x[g] + balls.width[g] == balls.x[r] || balls.x[g] == balls.x[r] + balls.width[r];
    const bool besideY =
        balls.y[g] + balls.height[g] == balls.y[r] || balls.y[g] == balls.y[r] + balls.height[r];
    return (rowsOverlap && besideX) || (columnsOverlap && besideY);
}

// A linked ball met by a linking drone does not turn it.
void ignoreLinkedContact(int& contact) {
    if (const int j = contactBall(contact); j >= 0 && isLinked(j)) contact = 0;
}

// The drone is linked by the first linked Swarm ball it touches, in index order.
void linkToTouchingSwarm(int g, BallTurn& turn) {
    for (int r = 0; r < game.ballCount; ++r) {
        if (r == g || !isKind(r, Swarm) || !isLinked(r) || !touchesEdgeToEdge(g, r)) continue;
        balls.swarmTag[g] = SwarmTag::Linked;
        ignoreLinkedContact(turn.contactX);
        ignoreLinkedContact(turn.contactY);
        return;
    }
}

// A loose drone passes through walls and steers one pixel per frame toward the queen.
void steerLooseDrone(int g, BallTurn& turn) {
    const int q = specialKinds.queenSlot;
    if (turn.contactX < 0) turn.contactX = 0;
    if (turn.contactY < 0) turn.contactY = 0;
    balls.dx[g] = nudged(balls.dx[g], right(g) < balls.x[q], balls.x[g] > right(q));
    balls.dy[g] = nudged(balls.dy[g], bottom(g) < balls.y[q], balls.y[g] > bottom(q));
}

// ---- Bloated ----

void splitWithPartner(int g, int contact) {
    const int p = contactBall(contact);
    if (p < 0 || !isKind(p, Bloated)) return;
    if (balls.size[g] > balls.size[p]) {
        splitBloated(p);
    } else if (balls.size[p] > balls.size[g]) {
        splitBloated(g);
    } else {
        splitBloated(p);
        splitBloated(g);
    }
}

bool touchedLaser(int g, const BallTurn& turn) {
    return g == laser.laserHitBall || turn.contactX == kLaserContact ||
           turn.contactY == kLaserContact;
}

}  // namespace

void pulseGhost() {
    SpecialKindState& s = specialKinds;
    const float now = seconds();
    if (s.ghostCycleStart > now) s.ghostCycleStart = now;  // the clock passed midnight
    if (now < s.ghostCycleStart + kGhostDarkSeconds) return;
    if (now >= s.ghostCycleStart + kGhostFadeSeconds) {
        s.ghostLevel = static_cast<i16>(s.ghostLevel - 1);
        if (s.ghostLevel < 0) {
            s.ghostLevel = 0;
            s.ghostCycleStart = now;
        }
    } else if (s.ghostLevel < kGhostBrightest) {
        s.ghostLevel = static_cast<i16>(s.ghostLevel + 1);
    }
    setColour(kGhostRegister, s.ghostLevel, s.ghostLevel, s.ghostLevel);
}

void explodeNukes(Redraw showMultiplier) {
    for (int h = 0; h < game.ballCount; ++h) {
        // A Nuke swallowed by an earlier explosion is Removed by now.
        if (!isKind(h, Nuke)) continue;
        const FreeArea area = findFreeArea(h);
        if (areaOf(area) <= kNukeAreaLimit) explode(h, area, showMultiplier);
    }
}

void findQueen() {
    // No Swarm ball leaves or enters play during the turns (only a Teleporting ball can
    // be Removed there, and split halves are Bloated), so the queen found after the
    // explosions holds for every turn of the frame and for the reward check.
    specialKinds.queenSlot = -1;
    for (int j = 0; j < game.ballCount; ++j) {
        if (isKind(j, Swarm)) {
            specialKinds.queenSlot = static_cast<i16>(j);
            return;
        }
    }
}

void rewardIsolatedQueen() {
    const int q = specialKinds.queenSlot;
    // In this order: the isolation test may report a queen no wall bounds on the left.
    if (q < 0 || specialKinds.queenRewarded || !isBallIsolated(q)) return;
    if (game.ballCount <= 1) return;
    specialKinds.queenRewarded = true;
    game.lives += 1;
}

void sendTeleportingPartners(const BallTurn& turn) {
    if (turn.magnetAxis != MagnetMode::Idle) return;
    for (const int contact : {turn.contactX, turn.contactY}) {
        if (const int j = contactBall(contact); j >= 0 && isKind(j, Teleporting)) placeBall(j);
    }
}

void turnDeceptive(int g, BallTurn& turn) {
    if (!isKind(g, Deceptive) || randomBelow(kDeceptiveChance) != 0) return;
    const int axes = randomBelow(3);
    if (axes != 1) turn.contactX = 1;  // 0: x, 2: both
    if (axes != 0) turn.contactY = 1;  // 1: y, 2: both
}

void lookUpQueen() {
    const int q = specialKinds.queenSlot;
    if (q < 0) return;
    balls.colour[q] = kQueenColour;
    balls.swarmTag[q] = SwarmTag::Linked;
    const int s = specialKinds.queenRewarded ? kRewardedQueenSpeed : kQueenSpeed;
    balls.dx[q] = withSign(balls.dx[q], s);
    balls.dy[q] = withSign(balls.dy[q], s);
}

void applyQueenRules(int g, BallTurn& turn) {
    if (!isQueen(g)) return;
    // Both axes are always looked at.
    const bool metX = queenMeets(turn.contactX, balls.dx[g]);
    const bool metY = queenMeets(turn.contactY, balls.dy[g]);
    if (metX || metY) leadLinkedSwarm(g);
}

void applyDroneRules(int g, BallTurn& turn) {
    if (!isDrone(g)) return;
    balls.swarmTag[g] = SwarmTag::Loose;
    linkToTouchingSwarm(g, turn);
    if (isLinked(g)) {
        const int q = specialKinds.queenSlot;
        balls.dx[g] = balls.dx[q];
        balls.dy[g] = balls.dy[q];
    } else {
        steerLooseDrone(g, turn);
    }
}

void followLinkedSwarm(int g, const BallTurn& turn) {
    if (!isKind(g, Swarm) || !isLinked(g)) return;
    if (turn.contactX < 0 || turn.contactY < 0) leadLinkedSwarm(g);
}

void steerBug(int g) {
    if (!isKind(g, Bug)) return;
    // The ball's top-left corner against the gun's centre.
    const int x = balls.x[g], y = balls.y[g];
    const bool leftOfGun = x < pointer.gunX;
    const bool rightOfGun = x > pointer.gunX;
    const bool aboveGun = y < pointer.gunY;
    const bool belowGun = y > pointer.gunY;
    balls.dx[g] = nudged(balls.dx[g], leftOfGun, rightOfGun);
    balls.dy[g] = nudged(balls.dy[g], aboveGun, belowGun);
    if (game.lives < 0) balls.dx[g] = balls.dy[g] = 0;
}

void teleportAfterContact(int g, const BallTurn& turn) {
    if (turn.magnetAxis != MagnetMode::Idle || !isKind(g, Teleporting)) return;
    // The velocity of the bounce is kept.
    if (turn.contactX != 0 || turn.contactY != 0) placeBall(g);
}

void steerHoming(int g, BallTurn& turn) {
    if (turn.magnetAxis != MagnetMode::Idle || !isKind(g, Homing)) return;
    const SpeedRange& range = speedRange;
    if (laser.laserOn) {
        turn.lunged = true;
        const int x = balls.x[g], y = balls.y[g];
        const int left = blocks.left[kLaserSlot], top = blocks.top[kLaserSlot];
        const int right = blocks.right[kLaserSlot], bottom = blocks.bottom[kLaserSlot];
        balls.dx[g] = static_cast<i16>(left > x ? range.maxDx : right < x ? -range.maxDx : 0);
        balls.dy[g] = static_cast<i16>(top > y ? range.maxDy : bottom < y ? -range.maxDy : 0);
        return;
    }
    // Calming down to lurk at the slowest speed of its range.
    const auto calmed = [](i16 speed, int minimum) {
        if (std::abs(speed) <= minimum) return speed;
        return static_cast<i16>(speed > 0 ? speed - 1 : speed + 1);
    };
    balls.dx[g] = calmed(balls.dx[g], range.minDx);
    balls.dy[g] = calmed(balls.dy[g], range.minDy);
}

void pullNukeDown(int g) {
    if (isKind(g, Nuke)) balls.dy[g] = static_cast<i16>(balls.dy[g] + 1);
}

void applyBloatedRules(int g, const BallTurn& turn) {
    if (!isKind(g, Bloated)) return;
    splitWithPartner(g, turn.contactX);
    splitWithPartner(g, turn.contactY);
    if (touchedLaser(g, turn)) splitBloated(g);
}

void splitBloated(int i) {
    if (balls.size[i] <= kSmallestBloated) return;
    setBallBox(i);
    const i16 halfX = static_cast<i16>(roundHalfEven(balls.x[i] + balls.width[i] / 2.0));
    const i16 halfY = static_cast<i16>(roundHalfEven(balls.y[i] + balls.height[i] / 2.0));
    balls.size[i] =
        static_cast<i16>(std::max(roundHalfEven(balls.size[i] / 2.0), kSmallestBloated));
    // The turns still to come in this frame meet the halves with the boxes of their sizes.
    setBallBox(i);
    const SpeedRange& range = speedRange;
    balls.dx[i] = static_cast<i16>(-range.maxDx);
    balls.dy[i] = static_cast<i16>(-range.maxDy);
    if (game.ballCount >= kBallSlots) return;  // a full table only shrinks the ball
    const int n = game.ballCount;
    game.ballCount = static_cast<i16>(n + 1);
    balls.kind[n] = balls.kind[i];
    balls.colour[n] = balls.colour[i];
    balls.size[n] = balls.size[i];
    balls.x[n] = halfX;
    balls.y[n] = halfY;
    balls.dx[n] = range.maxDx;
    balls.dy[n] = range.maxDy;
    setBallBox(n);
}

}  // namespace veldrox
