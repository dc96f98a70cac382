/*
 * These tests follow the multiplier from its rolled delay through appearing, cycling its number,
 * and being collected or expiring. Time is moved by hand: a frame advances the clock by whole
 * ticks and then runs one step, so seconds can be counted in frames. Whether the bonus still
 * equals its starting value tells the step that a level has just begun, so tests set it there for
 * one frame and lower it afterwards. Results are read from the shared multiplier state, the
 * drawing page and the effects recognised by their notes.
 */
#include "play/multiplier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "machine/clock.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "machine/text.h"
#include "play/block_table.h"
#include "play/items.h"
#include "play/level_under_way.h"
#include "screens/status_bar.h"
#include "support/fresh_program.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/sound_effects.h"
#include "world/sprites.h"

namespace veldrox {
namespace {

// The fixture learns the notes of these four effects, so effectsHeard can name them; notes of
// another effect would come back as -1.
constexpr int kPlaced = 8, kCollected = 9, kVanished = 10, kHalfCollected = 14;
// The character shown for a multiplier number of 1; numbers 2 to 4 show their own digit.
constexpr int kHalfGlyph = 171;

// Level 1 under way on the page drawn during play, the multiplier not shown yet.
class MultiplierTest : public LevelUnderWay {
  protected:
    void SetUp() override {
        LevelUnderWay::SetUp();
        startLevel({kPlaced, kCollected, kVanished, kHalfCollected});
    }

    void frame(int ticks) {
        advanceTicks(ticks);
        multiplierStep();
    }
    // Due to show up in the next step.
    void dueNow() {
        // Delay and elapsed count are equal, so the next step finds the multiplier due. The bonus
        // must be below its starting value, or that step would begin a new delay.
        multiplierTimers.multiplierDelay = 5;
        multiplierTimers.multiplierClock = 5;
        multiplier.place = MultiplierPlace::NotShownYet;
    }
};

// Sets the state only and draws nothing, so a test that checks pixels must paint the area itself.
void putMultiplier(int x, int y, i16 value) {
    multiplier.multiplierX = static_cast<i16>(x);
    multiplier.multiplierY = static_cast<i16>(y);
    multiplier.multiplierValue = multiplier.multiplierShown = value;
    multiplier.place = MultiplierPlace::OnField;
}

bool clearOfWallsAndBorders(int x, int y) {
    // The multiplier covers 11 by 9 pixels, hence x + 10 and y + 8 as inclusive edges. The loop
    // stops at the last wall slot, which leaves the laser's slot out.
    for (int b = 0; b <= kLastWallSlot; ++b)
        if (blockOverlap(x, y, x + 10, y + 8, b) != kClear) return false;
    return true;
}

TEST_F(MultiplierTest, ShowsUpOnceAfterTheRolledDelayAndExpiresAfterSixOrSevenSeconds) {
    // Counts how often 5 and 6 seconds were left on appearing, at index 0 and 1.
    std::array<int, 2> lifetimes{};
    for (const double seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(seed);
        multiplierTimers = MultiplierTimers{};
        multiplier = MultiplierState{};
        clearPage();
        // The laser never takes the multiplier, nor does it keep it from a place.
        setBlockSlot(kLaserSlot, 1, 1, 517, 348, 1);
        randomize(seed);
        game.bonus = kStartBonus;
        frame(1);  // the level has just begun: the delay is rolled
        const int delay = multiplierTimers.multiplierDelay;
        EXPECT_GE(delay, 5);
        EXPECT_LE(delay, 14);
        // With the bonus below its starting value the level counts as under way, and later steps
        // count the delay down instead of rolling it again.
        game.bonus = kStartBonus - 10;
        silence();
        int frames = 0;
        // The limit of 20 only stops a multiplier that never comes from hanging the test; the
        // longest delay, 14, needs 13 frames. Twenty ticks are about 1.1 s, so each frame
        // completes a second.
        while (multiplier.place == MultiplierPlace::NotShownYet && frames < 20) {
            frame(20);  // a little over a second
            ++frames;
        }
        // The first second is counted in the frame of the roll.
        EXPECT_EQ(frames, delay - 1);
        ASSERT_EQ(multiplier.place, MultiplierPlace::OnField);
        EXPECT_EQ(effectsHeard(), std::vector<int>{kPlaced});
        const int x = multiplier.multiplierX, y = multiplier.multiplierY;
        EXPECT_GE(x, 2);
        EXPECT_GE(y, 2);
        EXPECT_LE(x + 10, 517);
        EXPECT_LE(y + 8, 348);
        EXPECT_TRUE(clearOfWallsAndBorders(x, y));
        EXPECT_TRUE(showsImage(x, y, sprites.multiplierImages[multiplier.multiplierValue]));
        // Its first second of life is counted in the frame it shows up.
        const int secondsLeft = multiplierTimers.multiplierSeconds;
        // Fatal checks, because the value minus 5 is used as an index into a two-element array.
        ASSERT_GE(secondsLeft, 5);
        ASSERT_LE(secondsLeft, 6);
        ++lifetimes[secondsLeft - 5];
        int lived = 0;
        while (multiplier.place == MultiplierPlace::OnField && lived < 20) {
            frame(20);
            ++lived;
        }
        // With 5 seconds left it survives five frames and goes in the sixth, which the loop counts
        // as well.
        EXPECT_EQ(lived, secondsLeft + 1);
        EXPECT_EQ(multiplier.place, MultiplierPlace::Expired);
        EXPECT_EQ(effectsHeard(), std::vector<int>{kVanished});
        EXPECT_TRUE(rectangleIs(x, y, x + 10, y + 8, 0));
        // Twenty frames are about 22 s, longer than the longest delay, so a second appearance
        // would show up here.
        for (int f = 0; f < 20; ++f) frame(20);
        EXPECT_EQ(multiplier.place, MultiplierPlace::Expired);
        EXPECT_TRUE(effectsHeard().empty());
    }
    // Both lifetimes must occur among the six seeds, so a fixed lifetime would fail.
    EXPECT_GT(lifetimes[0], 0);
    EXPECT_GT(lifetimes[1], 0);
}

TEST_F(MultiplierTest, PlacementAvoidsWallsOrGivesUpSilently) {
    struct Case {
        const char* name;
        int holeLeft, holeTop, holeRight, holeBottom;  // no hole when holeRight < 0
    };
    const Case cases[] = {
        {"walls around a hole", 200, 100, 229, 129},
        {"no free place", 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearBlockTable();
        setPlayfield(FieldMode::Play);
        if (c.holeRight < 0) {
            setBlockSlot(4, 1, 1, 517, 348, 1);
        } else {
            // Four walls leave exactly the hole free: rows 1-99 and 130-348 are filled, and
            // between them columns 1-199 and 230-517. The multiplier then fits with x from 200 to
            // 219 and y from 100 to 121.
            setBlockSlot(4, 1, 1, 517, c.holeTop - 1, 1);
            setBlockSlot(5, 1, c.holeBottom + 1, 517, 348, 1);
            setBlockSlot(6, 1, c.holeTop, c.holeLeft - 1, c.holeBottom, 1);
            setBlockSlot(7, c.holeRight + 1, c.holeTop, 517, c.holeBottom, 1);
        }
        randomize(5);
        silence();
        dueNow();
        frame(1);
        if (c.holeRight < 0) {
            // A failed search changes neither the place nor the sound queue, and a further step
            // over a second later ends the same way.
            EXPECT_EQ(multiplier.place, MultiplierPlace::NotShownYet);
            EXPECT_TRUE(effectsHeard().empty());
            frame(20);
            EXPECT_EQ(multiplier.place, MultiplierPlace::NotShownYet);
            continue;
        }
        ASSERT_EQ(multiplier.place, MultiplierPlace::OnField);
        EXPECT_GE(multiplier.multiplierX, c.holeLeft);
        EXPECT_GE(multiplier.multiplierY, c.holeTop);
        EXPECT_LE(multiplier.multiplierX + 10, c.holeRight);
        EXPECT_LE(multiplier.multiplierY + 8, c.holeBottom);
    }
}

TEST_F(MultiplierTest, NumberCyclesWithThePeriodOfTheMotionEffect) {
    struct Case {
        const char* name;
        i16 fast, slow, paused;
        int ticksShort, ticksDue;  // just under and just over the period
    };
    // The period lies between the two tick counts: 4 to 5 ticks is about 0.22 to 0.27 s, and slow
    // motion's 18 to 19 is about 0.99 to 1.04 s. Paused balls do not stop or slow the cycle.
    const Case cases[] = {
        {"normal", 0, 0, 0, 4, 5},
        {"fast", 1, 0, 0, 1, 2},
        {"slow", 0, 1, 0, 18, 19},
        {"paused", 0, 0, 1, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        motion.fastMotion = c.fast;
        motion.slowMotion = c.slow;
        motion.ballsPaused = c.paused;
        std::vector<int> values;
        drawMultiplier(100, 100);  // in step with the cycle
        values.push_back(multiplier.multiplierValue);
        for (int i = 0; i < 5; ++i) {
            advanceTicks(c.ticksShort);
            // Painting over the spot proves that the image is drawn again on each call, even when
            // the number has not changed. Column 111, just right of the image, must keep the
            // paint.
            fillBox(90, 90, 120, 120, 5);
            drawMultiplier(100, 100);
            EXPECT_EQ(multiplier.multiplierValue, values.back());
            advanceTicks(c.ticksDue - c.ticksShort);
            fillBox(90, 90, 120, 120, 5);
            drawMultiplier(100, 100);
            values.push_back(multiplier.multiplierValue);
            EXPECT_TRUE(showsImage(100, 100, sprites.multiplierImages[values.back()]));
            EXPECT_EQ(pixelAt(111, 100), 5);
        }
        // The numbers run 1, 2, 3, 4 and back to 1, as 4 % 4 + 1 is 1.
        for (std::size_t i = 1; i < values.size(); ++i)
            EXPECT_EQ(values[i], values[i - 1] % 4 + 1) << i;
    }
}

TEST_F(MultiplierTest, CollectionKeepsTheNumberLastShownAndShowsItOnTheStatusBar) {
    struct Case {
        i16 shown;
        int effect;
        int glyph;
    };
    const Case cases[] = {
        {1, kHalfCollected, kHalfGlyph},
        {2, kCollected, '2'},
        {3, kCollected, '3'},
        {4, kCollected, '4'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        silence();
        clearPage();
        putMultiplier(300, 200, c.shown);
        // The number moved on in the frame of the collection.
        multiplier.multiplierValue = static_cast<i16>(c.shown % 4 + 1);
        // Without this paint the check for an erased area would pass on the already empty page.
        fillBox(300, 200, 310, 208, 5);
        collectMultiplier(showCollectedMultiplier);
        // The number the player last saw wins: with 4 shown and the cycle already at 1, collection
        // must put 4 back, and the status bar and sound follow it.
        EXPECT_EQ(multiplier.multiplierValue, c.shown);
        EXPECT_EQ(multiplier.place, MultiplierPlace::Collected);
        EXPECT_EQ(effectsHeard(), std::vector<int>{c.effect});
        EXPECT_TRUE(rectangleIs(300, 200, 310, 208, 0));
        EXPECT_EQ(charAt(17, 66), 'x');
        EXPECT_EQ(charAt(17, 67), c.glyph);
    }
}

TEST_F(MultiplierTest, WallTakesItWhenItCoversOnePixelOfItOnTheField) {
    // The multiplier at (300, 200)-(310, 208).
    struct Case {
        const char* name;
        i16 state;
        int x1, y1, x2, y2;
        bool taken;
    };
    // Wall edges are inclusive, so a wall starting at column 310 shares one pixel with the
    // multiplier and one starting at 311 shares none. An expired multiplier is not taken even when
    // the wall covers it completely.
    const Case cases[] = {
        {"its last pixel", 1, 310, 208, 400, 300, true},
        {"one pixel short", 1, 311, 208, 400, 300, false},
        {"its first pixel", 1, 200, 100, 300, 200, true},
        {"one row above it", 1, 200, 100, 300, 199, false},
        {"expired", -2, 200, 100, 400, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearBlockTable();
        setPlayfield(FieldMode::Play);
        silence();
        putMultiplier(300, 200, 3);
        multiplier.place = MultiplierPlace{c.state};
        // Adding the wall does the collecting itself; no step runs between this call and the
        // checks.
        addWall(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(multiplier.place,
                  c.taken ? MultiplierPlace::Collected : MultiplierPlace{c.state});
        EXPECT_EQ(effectsHeard(), c.taken ? std::vector<int>{kCollected} : std::vector<int>{});
    }
}

TEST_F(MultiplierTest, OneWallTakesItemsAndTheMultiplierTogether) {
    putMultiplier(300, 200, 4);
    items.kind[0] = FastMotion;
    items.x[0] = 320;
    items.y[0] = 200;
    items.width[0] = 10;
    items.height[0] = 9;
    items.itemCount = 1;
    // The wall's columns 305-325 overlap both the multiplier at 300-310 and the item at 320-329. A
    // hit on one must not end the search for the other, and the second call returns false as
    // nothing is left to take.
    EXPECT_TRUE(collectUnderWall(305, 150, 325, 250));
    EXPECT_EQ(multiplier.place, MultiplierPlace::Collected);
    EXPECT_EQ(items.kind[0], NoItem);
    EXPECT_FALSE(collectUnderWall(305, 150, 325, 250));
}

TEST_F(MultiplierTest, NeverShowsUpInABonusLevelWithItemsOffOrOnceMarkedCollected) {
    struct Case {
        const char* name;
        i16 bonusLevel, itemsOn, state;
    };
    const Case cases[] = {
        {"bonus level", 1, 1, 0},
        {"items switched off", 0, 0, 0},
        {"cheat key before it showed up", 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh timers keep a delay from the previous case from carrying over.
        multiplierTimers = MultiplierTimers{};
        game.bonusLevel = c.bonusLevel;
        game.itemsOn = c.itemsOn;
        multiplier.place = MultiplierPlace{c.state};
        game.bonus = kStartBonus;
        frame(1);
        game.bonus = kStartBonus - 10;
        // About 22 s pass, more than the longest delay of 14, so the multiplier stays away because
        // of the case's setting and not for lack of time.
        for (int f = 0; f < 20; ++f) frame(20);
        EXPECT_EQ(multiplier.place, MultiplierPlace{c.state});
        EXPECT_TRUE(effectsHeard().empty());
    }
}

}  // namespace
}  // namespace veldrox
