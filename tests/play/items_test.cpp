/*
 * Checks the life of the items: waves are rolled and placed, each item moves, turns at walls and
 * ages, and it ends by vanishing or by being taken by the laser or a new wall, which applies its
 * effect. Many tests build the state by hand in items, itemWaves, motion and game and then run
 * frame(), which moves the clock, erases and steps. Time is counted in ticks that the tests
 * advance themselves, so delays and lives can be followed exactly. Sounds are checked through
 * effectsHeard(), and silence() drops what came before.
 */
#include "play/items.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "machine/clock.h"
#include "machine/palette.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "play/block_table.h"
#include "play/level_under_way.h"
#include "play/multiplier.h"
#include "support/fresh_program.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/sound_effects.h"
#include "world/sprites.h"

namespace veldrox {
namespace {

struct Size {
    int width, height;
};
// Indexed by kind, as kBaseLife is, in the order Turbo Booster, Magnet, Key of Life, Fast Motion,
// Slow Motion, Pause, Mirror. A kind added without an entry would get zeroes, since std::array
// fills what is missing.
constexpr std::array<Size, kItemKinds> kSizes = {
    {{11, 11}, {10, 11}, {14, 6}, {10, 9}, {9, 9}, {7, 9}, {6, 7}}};
// Counted in tenths of a second, so 60 is about six seconds; a spawned life may differ from it by
// a few tenths.
constexpr std::array<int, kItemKinds> kBaseLife = {60, 60, 50, 60, 60, 50, 100};

constexpr int kPlaced = 5, kCollected = 6, kVanished = 10;

// Level 1 under way on the page drawn during play, no wave out.
class ItemsTest : public LevelUnderWay {
  protected:
    void SetUp() override {
        LevelUnderWay::SetUp();
        startLevel({kPlaced, kCollected, kVanished});
    }

    // The erase has to come before the step: it clears the rectangles at the positions of the last
    // frame, which itemStep() then changes. One tick is about 0.055 s, so a tenth of a second
    // takes two ticks and a full second takes 19.
    void frame(int ticks) {
        advanceTicks(ticks);
        eraseItems();
        itemStep();
    }
};

// Fills the slot directly, without a spawn and without drawing. itemCount only rises, so after a
// test has used two slots it stays at 2 until the items are reset.
void putItem(int slot, int kind, int x, int y, int dx, int dy, int life = 50) {
    items.kind[slot] = static_cast<i16>(kind);
    items.width[slot] = static_cast<i16>(kSizes[kind].width);
    items.height[slot] = static_cast<i16>(kSizes[kind].height);
    items.x[slot] = static_cast<i16>(x);
    items.y[slot] = static_cast<i16>(y);
    items.dx[slot] = static_cast<i16>(dx);
    items.dy[slot] = static_cast<i16>(dy);
    items.life[slot] = static_cast<i16>(life);
    items.itemCount = static_cast<i16>(std::max(static_cast<int>(items.itemCount), slot + 1));
}

// A wave that is out, as a few frames after it was spawned.
void waveIsOut(int waveCount = 1) {
    // The clock stands past the delay and itemJustSpawned is 0, so the next frame treats the items
    // as already out instead of placing a new wave.
    itemWaves.itemSpawnState = WaveTimer::Running;
    itemWaves.itemWaveDelay = 6;
    itemWaves.itemWaveClock = 7;
    itemWaves.itemWaveCount = static_cast<i16>(waveCount);
    itemWaves.itemJustSpawned = 0;
}

// Walls around a free hole, covering the rest of the playfield.
void wallsAroundHole(int left, int top, int right, int bottom) {
    // The edges given belong to the hole. Two bands cover the full width above and below it, and
    // the side walls fill only the hole's own rows between them.
    setBlockSlot(4, 1, 1, 517, top - 1, 1);
    setBlockSlot(5, 1, bottom + 1, 517, 348, 1);
    setBlockSlot(6, 1, top, left - 1, bottom, 1);
    setBlockSlot(7, right + 1, top, 517, bottom, 1);
}

TEST_F(ItemsTest, KindSharesFollowTheChainOfChances) {
    // Shares in percent by kind. With 40000 draws one standard deviation is at most about 0.21
    // points, so the allowance of 0.8 is nearly four of them; the fixed seed makes the outcome
    // repeatable.
    const std::array<double, kItemKinds> expected = {22.6, 21.5, 10.2, 19.9, 18.9, 3.6, 3.2};
    std::array<int, kItemKinds> counts{};
    randomize(11);
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) ++counts[chooseItemKind()];
    for (int kind = 0; kind < kItemKinds; ++kind)
        EXPECT_NEAR(100.0 * counts[kind] / kDraws, expected[kind], 0.8) << "kind " << kind;
}

TEST_F(ItemsTest, SpeedRangesFollowTheMotionEffect) {
    struct Case {
        int kind;
        i16 fast, slow;
        int min, max;
    };
    // Fast motion triples both ends, 1-4 becoming 3-12. Slow motion gives values that match a
    // third, rounded and never below 1: 2-5 becomes 1-2 and 1-4 becomes 1-1. A kind outside the
    // list still gets a range, 1-6 just past the end and 1-4 for -7.
    const Case cases[] = {
        {TurboBoosterPack, 0, 0, 1, 4}, {MagnetPack, 0, 0, 2, 5},        {KeyOfLife, 0, 0, 3, 6},
        {Mirror, 0, 0, 1, 6},           {TurboBoosterPack, 1, 0, 3, 12}, {KeyOfLife, 1, 0, 9, 18},
        {TurboBoosterPack, 0, 1, 1, 1}, {MagnetPack, 0, 1, 1, 2},        {KeyOfLife, 0, 1, 1, 2},
        {PauseItem, 0, 1, 1, 2},        {kItemKinds, 0, 0, 1, 6},        {-7, 0, 0, 1, 4},
    };
    for (const Case& c : cases) {
        motion.fastMotion = c.fast;
        motion.slowMotion = c.slow;
        const ItemSpeedRange range = itemSpeedRange(c.kind);
        EXPECT_EQ(range.min, c.min) << c.kind << " fast " << c.fast << " slow " << c.slow;
        EXPECT_EQ(range.max, c.max) << c.kind << " fast " << c.fast << " slow " << c.slow;
    }
}

TEST_F(ItemsTest, WaveComesWhenTheClockReachesTheRolledDelay) {
    std::array<int, 3> wavesOfSize{};
    for (const double seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(seed);
        freshItems();
        clearPage();
        randomize(seed);
        game.bonus = kStartBonus;
        itemWaves.itemWaveCount = 2;
        frame(1);  // the level has just begun: the delay is rolled
        EXPECT_EQ(itemWaves.itemWaveCount, 0);
        const int delay = itemWaves.itemWaveDelay;
        EXPECT_GE(delay, 6);
        EXPECT_LE(delay, 13);
        // While the bonus equals kStartBonus the level counts as just begun; lowering it lets the
        // clock run on to the delay.
        game.bonus = kStartBonus - 10;
        silence();
        int frames = 0;
        // With a delay of 6 the frame of the roll counts the first second, five more frames bring
        // the clock to 6 and the wave comes, leaving the clock at 7. The limit of 20 frames is
        // above the 12 that a delay of 13 needs.
        while (itemWaves.itemWaveCount == 0 && frames < 20) {
            frame(20);  // a little over a second
            ++frames;
        }
        // The first second is counted in the frame of the roll.
        EXPECT_EQ(frames, delay - 1);
        EXPECT_EQ(itemWaves.itemWaveClock, delay + 1);
        EXPECT_EQ(effectsHeard(), std::vector<int>{kPlaced});
        ASSERT_GE(items.itemCount, 1);
        ASSERT_LE(items.itemCount, 2);
        ++wavesOfSize[items.itemCount];
        for (int slot = 0; slot < items.itemCount; ++slot) {
            const int kind = items.kind[slot];
            ASSERT_GE(kind, 0);
            EXPECT_EQ(items.width[slot], kSizes[kind].width);
            EXPECT_EQ(items.height[slot], kSizes[kind].height);
            // The frame of the spawn moves the items and may count a tenth off.
            EXPECT_GE(items.life[slot], kBaseLife[kind] - 6);
            EXPECT_LE(items.life[slot], kBaseLife[kind] + 4);
            const ItemSpeedRange range = itemSpeedRange(kind);
            for (const int v : {items.dx[slot], items.dy[slot]}) {
                EXPECT_GE(std::abs(v), range.min);
                // A rolled speed stays below max, while the clamp in each frame lets a speed equal
                // it.
                EXPECT_LT(std::abs(v), range.max);
            }
            const int right = items.x[slot] + items.width[slot] - 1;
            const int bottom = items.y[slot] + items.height[slot] - 1;
            EXPECT_EQ(blockOverlap(items.x[slot], items.y[slot], right, bottom, kAllSlots), kClear);
            EXPECT_FALSE(rectangleIs(items.x[slot], items.y[slot], right, bottom, 0));
        }
    }
    EXPECT_GT(wavesOfSize[1], 0);
    EXPECT_GT(wavesOfSize[2], 0);
}

TEST_F(ItemsTest, NewItemsAvoidWallsAndTheLaserOrAreDropped) {
    struct Case {
        const char* name;
        int holeLeft, holeTop, holeRight, holeBottom;  // no hole when holeRight < 0
        bool laserAroundHole;
    };
    const Case cases[] = {
        {"walls around a hole", 200, 100, 239, 139, false},
        {"laser around a hole", 300, 200, 339, 239, true},
        {"no free place", 0, 0, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshItems();
        clearBlockTable();
        setPlayfield(FieldMode::Play);
        randomize(3);
        if (c.holeRight < 0) {
            setBlockSlot(4, 1, 1, 517, 348, 1);
        } else {
            wallsAroundHole(c.holeLeft, c.holeTop, c.holeRight, c.holeBottom);
        }
        if (c.laserAroundHole) {
            // The band above the hole is the laser's instead of a wall.
            freeBlockSlot(4);
            // The laser's slot must count as taken space for a new item, even though a moving item
            // passes through it.
            setBlockSlot(kLaserSlot, 1, 1, 517, c.holeTop - 1, 1);
        }
        motion.ballsPaused = 1;  // the items stay where they were placed
        silence();
        itemWaves.itemSpawnState = WaveTimer::Running;
        itemWaves.itemWaveDelay = 6;
        itemWaves.itemWaveClock = 6;
        frame(1);
        EXPECT_EQ(itemWaves.itemWaveCount, 1);
        for (int slot = 0; slot < items.itemCount; ++slot) {
            if (c.holeRight < 0) {
                // A dropped item leaves its slot at NoItem, yet the wave has been counted and its
                // sound is played.
                EXPECT_EQ(items.kind[slot], NoItem);
                continue;
            }
            ASSERT_GE(items.kind[slot], 0);
            EXPECT_GE(items.x[slot], c.holeLeft);
            EXPECT_GE(items.y[slot], c.holeTop);
            EXPECT_LE(items.x[slot] + items.width[slot] - 1, c.holeRight);
            EXPECT_LE(items.y[slot] + items.height[slot] - 1, c.holeBottom);
        }
        // A wave that found no place is over in the next frame.
        if (c.holeRight < 0) {
            EXPECT_TRUE((effectsHeard() == std::vector<int>{kPlaced}));
            frame(1);
            EXPECT_EQ(itemWaves.itemSpawnState, WaveTimer::RollDelay);
        }
    }
}

TEST_F(ItemsTest, ItemMovesAcrossThenAlongAndTurnsBackAtAWall) {
    // A Fast Motion item (10 x 9, speeds 1-6) at (200, 150)-(209, 158).
    struct Case {
        const char* name;
        int dx, dy;
        int wallLeft, wallTop, wallRight, wallBottom;  // no wall when wallRight < 0
        int x, y;                                      // after the frame
        bool turnsAcross, turnsAlong;
        bool laser = false;  // the rectangle is the laser's instead of a wall
        int startX = 200;
    };
    // The item covers columns 200-209 and rows 150-158. With a wall from 212 and dx 5 only 210 and
    // 211 are free, so it moves 2 to 202 and turns. A wall from 214 allows 4, also with a turn,
    // and one from 215 allows the full 5 without. When the wall already lies in column 209 the
    // item is set back to 199.
    const Case cases[] = {
        {"free", 4, -3, 0, 0, -1, 0, 204, 147, false, false},
        {"wall three pixels right", 5, 2, 212, 100, 230, 200, 202, 152, true, false},
        {"wall at the last pixel of the step", 5, 2, 214, 100, 230, 200, 204, 152, true, false},
        {"wall one pixel beyond the step", 5, 2, 215, 100, 230, 200, 205, 152, false, false},
        {"wall in the item's last column", 5, 2, 209, 100, 230, 200, 199, 152, true, false},
        {"wall to the left", -4, 2, 150, 100, 197, 200, 198, 152, true, false},
        {"wall alongside", 5, -2, 212, 160, 230, 200, 205, 148, false, false},
        {"wall below", 2, 4, 150, 161, 300, 200, 202, 152, false, true},
        {"wall above", 2, -5, 150, 100, 300, 146, 202, 147, false, true},
        {"left border", -4, 2, 0, 0, -1, 0, 1, 152, true, false, false, 3},
        {"the laser does not stop it", 5, 2, 212, 100, 300, 200, 205, 152, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearBlockTable();
        setPlayfield(FieldMode::Play);
        if (c.wallRight >= 0)
            setBlockSlot(c.laser ? kLaserSlot : 4, c.wallLeft, c.wallTop, c.wallRight, c.wallBottom,
                         1);
        freshItems();
        waveIsOut();
        putItem(0, FastMotion, c.startX, 150, c.dx, c.dy);
        frame(1);
        ASSERT_EQ(items.kind[0], FastMotion);
        EXPECT_EQ(items.x[0], c.x);
        EXPECT_EQ(items.y[0], c.y);
        using Check = std::tuple<int, int, bool>;
        const std::array<Check, 2> checks = {
            {{c.dx, items.dx[0], c.turnsAcross}, {c.dy, items.dy[0], c.turnsAlong}}};
        for (const auto& [before, after, turns] : checks) {
            // The speed after a turn has the opposite sign but need not have the old size; any
            // from 1 to 5 is accepted.
            if (turns) {
                EXPECT_LT(before * after, 0);
                EXPECT_GE(std::abs(after), 1);
                EXPECT_LT(std::abs(after), 6);
            } else {
                EXPECT_EQ(after, before);
            }
        }
    }
}

TEST_F(ItemsTest, ItemWedgedBetweenTwoWallsMeetsOneWallEachFrame) {
    // The gap of 200-209 is exactly the item's width, so it cannot move across at all. Every frame
    // it meets the wall it is heading for, stays at 200 and turns to the other.
    setBlockSlot(4, 150, 1, 199, 348, 1);
    setBlockSlot(5, 210, 1, 260, 348, 1);
    waveIsOut();
    putItem(0, FastMotion, 200, 150, 3, 1);
    int sign = 1;
    for (int f = 0; f < 6; ++f) {
        frame(1);
        sign = -sign;
        EXPECT_EQ(items.x[0], 200) << f;
        EXPECT_EQ(items.dx[0] > 0 ? 1 : -1, sign) << f;
    }
}

TEST_F(ItemsTest, SpeedsAreClampedIntoTheRangeOfTheMotionEffectEveryFrame) {
    struct Case {
        i16 fast, slow;
        int dx, movedBy;
    };
    // The range for Fast Motion is 1-6, cut to 1-2 in slow motion and raised to 3-18 in fast
    // motion. A speed of 0 would leave the item standing, so it becomes 1; -30 becomes -18 and
    // keeps its sign. The clamp precedes the move: the new speed is already the distance covered
    // in this frame.
    const Case cases[] = {
        {0, 0, 9, 6}, {0, 0, -9, -6}, {0, 0, 0, 1},     {0, 0, 4, 4},     {0, 1, -6, -2},
        {0, 1, 1, 1}, {1, 0, 2, 3},   {1, 0, -30, -18}, {1, 0, -10, -10},
    };
    for (const Case& c : cases) {
        motion.fastMotion = c.fast;
        motion.slowMotion = c.slow;
        waveIsOut();
        putItem(0, FastMotion, 250, 150, c.dx, 1);
        frame(1);
        EXPECT_EQ(items.x[0], 250 + c.movedBy) << c.dx << " fast " << c.fast << " slow " << c.slow;
        EXPECT_EQ(items.dx[0], c.movedBy) << c.dx << " fast " << c.fast << " slow " << c.slow;
    }
}

TEST_F(ItemsTest, LivesRunOutInTenthsEvenDuringAPause) {
    for (const i16 paused : {0, 1}) {
        SCOPED_TRACE(paused);
        freshItems();
        clearPage();
        motion.ballsPaused = paused;
        waveIsOut();
        putItem(0, TurboBoosterPack, 100, 100, 2, 2, 1);
        putItem(1, PauseItem, 300, 200, -2, 2, 2);
        silence();
        // Starts the tenth at the present time. One tick is too short for a life step and the
        // second completes it, taking the lives from 1 and 2 to 0 and 1.
        itemWaves.itemTickTime = seconds();
        frame(1);  // less than a tenth after the last life step: no step
        frame(1);
        EXPECT_EQ(items.life[0], 0);
        EXPECT_EQ(items.life[1], 1);
        frame(1);
        EXPECT_EQ(items.life[0], 0);
        // A life of 0 lasts until the next step: only now does item 0 vanish, while item 1 reaches
        // 0 and stays.
        frame(2);
        EXPECT_EQ(items.kind[0], NoItem);
        EXPECT_EQ(items.life[1], 0);
        EXPECT_EQ(effectsHeard(), std::vector<int>{kVanished});
        // Four frames have passed at 2 pixels each; in a pause the life runs on but the position
        // stays.
        EXPECT_EQ(items.x[1], paused ? 300 : 300 - 2 * 4);
        EXPECT_FALSE(rectangleIs(0, 0, 517, 348, 0));
        // The vanished item is neither drawn nor erased any more.
        EXPECT_TRUE(rectangleIs(items.x[0], items.y[0], items.x[0] + 10, items.y[0] + 10, 0));
        EXPECT_EQ(itemWaves.itemSpawnState, WaveTimer::Running);
        // The first of these frames removes item 1. The second finds no item left and closes the
        // wave.
        frame(2);
        frame(2);
        EXPECT_EQ(items.kind[1], NoItem);
        EXPECT_EQ(effectsHeard(), std::vector<int>{kVanished});
        // The wave is over: the next delay is rolled in the next frame.
        EXPECT_EQ(itemWaves.itemSpawnState, WaveTimer::RollDelay);
    }
}

TEST_F(ItemsTest, WavesStopAfterTheThirdWhileAnyStockIsHeld) {
    struct Case {
        int waveCount;
        i16 turbo, magnet;
        i16 stateAfterWave;
        bool anotherWave;
    };
    // After the second wave the timer goes on to a new roll at 0. After the third it waits at -1,
    // and another wave comes only when turboCount and magnetCount are both 0.
    const Case cases[] = {
        {2, 3, 0, 0, true},
        {3, 3, 0, -1, false},
        {3, 0, 2, -1, false},
        {3, 0, 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waveCount * 100 + c.turbo * 10 + c.magnet);
        freshItems();
        game.turboCount = c.turbo;
        game.magnetCount = c.magnet;
        waveIsOut(c.waveCount);
        items.itemCount = 1;  // the wave's only item is gone
        frame(1);
        EXPECT_EQ(itemWaves.itemSpawnState, WaveTimer{c.stateAfterWave});
        // 320 ticks are over 17 seconds, longer than the longest delay of 13, so a wave that is
        // allowed has time to come.
        for (int f = 0; f < 16; ++f) frame(20);
        EXPECT_EQ(itemWaves.itemWaveCount, c.waveCount + (c.anotherWave ? 1 : 0));
    }
}

TEST_F(ItemsTest, LaserTakesAnItemItTouchesBeforeTheItemMoves) {
    // The laser slot as grown in the last frame: (200, 100)-(300, 106).
    struct Case {
        int kind, x, y;
        bool taken;
    };
    const Case cases[] = {
        {TurboBoosterPack, 190, 90, true},   // one pixel of its corner on the laser's
        {TurboBoosterPack, 189, 90, false},  // one pixel short
        {MagnetPack, 301, 100, false},      {KeyOfLife, 300, 106, true},
        {FastMotion, 250, 107, false},      {Mirror, 250, 101, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        freshItems();
        clearPage();
        game = GameState{};
        // The fresh GameState drops the level's settings, so these are put back. The bonus is kept
        // below its start value because a level that has just begun would reset the wave.
        game.itemsOn = 1;
        game.levelStartBonus = kStartBonus;
        game.bonus = kStartBonus - 10;
        motion = MotionState{};
        setBlockSlot(kLaserSlot, 200, 100, 300, 106, 1);
        waveIsOut();
        // Moving away from the laser: it is taken where it was.
        putItem(0, c.kind, c.x, c.y, c.x < 250 ? -3 : 3, c.y < 103 ? -3 : 3);
        // putItem() draws nothing, so the item's rectangle is painted here to see that it is
        // cleared.
        fillBox(c.x, c.y, c.x + kSizes[c.kind].width - 1, c.y + kSizes[c.kind].height - 1, 5);
        silence();
        frame(1);
        EXPECT_EQ(items.kind[0] == NoItem, c.taken);
        if (!c.taken) {
            EXPECT_TRUE(effectsHeard().empty());
            continue;
        }
        EXPECT_EQ(items.x[0], kOffScreen);
        EXPECT_EQ(items.y[0], kOffScreen);
        EXPECT_TRUE(rectangleIs(c.x, c.y, c.x + kSizes[c.kind].width - 1,
                                c.y + kSizes[c.kind].height - 1, 0));
        // A Key of Life is heard as the status bar's extra life instead.
        EXPECT_EQ(effectsHeard(),
                  c.kind == KeyOfLife ? std::vector<int>{} : std::vector<int>{kCollected});
        // A fresh game has 8 lives and mirrorSeconds at -1, which is why 8 is taken off and 1
        // added: a Mirror goes from -1 to 14, a gain of 15.
        const int gained = c.kind == TurboBoosterPack ? game.turboCount
                           : c.kind == KeyOfLife      ? static_cast<int>(game.lives) - 8
                                                      : game.mirrorSeconds + 1;
        EXPECT_GE(gained, c.kind == Mirror ? 15 : 1);
        EXPECT_LE(gained, c.kind == Mirror ? 15 : 5);
    }
}

TEST_F(ItemsTest, NewWallTakesTheItemsItCovers) {
    putItem(0, SlowMotion, 100, 100, 2, 2);
    putItem(1, MagnetPack, 300, 100, 2, 2);
    drawItem(0);
    drawItem(1);
    // Its last column is the Slow Motion item's first.
    addWall(50, 50, 100, 200);
    EXPECT_EQ(items.kind[0], NoItem);
    EXPECT_EQ(items.kind[1], MagnetPack);
    EXPECT_EQ(motion.slowMotion, 1);
    EXPECT_EQ(effectsHeard(), std::vector<int>{kCollected});
    EXPECT_TRUE(rectangleIs(101, 100, 108, 108, 0));
    // The magnet is 11 rows high and covers 100-110, so a wall from row 111 misses it and one from
    // 110 takes it. addWall() does the taking itself; no frame is run.
    addWall(299, 111, 400, 120);  // one row below the magnet
    EXPECT_EQ(items.kind[1], MagnetPack);
    addWall(299, 110, 400, 120);
    EXPECT_EQ(items.kind[1], NoItem);
    EXPECT_GE(game.magnetCount, 1);
    EXPECT_LE(game.magnetCount, 5);
}

TEST_F(ItemsTest, AWallOverItsCornerTakesAnItemOfEveryKind) {
    struct Case {
        int kind;
        // A plain function pointer works because the lambdas capture nothing. It is called before
        // and after the wall, since stocks carry over from one case to the next.
        int (*held)();  // what the item adds to
        int leastGain, mostGain;
    };
    const Case cases[] = {
        {TurboBoosterPack, [] { return int{game.turboCount}; }, 1, 5},
        {MagnetPack, [] { return int{game.magnetCount}; }, 1, 5},
        {KeyOfLife, [] { return static_cast<int>(game.lives); }, 1, 5},
        {FastMotion, [] { return int{motion.fastMotion}; }, 1, 1},
        {SlowMotion, [] { return int{motion.slowMotion}; }, 1, 1},
        {PauseItem, [] { return int{motion.ballsPaused}; }, 1, 1},
        {Mirror, [] { return int{game.mirrorSeconds}; }, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        freshItems();
        silence();
        motion = MotionState{};
        putItem(0, c.kind, 100, 100, 2, 2);
        drawItem(0);
        const int before = c.held();
        // The wall's bottom right pixel is the item's top left one.
        addWall(50, 50, 100, 100);
        EXPECT_EQ(items.kind[0], NoItem);
        EXPECT_EQ(items.x[0], kOffScreen);
        EXPECT_GE(c.held() - before, c.leastGain);
        EXPECT_LE(c.held() - before, c.mostGain);
        EXPECT_EQ(effectsHeard(),
                  c.kind == KeyOfLife ? std::vector<int>{} : std::vector<int>{kCollected});
        clearBlockTable();
        setPlayfield(FieldMode::Play);
    }
}

TEST_F(ItemsTest, EffectsAddUpAndAreCappedAt99) {
    struct Case {
        int kind;
        i16 motionBefore, mirrorBefore, fastBefore;
        i16 motionAfter, mirrorAfter, fast, slow, paused;
    };
    // The seconds add to what is left: 7 becomes 17 with Slow Motion, 3 becomes 8 with Pause, and
    // 95 stops at 99 with Fast Motion. An idle motionSeconds of -1 becomes 0 first, whatever the
    // kind, so Fast Motion gives 10 from there; mirrorSeconds counts from -1 itself and reaches
    // 14. Slow Motion and Pause clear a fast flag that was set, while a Mirror leaves it.
    const Case cases[] = {
        {FastMotion, -1, -1, 0, 10, -1, 1, 0, 0},    {SlowMotion, 7, -1, 1, 17, -1, 0, 1, 0},
        {PauseItem, 3, -1, 1, 8, -1, 0, 0, 1},       {FastMotion, 95, -1, 0, 99, -1, 1, 0, 0},
        {Mirror, -1, -1, 0, 0, 14, 0, 0, 0},         {Mirror, 7, 90, 1, 7, 99, 1, 0, 0},
        {TurboBoosterPack, -1, 3, 0, 0, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 1000 + c.motionBefore);
        motion = MotionState{};
        motion.motionSeconds = c.motionBefore;
        motion.fastMotion = c.fastBefore;
        game.mirrorSeconds = c.mirrorBefore;
        // Moves the clock off the times in a fresh MotionState, so a match with seconds() below
        // means that applyItem() stamped it.
        advanceTicks(3);
        applyItem(c.kind);
        EXPECT_EQ(motion.motionSeconds, c.motionAfter);
        EXPECT_EQ(game.mirrorSeconds, c.mirrorAfter);
        EXPECT_EQ(motion.fastMotion, c.fast);
        EXPECT_EQ(motion.slowMotion, c.slow);
        EXPECT_EQ(motion.ballsPaused, c.paused);
        const bool motionItem = c.kind >= FastMotion && c.kind <= PauseItem;
        EXPECT_EQ(motion.motionTickTime == seconds(), motionItem);
        EXPECT_EQ(motion.mirrorTickTime == seconds(), c.kind == Mirror);
    }
}

TEST_F(ItemsTest, StockAndLivesGrowByOneToFive) {
    std::array<std::array<int, 6>, 3> seen{};
    for (int i = 0; i < 200; ++i) {
        const i16 turbo = game.turboCount, magnets = game.magnetCount;
        const double lives = game.lives;
        applyItem(TurboBoosterPack);
        applyItem(MagnetPack);
        applyItem(KeyOfLife);
        const std::array<int, 3> gains = {game.turboCount - turbo, game.magnetCount - magnets,
                                          static_cast<int>(game.lives - lives)};
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(gains[k], 1);
            ASSERT_LE(gains[k], 5);
            ++seen[k][gains[k]];
        }
        game.turboCount = game.magnetCount = 0;
        game.lives = 8;
    }
    for (int k = 0; k < 3; ++k)
        for (int gain = 1; gain <= 5; ++gain) EXPECT_GT(seen[k][gain], 0) << k << " " << gain;
}

TEST_F(ItemsTest, EachKindIsDrawnWithItsSpriteAndErasedWhole) {
    const std::array<const Image*, kItemKinds> images = {
        &sprites.turboImage, &sprites.magnetImage, &sprites.keyImage,        &sprites.fastImage,
        &sprites.slowImage,  &sprites.pauseImage,  &sprites.mirrorFrames[1],
    };
    for (int kind = 0; kind < kItemKinds; ++kind) {
        freshItems();
        clearPage();
        putItem(0, kind, 120, 80, 1, 1);
        drawItem(0);
        EXPECT_TRUE(showsImage(120, 80, *images[kind])) << kind;
        EXPECT_FALSE(
            rectangleIs(120, 80, 120 + kSizes[kind].width - 1, 80 + kSizes[kind].height - 1, 0))
            << kind;
        // A painted surrounding shows the size of the erase: the item's rectangle must turn 0 and
        // the pixel right beside it stay 5. With NoItem the whole patch stays 5, as both calls
        // pass the slot by.
        fillBox(100, 60, 160, 120, 5);
        eraseItems();
        EXPECT_TRUE(
            rectangleIs(120, 80, 120 + kSizes[kind].width - 1, 80 + kSizes[kind].height - 1, 0))
            << kind;
        EXPECT_EQ(pixelAt(120 + kSizes[kind].width, 80), 5) << kind;
        items.kind[0] = NoItem;
        fillBox(100, 60, 160, 120, 5);
        drawItem(0);
        eraseItems();
        EXPECT_TRUE(rectangleIs(100, 60, 160, 120, 5)) << kind;
    }
}

// Frames 0 and 4 are the faces. Frame 4 is reached at the fourth call and left at the eighth, so
// it rests for 20 ticks, a little over a second; then the frames run back to 0 and a rest of the
// same length follows.
TEST_F(ItemsTest, MirrorSpriteRestsOnItsFacesAndSweepsThroughTheTurn) {
    // Steps of five ticks: a tenth has passed at each, a second at every fourth.
    const std::vector<int> expected = {1, 2, 3, 4, 4, 4, 4, 3, 2, 1, 0, 0, 0, 0, 1, 2};
    std::vector<int> frames;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        advanceTicks(5);
        fillBox(40, 40, 60, 60, 5);
        drawMirrorSprite(50, 50);
        frames.push_back(mirrorSprite.mirrorFrame);
        ASSERT_TRUE(showsImage(50, 50, sprites.mirrorFrames[mirrorSprite.mirrorFrame])) << i;
        ASSERT_EQ(pixelAt(56, 50), 5);
        ASSERT_EQ(pixelAt(50, 57), 5);
    }
    EXPECT_EQ(frames, expected);
}

TEST_F(ItemsTest, MirrorDriftWandersWithinItsBoundsAndColoursWallsAndBackground) {
    motion.mirrorLevels = {0, 0, 0};
    const auto levels = [] {
        return DacColour{motion.mirrorLevels[0], motion.mirrorLevels[1], motion.mirrorLevels[2]};
    };
    for (int step = 0; step < 300; ++step) {
        advanceTicks(1);
        const DacColour before = levels();
        mirrorDrift();
        mirrorDrift();  // within the same tick: no second step
        const DacColour now = levels();
        ASSERT_GE(now.red, 10);
        ASSERT_GE(now.green, 5);
        ASSERT_GE(now.blue, 5);
        ASSERT_LE(now.red, 50);
        ASSERT_LE(now.green, 50);
        ASSERT_LE(now.blue, 50);
        // The first step is left out because it jumps from 0 to the floors, further than a normal
        // step.
        if (step > 0) {
            ASSERT_LE(std::abs(now.red - before.red), 1);
            ASSERT_LE(std::abs(now.green - before.green), 2);
            ASSERT_LE(std::abs(now.blue - before.blue), 2);
        }
        ASSERT_EQ(dacColour(1), now);
        // The background is the wall colour made darker by 10, 9 and 15. At the floors of 10, 5
        // and 5 that gives 0, -4 and -10, so each part is held at 0 or more.
        ASSERT_EQ(dacColour(0), (DacColour{std::max(now.red - 10, 0), std::max(now.green - 9, 0),
                                           std::max(now.blue - 15, 0)}));
    }
    // From all zero the first step lifts each level to its floor.
    motion.mirrorLevels = {0, 0, 0};
    advanceTicks(1);
    mirrorDrift();
    EXPECT_EQ(levels(), (DacColour{10, 5, 5}));
}

TEST_F(ItemsTest, NoWavesInABonusLevelOrWithItemsSwitchedOff) {
    // Each condition is tried alone: a bonus level with items on, then a normal level with items
    // off. 400 ticks are about 22 seconds, longer than any delay, and the delay still at 0 shows
    // that none was rolled.
    for (const bool bonusLevel : {true, false}) {
        freshItems();
        game.bonusLevel = bonusLevel ? 1 : 0;
        game.itemsOn = bonusLevel ? 1 : 0;
        for (int f = 0; f < 20; ++f) frame(20);
        EXPECT_EQ(itemWaves.itemWaveCount, 0);
        EXPECT_EQ(itemWaves.itemWaveDelay, 0);
        EXPECT_TRUE(effectsHeard().empty());
    }
}

TEST_F(ItemsTest, LevelResetEmptiesEverySlot) {
    putItem(0, KeyOfLife, 100, 100, 1, 1);
    putItem(1, Mirror, 200, 100, 1, 1);
    clearItemSlots();
    // Runs to kItemSlots rather than itemCount, so that slots which held nothing are checked too.
    for (int slot = 0; slot < kItemSlots; ++slot) {
        EXPECT_EQ(items.kind[slot], NoItem);
        EXPECT_EQ(items.x[slot], kOffScreen);
        EXPECT_EQ(items.y[slot], kOffScreen);
    }
}

}  // namespace
}  // namespace veldrox
