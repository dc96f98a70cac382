#include "play/items.h"

#include <algorithm>
#include <cmath>

#include "base/conversions.h"
#include "machine/clock.h"
#include "machine/screen.h"
#include "play/block_table.h"
#include "play/motion_rules.h"
#include "world/game_state.h"
#include "world/palette_effects.h"
#include "world/play_state.h"
#include "world/sound_effects.h"
#include "world/sprites.h"
#include "world/timed_step.h"

namespace veldrox {
namespace {

struct KindLooks {
    i16 width, height;
    i16 baseLife;  // tenths of a second
    ItemSpeedRange speed;
};
constexpr std::array<KindLooks, kItemKinds> kKinds = {{
    {11, 11, 60, {1, 4}},  // Turbo Booster Pack
    {10, 11, 60, {2, 5}},  // Magnet Pack
    {14, 6, 50, {3, 6}},   // Key of Life
    {10, 9, 60, {1, 6}},   // Fast Motion
    {9, 9, 60, {1, 6}},    // Slow Motion
    {7, 9, 50, {1, 6}},    // Pause
    {6, 7, 100, {1, 6}},   // Mirror
}};

// A kind outside the table (no wave ever makes one) reads the nearest row rather
// than memory beyond the table.
const KindLooks& looksOf(int kind) {
    return kKinds[std::clamp(kind, 0, kItemKinds - 1)];
}

// One pass of the kind chain: a chance for each kind in turn, the first hit wins.
struct KindChance {
    int kind, oneIn;
};
constexpr std::array<KindChance, kItemKinds> kKindChain = {{
    {TurboBoosterPack, 20},
    {MagnetPack, 20},
    {KeyOfLife, 40},
    {FastMotion, 20},
    {SlowMotion, 20},
    {PauseItem, 100},
    {Mirror, 110},
}};
constexpr int kKindPasses = 500;
constexpr int kLifeSpread = 10;  // a life is base - 5 plus below 10 tenths
constexpr int kWavesWhileStocked = 3;
constexpr int kWaveDelayMin = 6, kWaveDelaySpread = 8;
constexpr float kLifeTick = 0.1f;
constexpr float kMirrorDriftInterval = 0.01f;
constexpr int kMirrorLevelMax = 50, kMirrorRedMin = 10, kMirrorGreenMin = 5, kMirrorBlueMin = 5;
constexpr i16 kMirrorLastFrame = 4;
constexpr i16 kMirrorEndHold = 10, kMirrorMiddleHold = 1;  // tenths of a second
constexpr int kMirrorSpriteRight = 5, kMirrorSpriteBottom = 6;

bool levelJustBegun() {
    return game.bonus == game.levelStartBonus;
}

int itemRight(int slot) {
    return items.x[slot] + items.width[slot] - 1;
}
int itemBottom(int slot) {
    return items.y[slot] + items.height[slot] - 1;
}

bool itemOverlaps(int slot, int x1, int y1, int x2, int y2) {
    return overlaps({items.x[slot], items.y[slot], itemRight(slot), itemBottom(slot)},
                    {x1, y1, x2, y2});
}

int slowed(int speed) {
    return std::max(1, roundHalfEven(kSlowMotionFactor * static_cast<float>(speed)));
}

// Max itself is never drawn.
int drawnSpeed(const ItemSpeedRange& range) {
    return range.min + randomBelow(range.max - range.min);
}

int drawnVelocity(const ItemSpeedRange& range) {
    const int speed = drawnSpeed(range);
    return randomBelow(2) == 0 ? -speed : speed;
}

i16 clampedSpeed(int velocity, const ItemSpeedRange& range) {
    const int magnitude = std::abs(velocity);
    if (magnitude < range.min) return static_cast<i16>(velocity < 0 ? -range.min : range.min);
    if (magnitude > range.max) return static_cast<i16>(velocity < 0 ? -range.max : range.max);
    return static_cast<i16>(velocity);
}

// Tries places until one is free of every block, the laser included; false when
// every try failed.
bool placeItem(int slot, const ItemSpeedRange& range) {
    const int w = items.width[slot], h = items.height[slot];
    for (int attempt = 0; attempt < kPlacementTries; ++attempt) {
        items.x[slot] = static_cast<i16>(randomFieldLeft(w));
        items.y[slot] = static_cast<i16>(randomFieldTop(h));
        items.dx[slot] = static_cast<i16>(drawnVelocity(range));
        items.dy[slot] = static_cast<i16>(drawnVelocity(range));
        if (blockOverlap(items.x[slot], items.y[slot], items.x[slot] + w - 1, items.y[slot] + h - 1,
                         kAllSlots) == kClear)
            return true;
    }
    return false;
}

void spawnItem(int slot) {
    const int kind = chooseItemKind();
    const KindLooks& looks = looksOf(kind);
    items.kind[slot] = static_cast<i16>(kind);
    items.width[slot] = looks.width;
    items.height[slot] = looks.height;
    items.life[slot] = static_cast<i16>(looks.baseLife - 5 + randomBelow(kLifeSpread));
    // An item with no free place is dropped from its wave without a sound.
    if (!placeItem(slot, itemSpeedRange(kind))) items.kind[slot] = NoItem;
}

void spawnWave() {
    itemWaves.itemWaveCount += 1;
    itemWaves.itemJustSpawned = true;
    playEffect(Effect::ItemPlaced, false);
    itemWaves.itemWaveClock = static_cast<i16>(itemWaves.itemWaveDelay + 1);
    items.itemCount = static_cast<i16>(1 + randomBelow(2));
    for (int slot = 0; slot < items.itemCount; ++slot) spawnItem(slot);
}

struct AxisHit {
    bool hit;
    int position;  // the item's new x (or y)
};

// One axis of an item's move. Pixel by pixel along the step, the first wall or
// border (the laser does not stop items) whose facing edge is the pixel beyond the
// item's leading edge, and which covers part of the item's extent crossLow ...
// crossHigh across the motion, stops it flush against that edge.
AxisHit moveAlongAxis(bool alongX, int position, int size, int velocity, int crossLow,
                      int crossHigh) {
    const int step = velocity > 0 ? 1 : -1;
    const int lead = velocity > 0 ? position + size - 1 : position;
    const int e = distanceToFacingEdge(alongX, step, lead, velocity * step, crossLow, crossHigh);
    if (e == kNoBlockAhead) return {false, position + velocity};
    const int edge = lead + step * e;
    return {true, velocity > 0 ? edge - size : edge + 1};
}

// Moves across, then up or down; an item that reached a wall rests against it this
// frame and turns back with a newly drawn speed.
void moveItem(int slot, const ItemSpeedRange& range) {
    const int w = items.width[slot], h = items.height[slot];
    bool hitAcross = false, hitAlong = false;
    if (items.dx[slot] != 0) {
        const AxisHit across = moveAlongAxis(true, items.x[slot], w, items.dx[slot], items.y[slot],
                                             items.y[slot] + h - 1);
        items.x[slot] = static_cast<i16>(across.position);
        hitAcross = across.hit;
    }
    if (items.dy[slot] != 0) {
        const AxisHit along = moveAlongAxis(false, items.y[slot], h, items.dy[slot], items.x[slot],
                                            items.x[slot] + w - 1);
        items.y[slot] = static_cast<i16>(along.position);
        hitAlong = along.hit;
    }
    if (hitAcross) {
        const int speed = drawnSpeed(range);
        items.dx[slot] = static_cast<i16>(items.dx[slot] > 0 ? -speed : speed);
    }
    if (hitAlong) {
        const int speed = drawnSpeed(range);
        items.dy[slot] = static_cast<i16>(items.dy[slot] > 0 ? -speed : speed);
    }
}

bool touchesLaser(int slot) {
    return itemOverlaps(slot, blocks.left[kLaserSlot], blocks.top[kLaserSlot],
                        blocks.right[kLaserSlot], blocks.bottom[kLaserSlot]);
}

// One item of the wave in its frame; true while it is still on the field.
bool stepItem(int slot) {
    // The laser slot still holds the laser as it grew in the last frame.
    if (items.kind[slot] >= 0 && touchesLaser(slot)) collectItem(slot);
    if (items.kind[slot] < 0) return false;
    if (!motion.ballsPaused) {
        // Speeds follow a change of motion effect at once.
        const ItemSpeedRange range = itemSpeedRange(items.kind[slot]);
        items.dx[slot] = clampedSpeed(items.dx[slot], range);
        items.dy[slot] = clampedSpeed(items.dy[slot], range);
        moveItem(slot, range);
    }
    // Lives run out during a Pause too.
    if (hasPassed(seconds(), itemWaves.itemTickTime, kLifeTick)) items.life[slot] -= 1;
    if (items.life[slot] < 0) {
        playEffect(Effect::ItemVanished, false);
        items.kind[slot] = NoItem;
    }
    return true;
}

void moveWave() {
    int live = 0;
    for (int slot = 0; slot < items.itemCount; ++slot) {
        if (stepItem(slot)) ++live;
        drawItem(slot);
    }
    // Only once the wave is gone is the next delay rolled; with stock in hand a
    // level has three waves at most.
    if (live == 0 && !itemWaves.itemJustSpawned)
        itemWaves.itemSpawnState = itemWaves.itemWaveCount >= kWavesWhileStocked
                                       ? WaveTimer::NoMoreWaves
                                       : WaveTimer::RollDelay;
    itemWaves.itemJustSpawned = false;
    stepDue(itemWaves.itemTickTime, kLifeTick);
}

void fillItem(int slot) {
    fillBox(items.x[slot], items.y[slot], itemRight(slot), itemBottom(slot), 0);
}

const Image& itemImage(int kind) {
    switch (kind) {
        case TurboBoosterPack:
            return sprites.turboImage;
        case MagnetPack:
            return sprites.magnetImage;
        case KeyOfLife:
            return sprites.keyImage;
        case FastMotion:
            return sprites.fastImage;
        case SlowMotion:
            return sprites.slowImage;
        default:
            return sprites.pauseImage;
    }
}

void startMotion(int secondsMore, bool fast, bool slow, bool paused) {
    motion.motionSeconds = static_cast<i16>(motion.motionSeconds + secondsMore);
    motion.fastMotion = fast;
    motion.slowMotion = slow;
    motion.ballsPaused = paused;
    motion.motionTickTime = seconds();
}

}  // namespace

ItemSpeedRange itemSpeedRange(int kind) {
    ItemSpeedRange range = looksOf(kind).speed;
    if (motion.fastMotion) {
        range.min *= kFastMotionFactor;
        range.max *= kFastMotionFactor;
    }
    if (motion.slowMotion) {
        range.min = slowed(range.min);
        range.max = slowed(range.max);
    }
    return range;
}

int chooseItemKind() {
    for (int pass = 0; pass < kKindPasses; ++pass)
        for (const KindChance& chance : kKindChain)
            if (randomBelow(chance.oneIn) == 0) return chance.kind;
    return randomBelow(kItemKinds);
}

void eraseItems() {
    for (int slot = 0; slot < items.itemCount; ++slot)
        if (items.kind[slot] >= 0) fillItem(slot);
}

void itemStep() {
    if (game.bonusLevel > 0 || !game.itemsOn) return;
    ItemWaveState& w = itemWaves;
    // With the stock used up, the waves start again.
    if (game.turboCount == 0 && game.magnetCount == 0 && w.itemSpawnState == WaveTimer::NoMoreWaves)
        w.itemSpawnState = WaveTimer::RollDelay;
    if (levelJustBegun()) w.itemWaveCount = 0;
    if (w.itemSpawnState == WaveTimer::RollDelay || levelJustBegun()) {
        w.itemSpawnState = WaveTimer::Running;
        w.itemWaveDelay = static_cast<i16>(kWaveDelayMin + randomBelow(kWaveDelaySpread));
        w.itemWaveClock = 0;
    }
    if (w.itemWaveClock < w.itemWaveDelay && stepDue(w.itemClockTime, 1.0f)) w.itemWaveClock += 1;
    if (w.itemWaveClock == w.itemWaveDelay) spawnWave();
    if (w.itemWaveClock > w.itemWaveDelay) moveWave();
}

void collectItem(int slot) {
    const int kind = items.kind[slot];
    // A Key of Life sounds through the status bar's extra-life tune instead.
    if (kind != KeyOfLife) playEffect(Effect::ItemCollected, false);
    fillItem(slot);
    applyItem(kind);
    items.kind[slot] = NoItem;
    items.x[slot] = items.y[slot] = kOffScreen;
}

bool collectItemsUnder(int x1, int y1, int x2, int y2) {
    bool collected = false;
    for (int slot = 0; slot < items.itemCount; ++slot) {
        if (items.kind[slot] >= 0 && itemOverlaps(slot, x1, y1, x2, y2)) {
            collectItem(slot);
            collected = true;
        }
    }
    return collected;
}

void applyItem(int kind) {
    if (motion.motionSeconds == -1) motion.motionSeconds = 0;
    switch (kind) {
        case TurboBoosterPack:
            game.turboCount = static_cast<i16>(game.turboCount + 1 + randomBelow(5));
            break;
        case MagnetPack:
            game.magnetCount = static_cast<i16>(game.magnetCount + 1 + randomBelow(5));
            break;
        case KeyOfLife:
            game.lives += 1 + randomBelow(5);
            break;
        case FastMotion:
            startMotion(10, true, false, false);
            break;
        case SlowMotion:
            startMotion(10, false, true, false);
            break;
        case PauseItem:
            startMotion(5, false, false, true);
            break;
        case Mirror:
            game.mirrorSeconds = static_cast<i16>(game.mirrorSeconds + 15);
            motion.mirrorTickTime = seconds();
            break;
        default:
            break;
    }
    motion.motionSeconds = std::min<i16>(motion.motionSeconds, 99);
    game.mirrorSeconds = std::min<i16>(game.mirrorSeconds, 99);
}

void drawItem(int slot) {
    const int kind = items.kind[slot];
    if (kind < 0) return;
    if (kind == Mirror)
        drawMirrorSprite(items.x[slot], items.y[slot]);
    else
        putImage(items.x[slot], items.y[slot], itemImage(kind), PutMode::Or);
}

// A second on each full face, a tenth on each turned frame between them.
void drawMirrorSprite(int x, int y) {
    MirrorSpriteState& m = mirrorSprite;
    if (stepDue(m.mirrorFrameTime, static_cast<float>(m.mirrorFrameHold) / 10)) {
        m.mirrorFrame = static_cast<i16>(m.mirrorFrame + m.mirrorFrameStep);
        if (m.mirrorFrame >= kMirrorLastFrame) m.mirrorFrameStep = -1;
        if (m.mirrorFrame <= 0) m.mirrorFrameStep = 1;
    }
    fillBox(x, y, x + kMirrorSpriteRight, y + kMirrorSpriteBottom, 0);
    putImage(x, y, sprites.mirrorFrames[m.mirrorFrame], PutMode::Or);
    const bool endFrame = m.mirrorFrame == 0 || m.mirrorFrame == kMirrorLastFrame;
    m.mirrorFrameHold = endFrame ? kMirrorEndHold : kMirrorMiddleHold;
}

void mirrorDrift() {
    if (!stepDue(motion.mirrorDriftTime, kMirrorDriftInterval)) return;
    auto& [red, green, blue] = motion.mirrorLevels;
    for (int* level : {&red, &green, &blue}) *level += randomBelow(2) == 0 ? 1 : -1;
    red = std::min(red, kMirrorLevelMax);
    green = std::min(green, kMirrorLevelMax);
    blue = std::min(blue, kMirrorLevelMax);
    if (red < green) green -= 1;
    if (red < blue) blue -= 1;
    red = std::max(red, kMirrorRedMin);
    green = std::max(green, kMirrorGreenMin);
    blue = std::max(blue, kMirrorBlueMin);
    setColour(1, red, green, blue);
    setColour(0, std::max(red - 10, 0), std::max(green - 9, 0), std::max(blue - 15, 0));
}

void clearItemSlots() {
    items.kind.fill(NoItem);
    items.x.fill(kOffScreen);
    items.y.fill(kOffScreen);
}

}  // namespace veldrox
