#include "balls/status_rules.h"

#include <algorithm>

#include "balls/timed_effects.h"
#include "base/conversions.h"
#include "machine/clock.h"
#include "play/magnets.h"
#include "play/scoring.h"
#include "world/sound_effects.h"
#include "world/world.h"

namespace veldrox {
namespace {

// The most lives the bar shows; more are held at this when it redraws them.
constexpr double kMostLives = 99;

bool livesCannotBeLost() {
    return game.bonusLevel != 0 || game.cheatFlags[Cheat::UnlimitedLives];
}

// The lives row's rules. The lives are held at 99, and a lost game or a life won is
// heard, only when the row is about to be redrawn: unchanged lives (other than the
// last) leave it alone.
void livesRowRules(bool full, StatusReadings& readings) {
    if (livesCannotBeLost()) readings.steadyLivesTime = seconds();
    const int shown = readings.livesShown;
    if (roundHalfEven(game.lives) == shown && !full && game.lives != 0) return;
    game.lives = std::min(game.lives, kMostLives);
    if (game.lives != shown && game.lives < 0) playEffect(Effect::GameLost, true);
    readings.livesBlinkTime = seconds();
    if (shown < game.lives) playEffect(Effect::ExtraLife, true);
}

// A count the bar is about to redraw is held at 99; returns the count as it stood.
i16 holdStockIfRedrawn(i16& count, int shownCount, bool full) {
    const i16 before = count;
    if (count != shownCount || full) count = std::min(count, kMostStock);
    return before;
}

}  // namespace

StatusReadings runStatusRules(StatusMode mode) {
    const StatusBarShown& shown = world.statusBarShown;
    const bool full = mode == StatusMode::Full;
    StatusReadings readings;
    readings.livesShown =
        game.bonus == game.levelStartBonus ? roundHalfEven(game.lives) : shown.lives;
    readings.scoreChanged = game.score != scoring.countedScore;
    grantExtraLives();
    readings.score = game.score;
    if (showsScoreAndLives(mode)) livesRowRules(full, readings);
    updateFilledPercent();
    if (game.bonusLevel == 0) payFillPoints();
    refillUnlimitedStock();
    readings.turboCount = holdStockIfRedrawn(game.turboCount, shown.turbo, full);
    readings.magnetCount = holdStockIfRedrawn(game.magnetCount, shown.magnets, full);
    readings.motionFlags = {motion.fastMotion, motion.slowMotion, motion.ballsPaused};
    countDownMotionEffects();
    readings.mirrorInForce = game.mirrorSeconds >= 0;
    countDownMirror();
    return readings;
}

}  // namespace veldrox
