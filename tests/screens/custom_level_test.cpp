/*
 * Runs the custom level page with scripted mouse input and checks the ball counts, the switches
 * and the game it sets up. Tests put the starting state straight into the globals, queue presses,
 * waits and looks, and then call runPage, which plays the steps while the page is open. START GAME
 * turns the counts into the ball list, while EXIT marks the game as cancelled. Reads of the screen
 * have to be steps as well, since the page may be cleared when it ends.
 */
#include "screens/custom_level.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/level_setup.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "screens/text_cells.h"
#include "support/fresh_program.h"
#include "support/page_script.h"
#include "world/ball_state.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

using Step = PageStep;
constexpr int kFrameLimit = 3000;
constexpr int kLeft = 1, kRight = 2;

struct Cell {
    int column, row;
};
// Kinds stand two rows apart in one column: Normal, kind 0, is on row 3 and Homing, kind 8, on row
// 3 + 2 * 8 = 19.
Cell countCell(int kind) {
    return {3, 3 + 2 * kind};
}
constexpr Cell kUnlimitedLives{23, 3}, kUnlimitedStock{23, 5}, kItems{23, 7}, kClearAll{3, 21},
    kStartGame{23, 13}, kExit{3, 24};

class CustomLevel : public FreshProgram {
  protected:
    void SetUp() override {
        FreshProgram::SetUp();
        freshStart();
    }
    // Also called at the start of each table case, to drop the steps of the case before. It resets
    // the program, so a test must set its counts and switches after this call.
    void freshStart() {
        resetProgram(host);
        selectPages(1, 0);
        hostMouseMoved(600, 300);
        steps.clear();
    }

    // Runs the page under the steps; true when it returned by itself, false when
    // the steps ran out (or the frame limit came) and the window was closed. A
    // page that returns on a click has run every step up to that click.
    bool runPage() {
        return runPageUnderSteps(host, steps, showCustomLevel, stepsDone, kFrameLimit);
    }

    // Leaves the button down until a release step, so idle steps in between make it a held button.
    void press(Cell cell, int buttons) {
        steps.push_back([cell, buttons] {
            hostMouseMoved(cellX(cell.column) + 4, cellY(cell.row) + 7);
            hostMouseButtons(buttons);
            return true;
        });
    }
    // The pointer moves off the items, so that it hides no text from a look.
    void release() {
        steps.push_back([] {
            hostMouseButtons(0);
            hostMouseMoved(600, 300);
            return true;
        });
    }
    // The release also parks the pointer, so a look queued after a click finds the item's text
    // uncovered.
    void click(Cell cell, int buttons = kLeft) {
        press(cell, buttons);
        release();
        idle(1);
    }
    void idle(int frames) {
        steps.push_back([frames, n = 0]() mutable { return ++n >= frames; });
    }
    // Wraps a check as a step that always succeeds, so it runs once at its place in the queue.
    // What it captures by reference must live until runPage returns.
    void look(const std::function<void()>& inspect) {
        steps.push_back([inspect] {
            inspect();
            return true;
        });
    }

    std::vector<Step> steps;
    bool stepsDone = false;
};

TEST_F(CustomLevel, ClicksOnACountKeepItAtZeroOrMoreAndTheTotalAtMostAHundred) {
    const struct {
        const char* what;
        CustomCounts counts;
        // The full tables hold 100 balls, alone or as 60 + 40. A left click on Homing then leaves
        // 40, while a right click brings it to 39.
        int kind, buttons, expected;
    } cases[] = {
        {"left adds a ball", {}, Normal, kLeft, 1},
        {"right takes one away", {0, 0, 5}, Nuke, kRight, 4},
        {"never below zero", {}, Homing, kRight, 0},
        {"a full table takes no more", {100}, Normal, kLeft, 100},
        {"a full table takes no more of another kind",
         {60, 0, 0, 0, 0, 0, 0, 0, 40},
         Homing,
         kLeft,
         40},
        {"a full table can give one back", {60, 0, 0, 0, 0, 0, 0, 0, 40}, Homing, kRight, 39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStart();
        customCounts = c.counts;
        click(countCell(c.kind), c.buttons);
        click(kStartGame);
        EXPECT_TRUE(runPage());
        EXPECT_EQ(customCounts[c.kind], c.expected);
        // The starting counts with just the clicked kind replaced: equality shows that no other
        // count moved.
        CustomCounts others = c.counts;
        others[c.kind] = customCounts[c.kind];
        EXPECT_EQ(customCounts, others);
        EXPECT_EQ(game.ballCount, customBallTotal());
    }
}

TEST_F(CustomLevel, SwitchesFlipWithEitherButtonAndShowTheirState) {
    const auto livesOn = [] { return game.cheatFlags[Cheat::UnlimitedLives]; };
    const auto stockOn = [] { return game.cheatFlags[Cheat::UnlimitedStock]; };
    const auto itemsOn = [] { return game.itemsOn; };
    const struct {
        Cell cell;
        int buttons;
        std::function<i16()> value;
        std::string onLabel;
    } cases[] = {
        {kUnlimitedLives, kLeft, livesOn, "UNLIMITED LIVES: ON "},
        {kUnlimitedLives, kRight, livesOn, "UNLIMITED LIVES: ON "},
        {kUnlimitedStock, kRight, stockOn, "UNLIMITED MAGNETS/BOOSTERS: ON "},
        {kItems, kLeft, itemsOn, "ITEMS: ON "},
        {kItems, kRight, itemsOn, "ITEMS: ON "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onLabel + std::to_string(c.buttons));
        freshStart();
        // Every switch is expected to show OFF at first, so the items are turned off by hand.
        game.itemsOn = 0;
        std::string before, after;
        const int width = static_cast<int>(c.onLabel.size());
        idle(2);
        look([&] { before = shownText(c.cell.row, c.cell.column, width); });
        click(c.cell, c.buttons);
        look([&] { after = shownText(c.cell.row, c.cell.column, width); });
        click(c.cell, c.buttons);
        click(c.cell, c.buttons);
        click(kStartGame);
        EXPECT_TRUE(runPage());
        // 0, 1, 0, 1: an odd number of flips leaves the switch on, and the look after the first
        // one has already seen it on.
        EXPECT_EQ(c.value(), 1);  // three flips from 0
        // The label ends in "ON ", three characters like "OFF", so cutting three and adding "OFF"
        // gives the other state: "ITEMS: ON " becomes "ITEMS: OFF".
        EXPECT_EQ(before, c.onLabel.substr(0, width - 3) + "OFF");
        EXPECT_EQ(after, c.onLabel);
    }
}

TEST_F(CustomLevel, SwitchesShowWhatANewGameLeftThem) {
    // A normal game switches the items on and both unlimited switches off.
    game.itemsOn = 0;
    // All three switches start opposite to what a normal game sets, so the texts below can come
    // only from startNewGame.
    game.cheatFlags[Cheat::UnlimitedLives] = game.cheatFlags[Cheat::UnlimitedStock] = 1;
    game.customGame = 0;
    startNewGame();
    std::string lives, stock, items;
    idle(2);
    look([&] {
        lives = shownText(3, 23, 20);
        stock = shownText(5, 23, 31);
        items = shownText(7, 23, 9);
    });
    EXPECT_FALSE(runPage());
    EXPECT_EQ(lives, "UNLIMITED LIVES: OFF");
    EXPECT_EQ(stock, "UNLIMITED MAGNETS/BOOSTERS: OFF");
    EXPECT_EQ(items, "ITEMS: ON");
}

TEST_F(CustomLevel, StartGameFillsTheBallListInKindOrder) {
    customCounts = {2, 0, 0, 0, 0, 3};
    // Marks the slot just past the five balls. It must still hold Bug afterwards, which shows that
    // the fill stopped at the total.
    balls.kind[5] = Bug;
    game.level = 12;
    std::string total;
    idle(2);
    look([&] { total = shownText(22, 3, 22); });
    click(kStartGame);
    EXPECT_TRUE(runPage());
    EXPECT_EQ(total, "TOTAL BALLS: 5 / 100  ");
    EXPECT_EQ(game.ballCount, 5);
    const std::vector<i16> list(balls.kind.begin(), balls.kind.begin() + 6);
    EXPECT_EQ(list, (std::vector<i16>{Normal, Normal, Ghost, Ghost, Ghost, Bug}));
    // The 12 set above is replaced by the level of custom games.
    EXPECT_EQ(game.level, 47);
    EXPECT_EQ(game.customCancelled, 0);
    // Asserted, so a page that was not cleared fails once and not for every pixel.
    for (std::uint8_t pixel : drawingPage()) ASSERT_EQ(pixel, 0);  // the page is cleared
}

TEST_F(CustomLevel, CountsBeyondTheTableFillItAndStop) {
    // 80 + 40 asks for 120 balls. Slots 0 to 79 become Normal, Homing starts at 80 and runs to the
    // last slot, and the rest are dropped.
    customCounts = {80, 0, 0, 0, 0, 0, 0, 0, 40};
    click(kStartGame);
    EXPECT_TRUE(runPage());
    EXPECT_EQ(game.ballCount, kBallSlots);
    EXPECT_EQ(balls.kind[79], Normal);
    EXPECT_EQ(balls.kind[80], Homing);
    EXPECT_EQ(balls.kind[kBallSlots - 1], Homing);
}

TEST_F(CustomLevel, ExitCancelsTheGameAndLeavesTheBallList) {
    customCounts = {4};
    // Differs from the four balls chosen, so a list filled on the way out would show in the count.
    game.ballCount = 7;
    click(kExit);
    EXPECT_TRUE(runPage());
    EXPECT_EQ(game.customCancelled, 1);
    EXPECT_EQ(game.ballCount, 7);
    EXPECT_EQ(game.level, 47);
    EXPECT_EQ(customCounts, (CustomCounts{4}));
}

TEST_F(CustomLevel, ClearAllEmptiesEveryCountAndTheTotalFollows) {
    customCounts = {1, 2, 3, 4, 5, 0, 0, 0, 0};
    std::string before, after;
    idle(2);
    look([&] { before = shownText(22, 3, 22); });
    click(kClearAll);
    look([&] { after = shownText(22, 3, 22); });
    EXPECT_FALSE(runPage());
    EXPECT_TRUE(stepsDone);
    EXPECT_EQ(before, "TOTAL BALLS: 15 / 100 ");
    // Two blanks follow where the longer "15 / 100" had one, so nothing of the old text remains at
    // its end.
    EXPECT_EQ(after, "TOTAL BALLS: 0 / 100  ");
    EXPECT_EQ(customCounts, CustomCounts{});
}

TEST_F(CustomLevel, EscDoesNothing) {
    idle(2);
    look([] { hostTypeCharacter(27); });
    idle(20);
    EXPECT_FALSE(runPage());
    // Tells a page that stayed open through all the steps from a run cut off by the frame limit.
    EXPECT_TRUE(stepsDone);
    EXPECT_EQ(game.customCancelled, 0);
}

TEST_F(CustomLevel, HoldingTheLeftButtonOnNukeRepeatsUntilTheTableIsFull) {
    customCounts = {95};
    i16 afterHalfASecond = -1;
    std::string label;
    // The button goes down here and stays down through the next 180 frames of waiting.
    press(countCell(Nuke), kLeft);
    idle(30);
    look([&] { afterHalfASecond = customCounts[Nuke]; });
    idle(150);
    release();
    idle(2);
    look([&] { label = shownText(countCell(Nuke).row, 3, 8); });
    EXPECT_FALSE(runPage());
    EXPECT_TRUE(stepsDone);
    // After 30 frames the press has counted once; the repeats come later.
    EXPECT_EQ(afterHalfASecond, 1);
    // 95 + 5 = 100: the repeats stop at the full table although the button is still held.
    EXPECT_EQ(customCounts[Nuke], 5);
    EXPECT_EQ(customBallTotal(), 100);
    EXPECT_EQ(label, "Nuke: 5 ");
}

}  // namespace
}  // namespace veldrox
