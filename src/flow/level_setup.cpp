/*
 * Resets the state for a new game and prepares each level's list of balls. startNewGame leaves the
 * level at 0, and setUpLevel counts it up, so it must run once before each level is played. It
 * builds the normal list first, lets a bonus or custom level replace what it needs, and then gives
 * each listed ball its looks and velocity. Results go into the shared game and balls state.
 */
#include "flow/level_setup.h"

#include <cmath>

#include "balls/ball_kinds.h"
#include "balls/popups.h"
#include "balls/status_rules.h"
#include "base/conversions.h"
#include "flow/high_scores.h"
#include "flow/isolation_points.h"
#include "flow/level_end.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "play/block_table.h"
#include "play/gun_laser.h"
#include "play/items.h"
#include "play/scoring.h"
#include "screens/custom_level.h"
#include "screens/frame_input.h"
#include "screens/status_bar.h"
#include "world/ball_state.h"
#include "world/delay_mouse.h"
#include "world/game_state.h"
#include "world/gun_rules.h"
#include "world/lives_rules.h"
#include "world/play_state.h"
#include "world/sound_effects.h"

namespace veldrox {
namespace {

int roundedLevel() {
    return roundHalfEven(game.level);
}

// Fills every slot, replacing the normal list. Bonus levels 1 to 9 use the single kind k - 1;
// level 10 cycles through kinds 0 to 8.
void fillBonusLevelList(int k) {
    game.bonusSeconds = 30;
    game.ballCount = kBallSlots;
    for (int i = 0; i < kBallSlots; ++i) balls.kind[i] = static_cast<i16>(k == 10 ? i % 9 : k - 1);
}

void announceBonusLevel(int k) {
    playEffect(Effect::BonusLevelAnnounced, true);
    setTextColour(9);
    locate(9);
    printCentred("B O N U S   L E V E L  " + numberString(k), 33);
    locate(11);
    printCentred(bonusPointsLine(k), 33);
    locate(13);
    printCentred("You will not lose any lives.", 33);
    locate(15);
    printCentred("You have" + numberString(game.bonusSeconds) + " seconds.", 33);
    const StatusReadings readings = runStatusRules(StatusMode::Full);
    drawStatusBar(StatusMode::Full, readings);
    showDrawingPage();
    delay(1000);
    waitForClick(23, 25, 7);
    clearPlayfield();
}

}  // namespace

void startNewGame() {
    // A custom game keeps the item and cheat settings it finds.
    if (!game.customGame) {
        game.itemsOn = true;
        game.cheatFlags[Cheat::UnlimitedLives] = false;
        game.cheatFlags[Cheat::UnlimitedStock] = false;
    }
    game.bonusLevel = 0;
    game.lives = kStartingLives;
    game.gameOverShown = false;
    game.level = 0;
    game.score = 0;
    countExtraLivesFrom(game.score);
    game.turboCount = 0;
    game.magnetCount = 0;
    game.gunOrientation = kHorizontal;
    laser.laserColour = kLaserAttribute;
    laser.gunHalfWidthH = kGunHalfWidthH;
    laser.gunHalfHeightH = kGunHalfHeightH;
    laser.gunHalfWidthV = kGunHalfWidthV;
    laser.gunHalfHeightV = kGunHalfHeightV;
}

// Counting starts at level 5 and every eighth step brings a bonus level: 12 gives 1, 20 gives 2,
// 13 gives 0. From level 84 on the result stays at 10.
int bonusLevelAfter(int level) {
    int steps = 0, bonusCount = 0, result = 0;
    for (int a = 1; a <= level; ++a) {
        if (a >= 5) steps += 1;
        if (steps == 8) {
            bonusCount += 1;
            if (a == level) result = bonusCount;
            steps = 0;
        }
    }
    return std::min(result, 10);
}

// The first five slots are Normal; later ones take kinds 1 to 8 in a cycle that starts at r. Level
// 5 has 6 balls, the last of kind 1. Level 20 has r = 8 and extra = 3, so 8 balls, the last three
// of kinds 8, 1 and 2.
int fillBallList(int n) {
    int count = std::min(n + 1, 5);
    int r = 0, extra = 0;
    for (int f = 5; f <= n; ++f) {
        r += 1;
        if (r > 8) {
            r = 1;
            extra += 3;
        }
    }
    // The loop adds extra balls only from level 13 on, so levels 5 to 12 get their single one
    // here.
    if (n >= 5 && n < 13) extra = 1;
    count = std::min(count + extra, kBallSlots);
    for (int i = 0; i < count; ++i) balls.kind[i] = Normal;
    for (int i = 5; i < count; ++i) {
        if (r > 8) r = 1;
        balls.kind[i] = static_cast<i16>(r);
        r += 1;
    }
    return count;
}

std::string bonusPointsLine(int bonusLevel) {
    return numberString(kBonusIsolatedBallPoints * bonusLevel).substr(1) +
           " points for every isolated ball.";
}

void setUpLevel() {
    const bool afterBonusLevel = game.bonusLevel > 0;
    game.bonusLevel = static_cast<i16>(bonusLevelAfter(roundedLevel()));
    // The level counts up before a bonus level and not after it. After level 12 it becomes 13
    // while bonus level 1 is played; the next call finds no bonus level due and sets up 13 itself.
    if (!afterBonusLevel) game.level += 1;
    clearPage();
    setPlayfield(FieldMode::Play);
    game.ballCount = static_cast<i16>(fillBallList(roundedLevel()));
    addSwarmDrones(8);
    if (game.bonusLevel > 0) fillBonusLevelList(game.bonusLevel);
    if (game.customGame) {
        game.level = kCustomLevelNumber;
        showCustomLevel();
        // Leaves before any ball is prepared; levelLoop sees the flag, clears it and returns.
        if (game.customCancelled) return;
    }
    for (int i = 0; i < game.ballCount; ++i) {
        assignKindLooks(i);
        drawInitialVelocity(i);
    }
    // The list's length moves to ballTarget and ballCount restarts at 0, so the loop above must
    // come first.
    game.ballTarget = game.ballCount;
    game.ballCount = 0;
    redrawWalls();
    if (game.bonusLevel > 0) announceBonusLevel(game.bonusLevel);
}

void clearPlayfield() {
    fillBox(field.fieldLeft, field.fieldTop, field.fieldRight, field.fieldBottom, 0);
}

// The walls follow the fill, which would paint over any part of them inside the field.
void redrawPlayfield() {
    clearPlayfield();
    redrawWalls();
    const StatusReadings readings = runStatusRules(StatusMode::Full);
    drawStatusBar(StatusMode::Full, readings);
}

}  // namespace veldrox
