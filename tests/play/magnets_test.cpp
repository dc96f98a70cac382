/*
 * Each test puts the shared globals for the gun, laser, magnets, stock and block table into a
 * known state, calls a play function once or for a run of frames, and reads back state, pixels and
 * queued notes. A field is found from the walls around the gun, a key arms a booster or magnet,
 * and a click turns an armed magnet with a valid field into an active one. Expected sounds are
 * learned by playing the effect alone first, so they must be gathered before the action under
 * test. Cases share one fixture inside a test, so each resets what the one before it could have
 * changed.
 */
#include "play/magnets.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "flow/frame_loop.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "play/block_table.h"
#include "play/gun_laser.h"
#include "play/playfield_fixture.h"
#include "world/data_file.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/sound_effects.h"

namespace veldrox {
namespace {

using Field = std::array<i16, 4>;
// A field is left, top, right, bottom, and its edges are pixels still inside the room: a wall
// ending at column 110 gives a left edge of 111.
constexpr Field kWholePlayfield = {1, 1, 517, 348};
// What a search leaves when the room is not a plain rectangle. The left edge alone is enough to
// recognise it, and the outline test relies on that.
constexpr Field kNoField = {-10000, -10000, 10000, 10000};
// Stands for silence in the tables. It is caught before the cast to Effect, so it never reaches
// playEffect.
constexpr int kNoEffect = 99;

class MagnetsTest : public PlayfieldFixture {
  protected:
    // The pitches queued since the last call, after the queue has run empty.
    std::vector<int> pitchesHeard() {
        std::vector<int> pitches;
        host.takeNotes([&](const LoggedNote& n) {
            // Pitches are rounded to whole hertz so that two lists can be compared exactly; note
            // lengths play no part in the comparison.
            pitches.push_back(static_cast<int>(std::lround(n.note.hz)));
        });
        return pitches;
    }
    // Sleeps in half-second steps until no note is queued, then throws away what was logged, so
    // the next pitchesHeard returns only new notes.
    void quiet() {
        while (queuedNotes() > 0) sleepFor(0.5);
        pitchesHeard();
    }
    // What an effect sounds like, heard on its own.
    std::vector<int> pitchesOf(int effect) {
        if (effect == kNoEffect) return {};
        // Draining before and after keeps the learned pitches free of older notes and stops the
        // trial sound from running into the sound the test is about to provoke.
        quiet();
        playEffect(static_cast<Effect>(effect), true);
        std::vector<int> pitches = pitchesHeard();
        quiet();
        return pitches;
    }
};

void pressKey(const std::string& key) {
    frameState.frameKey = key;
    handleItemKeys();
}

TEST_F(MagnetsTest, FieldIsTheCleanRoomAroundTheGun) {
    struct Case {
        const char* name;
        i16 orientation;
        std::vector<std::array<int, 4>> walls;
        Field field;
    };
    // With the gun at (300, 175), a wall counts as a side only if it covers the gun's whole height
    // or width. In the four-wall case the nearest edges 110, 60, 400 and 310's top 300 give 111,
    // 61, 399 and 299. A wall that covers the gun only in part is no side, and if it lies inside
    // the resulting rectangle the room is not clean and there is no field.
    const Case cases[] = {
        {"empty playfield, horizontal", kHorizontal, {}, kWholePlayfield},
        {"empty playfield, vertical", kVertical, {}, kWholePlayfield},
        {"walls on all four sides",
         kHorizontal,
         {{100, 1, 110, 348}, {400, 1, 410, 348}, {111, 50, 399, 60}, {111, 300, 399, 310}},
         {111, 61, 399, 299}},
        {"the nearer of two walls on a side",
         kHorizontal,
         {{50, 1, 60, 348}, {150, 1, 160, 348}},
         {161, 1, 517, 348}},
        {"a short wall that spans the gun's height still bounds it",
         kHorizontal,
         {{200, 150, 210, 250}},
         {211, 1, 517, 348}},
        {"a wall above the gun spanning its width",
         kHorizontal,
         {{250, 100, 350, 110}},
         {1, 111, 517, 348}},
        {"a wall beside the vertical gun, shorter than it",
         kVertical,
         {{200, 170, 210, 180}},
         kNoField},
        {"a wall above the gun, narrower than it", kHorizontal, {{290, 100, 310, 110}}, kNoField},
        // The horizontal gun at (300, 175) covers 282-318 by 171-179: a wall level with
        // its edge still covers it.
        {"a wall beside the gun, its top level with the gun's top",
         kHorizontal,
         {{200, 171, 210, 250}},
         {211, 1, 517, 348}},
        {"a wall beside the gun, its bottom level with the gun's bottom",
         kHorizontal,
         {{400, 100, 410, 179}},
         {1, 1, 399, 348}},
        {"a wall above the gun, its left level with the gun's left",
         kHorizontal,
         {{282, 100, 400, 110}},
         {1, 111, 517, 348}},
        {"a wall below the gun, its right level with the gun's right",
         kHorizontal,
         {{200, 250, 318, 260}},
         {1, 1, 517, 249}},
        {"a wall jutting down into the room", kHorizontal, {{400, 1, 410, 100}}, kNoField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is emptied for every case, since a wall left over from the case before would
        // bound the field or spoil it.
        clearBlockTable();
        setPlayfield(FieldMode::Play);
        int slot = kFirstWallSlot;
        for (const auto& [l, t, r, b] : c.walls) setBlockSlot(slot++, l, t, r, b, 1);
        placeGun(300, 175, c.orientation);
        findMagnetField();
        EXPECT_EQ(magnets.magnetField, c.field);
    }
}

TEST_F(MagnetsTest, TurboAndMagnetKeysUseTheStockAndArmOneAtATime) {
    controlKeys = {' ', 'Q', 'M'};  // the keys come from the control set-up
    struct Case {
        const char* name;
        std::string key;
        // The mode and stateAfter columns hold MagnetMode numbers: 0 is off, -1 is armed, and 1
        // and 2 are active.
        i16 turboCount, magnetCount, laserOn, turboArmed, mode;
        i16 armedAfter, stateAfter, fieldLeftAfter;
        int effect;
    };
    // fieldLeftAfter: 1 found again, -10000 cleared, 5 untouched.
    const Case cases[] = {
        {"no boosters", "Q", 0, 3, 1, 0, 0, 0, 0, 5, 11},
        {"no magnets", "M", 3, 0, 0, 0, 0, 0, 0, 5, 11},
        {"turbo arms", "Q", 3, 3, 0, 0, 0, 1, 0, 5, -3},
        {"turbo disarms silently", "Q", 3, 3, 0, 1, 0, 0, 0, 5, kNoEffect},
        {"turbo while a laser is out", "Q", 3, 3, 1, 0, 0, 0, 0, 5, kNoEffect},
        {"turbo disarms an armed magnet", "Q", 3, 3, 0, 0, -1, 1, 0, 5, -3},
        {"turbo while a magnet is active", "Q", 3, 3, 0, 0, 1, 1, 1, 5, -3},
        {"magnet arms and drops the booster", "M", 3, 3, 0, 1, 0, 0, -1, 1, kNoEffect},
        {"magnet pressed again disarms", "M", 3, 3, 0, 0, -1, 0, 0, -10000, kNoEffect},
        {"magnet while a laser is out", "M", 3, 3, 1, 0, 0, 0, 0, 5, kNoEffect},
        {"magnet key while a magnet is active", "M", 3, 3, 0, 0, 2, 0, 2, 5, kNoEffect},
        {"no key while armed finds the field", "", 3, 3, 0, 0, -1, 0, -1, 1, kNoEffect},
        {"the default key is not the key", "D", 3, 3, 0, 0, 0, 0, 0, 5, kNoEffect},
    };
    // In the open playfield a search from this spot gives a left edge of 1, which differs from
    // both the planted 5 and the cleared -10000, so the left edge tells which of the three
    // happened.
    placeGun(300, 175, kHorizontal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This comes before the state is set and the key pressed, because learning a sound plays
        // it and drains the queue.
        const std::vector<int> expected = pitchesOf(c.effect);
        game.turboCount = c.turboCount;
        game.magnetCount = c.magnetCount;
        laser.laserOn = c.laserOn;
        magnets.turboArmed = c.turboArmed;
        magnets.mode = MagnetMode{c.mode};
        magnets.magnetField = {5, 5, 6, 6};
        pressKey(c.key);
        EXPECT_EQ(magnets.turboArmed, c.armedAfter);
        EXPECT_EQ(magnets.mode, MagnetMode{c.stateAfter});
        EXPECT_EQ(magnets.magnetField[0], c.fieldLeftAfter);
        EXPECT_EQ(pitchesHeard(), expected);
        // Arming uses nothing up; the shot or the activation does.
        EXPECT_EQ(game.turboCount, c.turboCount);
        EXPECT_EQ(game.magnetCount, c.magnetCount);
    }
}

TEST_F(MagnetsTest, ArmedBoosterShakesTheGunByUpToOnePixelWhileNoLaserIsOut) {
    struct Case {
        i16 turboArmed, laserOn;
        bool shakes;
    };
    const Case cases[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "armed " << c.turboArmed << ", laser " << c.laserOn);
        magnets.turboArmed = c.turboArmed;
        laser.laserOn = c.laserOn;
        bool movedLeft = false, movedRight = false;
        for (int frame = 0; frame < 200; ++frame) {
            randomize(frame);
            // The four draws are predicted from the same seed that turboJitter will use. Draws of
            // 1, 0, 1, 1 mean one pixel left and one down. A size of 0 still uses up its sign
            // draw, or the vertical draws would no longer line up.
            std::array<int, 4> draws{};
            for (int& d : draws) d = randomBelow(2);
            // size, then sign, for x and then for y
            const int dx = draws[1] == 0 ? -draws[0] : draws[0];
            const int dy = draws[3] == 0 ? -draws[2] : draws[2];
            // Seeding again rewinds the generator to the draws just predicted, and the gun goes
            // back to its place so that shakes do not add up over the frames.
            randomize(frame);
            placeGun(300, 175, kHorizontal);
            turboJitter();
            EXPECT_EQ(pointer.gunX, c.shakes ? 300 + dx : 300);
            EXPECT_EQ(pointer.gunY, c.shakes ? 175 + dy : 175);
            movedLeft |= pointer.gunX < 300;
            movedRight |= pointer.gunX > 300;
            if (!c.shakes) {
                // The first number after seeding is noted, then the generator is rewound and
                // turboJitter called. If it had drawn anything, the next number would be a later
                // one in the sequence.
                randomize(frame);
                const float first = randomUnit();
                randomize(frame);
                turboJitter();
                EXPECT_EQ(randomUnit(), first);  // no draws without a shake
            }
        }
        // Over 200 seeds a shaking gun must have gone both ways, while a still one has gone
        // neither way.
        EXPECT_EQ(movedLeft && movedRight, c.shakes);
    }
}

TEST_F(MagnetsTest, ChevronsAreDarkForATenthAndLitUntilTheCycleStartsAgain) {
    struct Armed {
        i16 turboArmed, laserOn, mode;
        int lit;
    };
    // An armed magnet decides the colour even when the booster is armed too, giving 12 and not 10.
    // A laser in flight darkens the booster's chevrons, and an active magnet lights none.
    const Armed armed[] = {
        {1, 0, 0, 10}, {1, 1, 0, 0}, {0, 0, -1, 12}, {1, 0, -1, 12}, {0, 0, 1, 0}, {0, 0, 0, 0},
    };
    struct Moment {
        float sinceBlink;
        bool lit, cycleRestarts;
    };
    // The call that finds the cycle over, at 0.31, still returns the lit colour and only moves
    // blinkTime; the dark part begins with the next call. A blinkTime ahead of the clock restarts
    // the cycle too, or the chevrons would stay dark until the clock caught up.
    const Moment moments[] = {
        {0.0f, false, false}, {0.05f, false, false}, {0.15f, true, false},
        {0.29f, true, false}, {0.31f, true, true},   {-5.0f, false, true},  // midnight passed
    };
    for (const Armed& a : armed) {
        for (const Moment& m : moments) {
            SCOPED_TRACE(testing::Message() << "armed " << a.turboArmed << a.laserOn << a.mode
                                            << ", at " << m.sinceBlink);
            magnets.turboArmed = a.turboArmed;
            laser.laserOn = a.laserOn;
            magnets.mode = MagnetMode{a.mode};
            // The clock is read once, and the exact comparison with blinkTime needs it to stand
            // still until blinkColour has read it as well.
            const float now = seconds();
            magnets.blinkTime = now - m.sinceBlink;
            EXPECT_EQ(blinkColour(), m.lit ? a.lit : 0);
            EXPECT_EQ(magnets.blinkTime, m.cycleRestarts ? now : now - m.sinceBlink);
        }
    }
}

TEST_F(MagnetsTest, OutlineShowsTheFieldAndTheLineWhereTheBallsPart) {
    struct Case {
        const char* name;
        i16 orientation;
        Field field;
        std::vector<std::array<int, 2>> lit, dark;
    };
    // The dividing line lies midway between the edges: (1 + 517) / 2 = 259 for the column, and (1
    // + 348) / 2 = 174.5, rounded to 174, for the row. The dark points beside it show that it is
    // one pixel wide.
    const Case cases[] = {
        {"horizontal gun: a line down the middle",
         kHorizontal,
         kWholePlayfield,
         {{1, 1}, {517, 348}, {1, 200}, {517, 200}, {300, 1}, {300, 348}, {259, 100}},
         {{2, 2}, {258, 100}, {260, 100}, {100, 174}}},
        {"vertical gun: a line across, half pixel rounded to even",
         kVertical,
         kWholePlayfield,
         {{1, 1}, {517, 348}, {100, 174}},
         {{100, 175}, {100, 173}, {259, 100}}},
        {"no field, nothing drawn", kHorizontal, {-10000, 1, 517, 348}, {}, {{1, 1}, {259, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearPage();
        game.gunOrientation = c.orientation;
        magnets.magnetField = c.field;
        drawMagnetOutline(8);
        for (const auto& [x, y] : c.lit) EXPECT_EQ(pixelAt(x, y), 8) << x << "," << y;
        for (const auto& [x, y] : c.dark) EXPECT_EQ(pixelAt(x, y), 0) << x << "," << y;
    }
}

TEST_F(MagnetsTest, OutlineIsErasedWhileArmedAndOnceAfter) {
    struct Case {
        i16 state, shown;
        bool erased;
    };
    // The outline goes if either the present mode or the one last shown is armed. So {1, -1}
    // clears the outline left from arming, while {2, 2} leaves the page alone.
    const Case cases[] = {{-1, -1, true}, {-1, 0, true}, {0, -1, true},
                          {1, -1, true},  {0, 0, false}, {2, 2, false}};
    magnets.magnetField = kWholePlayfield;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", shown " << c.shown);
        drawMagnetOutline(8);
        magnets.mode = MagnetMode{c.state};
        magnets.modeShown = MagnetMode{c.shown};
        eraseMagnetOutline();
        EXPECT_EQ(pixelAt(1, 1), c.erased ? 0 : 8);
        EXPECT_EQ(pixelAt(259, 100), c.erased ? 0 : 8);
        // Recording the mode is what limits the erasing to one extra call: once modeShown is no
        // longer -1, a magnet that is not armed erases nothing.
        EXPECT_EQ(magnets.modeShown, MagnetMode{c.state});
    }
}

TEST_F(MagnetsTest, ClickWithAnArmedMagnetInACleanRoomStartsItInsteadOfALaser) {
    struct Case {
        const char* name;
        i16 orientation, mode;
        bool wallJutsIn, gunBlocked;
        bool activates;
        i16 stateAfter;
    };
    // Only an armed magnet with a valid field takes the click. The gun's orientation then selects
    // mode 1 or 2, and in the other cases the same click fires a laser.
    const Case cases[] = {
        {"horizontal gun parts left and right", kHorizontal, -1, false, false, true, 1},
        {"vertical gun parts up and down", kVertical, -1, false, false, true, 2},
        {"even where a shot is refused", kHorizontal, -1, false, true, true, 1},
        {"no valid field: a laser, still armed", kHorizontal, -1, true, false, false, -1},
        {"an active magnet lets a laser fire", kHorizontal, 1, false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> magnetSound = pitchesOf(7);
        const std::vector<int> laserSound = pitchesOf(0);
        clearBlockTable();
        setPlayfield(FieldMode::Play);
        // This wall hangs into the room without covering the gun's height, so the search finds no
        // field and the armed magnet has to wait.
        if (c.wallJutsIn) setBlockSlot(4, 400, 1, 410, 100, 1);
        // A fresh laser state keeps the shot of an earlier case from counting as still out;
        // clickArmed must then be set for the click to be taken, and fire uses it up.
        laser = LaserState{};
        laser.clickArmed = 1;
        game.magnetCount = 4;
        magnets.mode = MagnetMode{c.mode};
        placeGun(c.gunBlocked ? 20 : 300, 175, c.orientation);
        // The gun reaches 18 pixels to each side, so at 19 its left end is on column 1 and the
        // next pixel is column 0, outside the playfield.
        if (c.gunBlocked) pointer.gunX = 19;  // the pixel beyond the gun's end is the border
        // The search has to follow the placing of walls and gun, as fire works from the field
        // already stored.
        findMagnetField();
        const Field found = magnets.magnetField;
        pointer.mouseButtons = 1;
        fire();
        EXPECT_EQ(magnets.mode, MagnetMode{c.stateAfter});
        EXPECT_EQ(laser.laserOn, c.activates ? 0 : 1);
        EXPECT_EQ(laser.clickArmed, 0);
        // Activation is the moment a magnet leaves the stock, 4 to 3; firing a laser with the
        // magnet still armed costs none.
        EXPECT_EQ(game.magnetCount, c.activates ? 3 : 4);
        EXPECT_EQ(pitchesHeard(), c.activates ? magnetSound : laserSound);
        EXPECT_EQ(magnets.magnetField, found);  // kept for the whole activation
        if (c.activates) {
            EXPECT_EQ(magnets.magnetSecondsLeft, 7);
        }
    }
}

}  // namespace
}  // namespace veldrox
