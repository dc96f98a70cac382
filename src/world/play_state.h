#pragma once
// The state of the playfield: the block table, the gun and its laser, the wall being
// built, the items and the bonus multiplier's clocks.
#include <array>

#include "machine/screen.h"
#include "world/game_state.h"
#include "world/gun_rules.h"

namespace veldrox {

// A drawing the rules ask of the layers above them (the balls, the status bar),
// handed down by the caller; nullptr asks for nothing.
using Redraw = void (*)();

// What the caller has drawn the moment a new wall has collected what lay under it.
struct CollectRedraws {
    // The balls again: erasing what was collected may have cut into them.
    Redraw balls = nullptr;
    // The collected multiplier on the status bar.
    Redraw multiplier = nullptr;
};

inline constexpr int kBlockSlots = 131;
inline constexpr int kFirstWallSlot = 4;
inline constexpr int kLastWallSlot = 129;
inline constexpr int kLaserSlot = 130;
inline constexpr i16 kOffScreen = -10000;

// Everything solid in the playfield: the borders, the walls and the growing laser.
struct BlockTable {
    std::array<i16, kBlockSlots> left, top, right, bottom, used;
    BlockTable() {
        left.fill(kOffScreen);
        top.fill(kOffScreen);
        right.fill(kOffScreen);
        bottom.fill(kOffScreen);
        used.fill(0);
    }
    friend bool operator==(const BlockTable&, const BlockTable&) = default;
};

struct Playfield {
    i16 fieldLeft = 1;
    i16 fieldTop = 1;
    i16 fieldRight = 517;
    i16 fieldBottom = 348;
    double fieldArea = 179916;
    double filledArea = 0;
    i16 filledPercent = 0;
    friend bool operator==(const Playfield&, const Playfield&) = default;
};

// The player's gun and its laser.
struct LaserState {
    bool laserOn = false;
    i16 laserOriginX = 0;
    i16 laserOriginY = 0;
    i16 laserOrientation = kHorizontal;
    i16 lowArm = 0;
    i16 highArm = 0;
    bool lowArmDone = false;
    bool highArmDone = false;
    i16 laserSpeed = kLaserBaseSpeed;
    bool laserHit = false;
    i16 laserHitBall = -1;
    bool laserHitSeen = false;
    i16 laserColour = kLaserAttribute;
    // Half sizes of the gun's body lying (H) and standing (V).
    i16 gunHalfWidthH = kGunHalfWidthH, gunHalfHeightH = kGunHalfHeightH;
    i16 gunHalfWidthV = kGunHalfWidthV, gunHalfHeightV = kGunHalfHeightV;
    bool clickArmed = false;
    friend bool operator==(const LaserState&, const LaserState&) = default;
};

// The wall being completed, inclusive; it starts as the laser's rectangle.
struct NewWall {
    i16 wallLeft = 0;
    i16 wallTop = 0;
    i16 wallRight = 0;
    i16 wallBottom = 0;
    friend bool operator==(const NewWall&, const NewWall&) = default;
};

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
    friend bool operator==(const ItemTable&, const ItemTable&) = default;
};

// What the wave timer does next; the numbers are those of the game's own notes.
enum class WaveTimer : i16 { RollDelay = 0, Running = 1, NoMoreWaves = -1 };

// The timer that sends out the waves of a level.
struct ItemWaveState {
    WaveTimer itemSpawnState = WaveTimer::RollDelay;
    i16 itemWaveDelay = 0;  // whole seconds from the roll to the wave, 6-13
    i16 itemWaveClock = 0;  // seconds since the roll; delay + 1 while a wave is out
    float itemClockTime = 0;
    float itemTickTime = 0;  // the last tenth-of-a-second step of the items' lives
    i16 itemWaveCount = 0;
    bool itemJustSpawned = false;
    friend bool operator==(const ItemWaveState&, const ItemWaveState&) = default;
};

// The turning question mark, shared by the field item and the status-bar icon.
struct MirrorSpriteState {
    i16 mirrorFrame = 0;  // 0-4
    i16 mirrorFrameStep = 1;
    float mirrorFrameTime = 0;
    i16 mirrorFrameHold = 0;  // tenths of a second the shown frame stays
    friend bool operator==(const MirrorSpriteState&, const MirrorSpriteState&) = default;
};

// The bonus multiplier's clocks; its place, value and state are in MultiplierState.
struct MultiplierTimers {
    i16 multiplierDelay = 0;  // seconds from the start of the level to its appearance, 5-14
    i16 multiplierClock = 0;  // seconds counted since the start of the level
    float multiplierClockTime = 0;
    float multiplierLifeTime = 0;
    float multiplierCycleTime = 0;
    i16 multiplierSeconds = 0;  // lifetime left on the field
    friend bool operator==(const MultiplierTimers&, const MultiplierTimers&) = default;
};

// The World's groups of these kinds, by the names the rules use (world.cpp).
extern BlockTable& blocks;
extern Playfield& field;
extern LaserState& laser;
extern Image& gunImage;
extern NewWall& newWall;
extern ItemTable& items;
extern ItemWaveState& itemWaves;
extern MirrorSpriteState& mirrorSprite;
extern MultiplierTimers& multiplierTimers;

}  // namespace veldrox
