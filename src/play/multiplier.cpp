#include "play/multiplier.h"

#include <algorithm>

#include "machine/clock.h"
#include "machine/screen.h"
#include "play/block_table.h"
#include "world/game_state.h"
#include "world/multiplier_values.h"
#include "world/play_state.h"
#include "world/sound_effects.h"
#include "world/sprites.h"
#include "world/timed_step.h"

namespace veldrox {
namespace {

constexpr int kDelayMin = 5, kDelaySpread = 10;
constexpr int kLifeMin = 6, kLifeSpread = 2;
// Early in a level the field is mostly empty and a place is found at once; a field
// without any free spot gives up after kPlacementTries, as an item does.
constexpr float kFastPeriod = 0.1f, kSlowPeriod = 1.0f, kNormalPeriod = 0.25f;

// Walls and borders only: items, balls and the laser may lie under it.
bool clearOfWalls(int x, int y) {
    for (int b = 0; b <= kLastWallSlot; ++b)
        if (blockOverlap(x, y, x + kMultiplierWidth - 1, y + kMultiplierHeight - 1, b) != kClear)
            return false;
    return true;
}

bool findPlace(int& x, int& y) {
    for (int attempt = 0; attempt < kPlacementTries; ++attempt) {
        x = randomFieldLeft(kMultiplierWidth);
        y = randomFieldTop(kMultiplierHeight);
        if (clearOfWalls(x, y)) return true;
    }
    return false;
}

void eraseMultiplier() {
    fillBox(multiplier.multiplierX, multiplier.multiplierY,
            multiplier.multiplierX + kMultiplierWidth - 1,
            multiplier.multiplierY + kMultiplierHeight - 1, 0);
}

void appear() {
    MultiplierTimers& t = multiplierTimers;
    t.multiplierClock += 1;
    int x = 0, y = 0;
    // Without a free spot it does not show up in this level.
    if (!findPlace(x, y)) return;
    playEffect(Effect::MultiplierPlaced, false);
    multiplier.multiplierX = static_cast<i16>(x);
    multiplier.multiplierY = static_cast<i16>(y);
    multiplier.multiplierValue = kFirstMultiplier;
    t.multiplierSeconds = static_cast<i16>(kLifeMin + randomBelow(kLifeSpread));
    multiplier.place = MultiplierPlace::OnField;
}

// Its first lifetime step comes in the frame it shows up, as the life clock is
// then always more than a second old.
void liveOnField() {
    drawMultiplier(multiplier.multiplierX, multiplier.multiplierY);
    MultiplierTimers& t = multiplierTimers;
    if (stepDue(t.multiplierLifeTime, 1.0f)) t.multiplierSeconds -= 1;
    if (t.multiplierSeconds < 0) {
        playEffect(Effect::MultiplierExpired, false);
        eraseMultiplier();
        multiplier.place = MultiplierPlace::Expired;
    }
}

float cyclePeriod() {
    if (motion.fastMotion) return kFastPeriod;
    if (motion.slowMotion) return kSlowPeriod;
    return kNormalPeriod;
}

}  // namespace

void multiplierStep() {
    if (game.bonusLevel > 0 || !game.itemsOn) return;
    MultiplierTimers& t = multiplierTimers;
    if (game.bonus == game.levelStartBonus) {
        t.multiplierDelay = static_cast<i16>(kDelayMin + randomBelow(kDelaySpread));
        t.multiplierClock = 0;
    }
    if (t.multiplierClock < t.multiplierDelay && stepDue(t.multiplierClockTime, 1.0f))
        t.multiplierClock += 1;
    // Once a level at most; not at all once the cheat key has marked it collected.
    if (t.multiplierClock == t.multiplierDelay && multiplier.place == MultiplierPlace::NotShownYet)
        appear();
    if (multiplier.place == MultiplierPlace::OnField) liveOnField();
}

// 2, 3, 4, one half, 2, ...; a Pause does not stop it.
void drawMultiplier(int x, int y) {
    if (stepDue(multiplierTimers.multiplierCycleTime, cyclePeriod())) {
        multiplier.multiplierValue = static_cast<i16>(multiplier.multiplierValue + 1);
        if (multiplier.multiplierValue > kLastMultiplier)
            multiplier.multiplierValue = kHalfMultiplier;
    }
    const int value = std::clamp<int>(multiplier.multiplierValue, kHalfMultiplier, kLastMultiplier);
    putImage(x, y, sprites.multiplierImages[value], PutMode::Pset);
}

void collectMultiplier(Redraw showOnStatusBar) {
    // The player gets the number that was on the screen, not one that changed in
    // the frame of the collection.
    multiplier.multiplierValue = multiplier.multiplierShown;
    playEffect(multiplier.multiplierValue == kHalfMultiplier ? Effect::HalfMultiplierCollected
                                                             : Effect::MultiplierCollected,
               false);
    eraseMultiplier();
    multiplier.place = MultiplierPlace::Collected;
    if (showOnStatusBar) showOnStatusBar();
}

bool collectMultiplierUnder(int x1, int y1, int x2, int y2, Redraw showOnStatusBar) {
    if (multiplier.place != MultiplierPlace::OnField) return false;
    const int x = multiplier.multiplierX, y = multiplier.multiplierY;
    if (!overlaps({x, y, x + kMultiplierWidth - 1, y + kMultiplierHeight - 1}, {x1, y1, x2, y2}))
        return false;
    collectMultiplier(showOnStatusBar);
    return true;
}

}  // namespace veldrox
