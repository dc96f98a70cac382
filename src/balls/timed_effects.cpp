#include "balls/timed_effects.h"

#include "balls/ball_kinds.h"
#include "machine/clock.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/palette_effects.h"
#include "world/timed_step.h"

namespace veldrox {
namespace {

constexpr float kCountdownSeconds = 1;

// Every ball in play moves at a speed of its kind's normal range again. Slots from
// ballCount on are not in play and draw no speeds.
void restoreNormalSpeeds() {
    for (int i = 0; i < game.ballCount; ++i) {
        if (balls.kind[i] == Removed) continue;
        drawSpeedX(i);
        drawSpeedY(i);
    }
}

void endMotionEffects() {
    if (motion.fastMotion || motion.slowMotion) {
        motion.fastMotion = false;
        motion.slowMotion = false;
        restoreNormalSpeeds();
    }
    motion.ballsPaused = false;
}

}  // namespace

void countDownMotionEffects() {
    if (!motion.fastMotion && !motion.slowMotion && !motion.ballsPaused) motion.motionSeconds = -1;
    if (motion.motionSeconds > -1) {
        const float now = seconds();
        if (hasPassed(now, motion.motionTickTime, kCountdownSeconds)) {
            motion.motionTickTime = now;
            motion.motionSeconds -= 1;
        }
    }
    // Runs on every call while no motion item is in force.
    if (motion.motionSeconds <= -1) endMotionEffects();
}

void countDownMirror() {
    if (game.mirrorSeconds < 0) return;
    const float now = seconds();
    if (hasPassed(now, motion.mirrorTickTime, kCountdownSeconds)) {
        game.mirrorSeconds -= 1;
        motion.mirrorTickTime = now;
    }
    if (game.mirrorSeconds < 0) restorePalette();
}

}  // namespace veldrox
