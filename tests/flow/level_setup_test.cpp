// New games and the set-up of every level: ball lists, bonus levels, start bonuses.
#include "flow/level_setup.h"

#include <gtest/gtest.h>

#include "balls/level_start.h"
#include "machine/input_events.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "play/block_table.h"
#include "screens/frame_input.h"
#include "screens/status_bar.h"
#include "support/fresh_program.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/where.h"

namespace veldrox {
namespace {

// Runs the real level set-up on a new game, with a frame hook that keeps clicking so that
// announcements do not block the tests.
class LevelSetup : public FreshProgram {
  protected:
    void SetUp() override {
        FreshProgram::SetUp();
        selectPages(1, 0);
        startNewGame();
        // The announcement of a bonus level waits for a click.
        host.onFrame = [] {
            // The counter is static because the lambda captures nothing; it carries the button
            // pattern, two frames down and two up, from frame to frame.
            static int n = 0;
            hostMouseButtons(++n % 4 < 2 ? 1 : 0);
        };
    }
    // Sets up the level that follows `played`; answers the kinds of its ball list.
    std::vector<int> levelAfter(double played, int playedBonusLevel = 0) {
        // The set-up works from the level just played and moves the number on itself, so tests
        // pass the level before the one they want: levelAfter(0) sets up level 1.
        game.level = played;
        game.bonusLevel = static_cast<i16>(playedBonusLevel);
        // The reset has to come before the set-up, which fills the ball list and the values that
        // the tests then read.
        newLevelReset();
        setUpLevel();
        // Only the first ballTarget entries belong to the level; the array behind them is not
        // compared.
        return std::vector<int>(balls.kind.begin(), balls.kind.begin() + game.ballTarget);
    }
    static int countKind(const std::vector<int>& kinds, int kind) {
        int n = 0;
        for (const int k : kinds) n += k == kind;
        return n;
    }
};

TEST_F(LevelSetup, NormalLevelsGrowTheirBallLists) {
    struct Case {
        int level;
        std::vector<int> kinds;
        int bonusLevelBefore;
    };
    // A Swarm entry brings eight more of its kind with it, so level 8 has 5 + 1 + 8 = 14 balls in
    // its list.
    const std::vector<int> swarm8(8, Swarm);
    std::vector<int> level8 = {0, 0, 0, 0, 0, Swarm};
    level8.insert(level8.end(), swarm8.begin(), swarm8.end());
    std::vector<int> level21 = {0, 0, 0, 0, 0, Deceptive, Nuke, Bloated, Swarm, Ghost, Teleporting};
    level21.insert(level21.end(), swarm8.begin(), swarm8.end());
    // Levels 13 and 21 come after the bonus levels 1 and 2, under the same number.
    const Case cases[] = {
        {1, {0, 0}, 0},
        {2, {0, 0, 0}, 0},
        {5, {0, 0, 0, 0, 0, Deceptive}, 0},
        {8, level8, 0},
        {12, {0, 0, 0, 0, 0, Homing}, 0},
        {13, {0, 0, 0, 0, 0, Deceptive, Nuke, Bloated}, 1},
        {14, {0, 0, 0, 0, 0, Nuke, Bloated, Swarm, 4, 4, 4, 4, 4, 4, 4, 4}, 0},
        {21, level21, 2},
    };
    for (const auto& c : cases) {
        // After a bonus level the number stays as it is, so those cases pass the level itself; the
        // others pass the level before.
        const auto kinds = c.bonusLevelBefore > 0 ? levelAfter(c.level, c.bonusLevelBefore)
                                                  : levelAfter(c.level - 1);
        EXPECT_EQ(game.level, c.level);
        EXPECT_EQ(game.bonusLevel, 0);
        EXPECT_EQ(kinds, c.kinds) << "level " << c.level;
        // The list is ready, but no ball counts as being in play yet.
        EXPECT_EQ(game.ballCount, 0);
    }
}

TEST_F(LevelSetup, BonusLevelsFollowLevelsTwelveTwentyAndSoOn) {
    struct Case {
        int played, bonusLevel, kindOfSlot0, kindOfSlot10;
    };
    // Bonus levels follow level 12 and every eighth level after it: 20 gives (20 - 12) / 8 + 1 = 2
    // and 84 gives 10. After 92 the sum would be 11, but the number stays at 10.
    for (const Case c : {Case{12, 1, Normal, Normal}, Case{20, 2, Deceptive, Deceptive},
                         Case{84, 10, Normal, Deceptive}, Case{92, 10, Normal, Deceptive}}) {
        const auto kinds = levelAfter(c.played);
        EXPECT_EQ(game.bonusLevel, c.bonusLevel) << c.played;
        // A bonus level already carries the number of the normal level that comes after it.
        EXPECT_EQ(game.level, c.played + 1);
        EXPECT_EQ(game.bonusSeconds, 30);
        ASSERT_EQ(kinds.size(), 100u);
        EXPECT_EQ(kinds[0], c.kindOfSlot0);
        EXPECT_EQ(kinds[10], c.kindOfSlot10);
    }
    // The direct neighbours of 12 and 20 must lead to normal levels.
    for (const int played : {11, 13, 19, 21}) {
        levelAfter(played);
        EXPECT_EQ(game.bonusLevel, 0) << played;
    }
}

TEST_F(LevelSetup, BonusLevelTenHasEveryKindInTurn) {
    const auto kinds = levelAfter(84);
    // The kinds 0 to 8 repeat through the hundred slots, so slot 9 is kind 0 again and slot 10 is
    // kind 1.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(kinds[i], i % 9);
}

TEST_F(LevelSetup, TheAnnouncementNamesTheLevelItsPointsAndItsTime) {
    std::vector<std::string> shown;
    int frame = 0;
    // Replaces the fixture's hook, so it has to do the clicking as well. It copies the five text
    // rows when the wait is first seen, before a click can end the announcement.
    host.onFrame = [&] {
        if (shown.empty() && std::string(whereNow) == "waitForClick") {
            for (const int row : {9, 11, 13, 15, 23}) {
                std::string text;
                for (int col = 1; col <= 65; ++col)
                    text += static_cast<char>(glyphOnPage(shownPage(), row, col));
                shown.push_back(text);
            }
        }
        hostMouseButtons(++frame % 4 < 2 ? 1 : 0);
    };
    levelAfter(20);
    ASSERT_EQ(shown.size(), 5u);
    // Searching within the row leaves the exact column open; what is checked here is the wording.
    EXPECT_NE(shown[0].find("B O N U S   L E V E L   2"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("5000 points for every isolated ball."), std::string::npos);
    EXPECT_NE(shown[2].find("You will not lose any lives."), std::string::npos);
    EXPECT_NE(shown[3].find("You have 30 seconds."), std::string::npos);
    EXPECT_NE(shown[4].find("Click to continue..."), std::string::npos);
    // Bonus level 1 pays 2500 a ball, half of what level 2 announces above.
    EXPECT_EQ(bonusPointsLine(1), "2500 points for every isolated ball.");
}

TEST_F(LevelSetup, TheLevelAfterABonusLevelKeepsItsNumber) {
    levelAfter(12);
    EXPECT_EQ(game.level, 13);
    // The bonus level after level 12 starts at 1300 + 2800 = 4100.
    EXPECT_EQ(game.levelStartBonus, 100 * 13 + 2800);
    // Passing 1 as the played bonus level marks level 13 as still to be played. It keeps its
    // number but starts with 4200, which is 100 more than the bonus level had.
    const auto kinds = levelAfter(13, 1);
    EXPECT_EQ(game.level, 13);
    EXPECT_EQ(game.bonusLevel, 0);
    EXPECT_EQ(game.levelStartBonus, 100 * 13 + 2900);
    EXPECT_EQ(countKind(kinds, Normal), 5);
}

TEST_F(LevelSetup, StartBonusesOfTheFirstLevels) {
    levelAfter(0);
    // The same sum as for later levels: 100 * 1 + 2800 for level 1, and 100 more for level 2.
    EXPECT_EQ(game.bonus, 2900);
    EXPECT_EQ(game.lives, 8);
    levelAfter(1);
    EXPECT_EQ(game.bonus, 3000);
}

TEST_F(LevelSetup, ANewNormalGameSwitchesItemsOnAndClearsTheLifeAndMagnetCheats) {
    game.itemsOn = 0;
    // Several flags are set so that the test can tell a selective clearing from a full one:
    // CheatKeys must survive while the two unlimited flags go.
    game.cheatFlags = {1, 0, 1, 1, 0};
    game.customGame = 0;
    startNewGame();
    EXPECT_EQ(game.itemsOn, 1);
    EXPECT_TRUE(game.cheatFlags[Cheat::CheatKeys]);
    EXPECT_FALSE(game.cheatFlags[Cheat::UnlimitedLives]);
    EXPECT_FALSE(game.cheatFlags[Cheat::UnlimitedStock]);
    // The first start has cleared this flag, so it is set again to show that a custom game leaves
    // it alone.
    game.cheatFlags[Cheat::UnlimitedLives] = 1;
    game.customGame = 1;
    startNewGame();
    EXPECT_TRUE(game.cheatFlags[Cheat::UnlimitedLives]);
}

TEST_F(LevelSetup, ANewGameCountsItsExtraLivesFromItsOwnScore) {
    // Covers scores below zero, at zero, just short of the 50000 mark and well beyond several such
    // marks.
    for (const double lastScore : {-20.0, -120000.0, 0.0, 49990.0, 260000.0}) {
        SCOPED_TRACE(lastScore);
        // The last game ended with its score on the bar.
        game.score = lastScore;
        // Running the rules on the old score brings the extra-life count to where the last game
        // left it. If the new game kept that state, it could grant a life too early or miss the
        // one at 50000.
        drawStatusBar(StatusMode::Update, runStatusRules(StatusMode::Update));
        startNewGame();
        newLevelReset();
        drawStatusBar(StatusMode::Full, runStatusRules(StatusMode::Full));
        // Still the eight starting lives: the change from the old score to the new one must not
        // count as a gain.
        EXPECT_EQ(game.lives, 8);
        game.score = 50000;
        drawStatusBar(StatusMode::Update, runStatusRules(StatusMode::Update));
        EXPECT_EQ(game.lives, 9);
    }
}

TEST_F(LevelSetup, EveryLevelStartsWithOnlyTheBordersAndFreshValues) {
    levelAfter(3);
    // Leaves traces of play behind, a filled area and a used block in slot 4, which the next
    // set-up has to remove.
    field.filledArea = 5000;
    blocks.used[4] = 1;
    levelAfter(4);
    EXPECT_EQ(field.filledArea, 0);
    EXPECT_EQ(blocks.used[4], 0);
    EXPECT_EQ(blocks.left[4], kOffScreen);
    // Slot 3 keeps a border, with its right edge at 518, while slot 4 is back off the screen.
    EXPECT_EQ(blocks.right[3], 518);
    EXPECT_EQ(field.filledPercent, 0);
}

}  // namespace
}  // namespace veldrox
