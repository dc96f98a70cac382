#pragma once
// The items: waves of small sprites that drift over the playfield, bounce off the
// walls and vanish after a few seconds unless the laser or a new wall takes them,
// and what each one does when it is taken.
#include <array>

#include "shell/game_state.h"

namespace veldrox {

enum ItemKind : int {
    NoItem = -1,
    TurboBoosterPack = 0,
    MagnetPack = 1,
    KeyOfLife = 2,
    FastMotion = 3,
    SlowMotion = 4,
    PauseItem = 5,
    Mirror = 6,
};
inline constexpr int kItemKinds = 7;
inline constexpr int kItemSlots = 3;

// The slots of the current wave; a wave uses the first itemCount (1 or 2).
struct ItemTable {
    std::array<i16, kItemSlots> x, y, width, height, kind, dx, dy;
    // Tenths of a second left on the field.
    std::array<i16, kItemSlots> life;
    i16 itemCount = 0;
    ItemTable() {
        x.fill(-10000);
        y.fill(-10000);
        width.fill(0);
        height.fill(0);
        kind.fill(NoItem);
        dx.fill(0);
        dy.fill(0);
        life.fill(0);
    }
};
inline ItemTable items;

// The timer that sends out the waves of a level.
struct ItemWaveState {
    // 0 roll a new delay, 1 counting down or a wave is out, -1 no more waves.
    i16 itemSpawnState = 0;
    i16 itemWaveDelay = 0;  // whole seconds from the roll to the wave, 6-13
    i16 itemWaveClock = 0;  // seconds since the roll; delay + 1 while a wave is out
    float itemClockTime = 0;
    float itemTickTime = 0;  // the last tenth-of-a-second step of the items' lives
    i16 itemWaveCount = 0;
    i16 itemJustSpawned = 0;
};
inline ItemWaveState itemWaves;

// The turning question mark, shared by the field item and the status-bar icon.
struct MirrorSpriteState {
    i16 mirrorFrame = 0;  // 0-4
    i16 mirrorFrameStep = 1;
    float mirrorFrameTime = 0;
    i16 mirrorFrameHold = 0;  // tenths of a second the shown frame stays
};
inline MirrorSpriteState mirrorSprite;

// Speeds of an item kind, for |dx| and |dy| alike.
struct ItemSpeedRange {
    int min, max;
};

// The kind's range now: three times as fast in Fast Motion, a third (at least 1)
// in Slow Motion.
ItemSpeedRange itemSpeedRange(int kind);
// The kind of a new item, drawn by the chain of chances that makes Turbo Booster
// Packs common and the Mirror rare.
int chooseItemKind();

// Blanks every item of the wave before the items move.
void eraseItems();
// One frame of the items: the wave timer, a new wave, motion, lives, the laser's
// pick-up and drawing. Nothing in a bonus level or with items switched off.
void itemStep();
// The item in `slot` is taken: its sound, its effect, and it leaves the field.
void collectItem(int slot);
// Collects every item of the wave that the rectangle overlaps; true when it took any.
bool collectItemsUnder(int x1, int y1, int x2, int y2);
// What an item of `kind` gives, without an item on the field (also the cheat keys).
void applyItem(int kind);
void drawItem(int slot);
// The Mirror's turning question mark at (x, y), advancing its animation when due.
void drawMirrorSprite(int x, int y);
// The drifting colours of the walls and the background while the Mirror is in force.
void mirrorDrift();

// Every slot empty and off screen, as at the start of a level.
void clearItemSlots();
// The slots, the wave timer and the Mirror's animation as at program start.
void resetItems();

}  // namespace veldrox
