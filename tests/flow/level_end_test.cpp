// The level-end tally and the waits that tallies and pages share.
#include "flow/level_end.h"

#include <gtest/gtest.h>

#include "flow/level_setup.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "machine/text.h"
#include "play/block_table.h"
#include "screens/frame_input.h"
#include "screens/status_bar.h"
#include "support/fresh_program.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/where.h"

namespace veldrox {
namespace {

// Starts each test at the end of level 1 with 80 % filled and no bonus, so a test adds just the
// bonus or multiplier it is about.
class LevelEnd : public FreshProgram {
  protected:
    void SetUp() override {
        FreshProgram::SetUp();
        selectPages(1, 0);
        startNewGame();
        game.level = 1;
        game.bonus = 0;
        game.levelStartBonus = 2900;
        // Area and percentage are set together, as the status rules below run on this state.
        field.filledArea = 0.8 * field.fieldArea;
        field.filledPercent = 80;
        // The status bar has shown the 80 % and paid its fill points already.
        drawStatusBar(StatusMode::Full, runStatusRules(StatusMode::Full));
        // Cleared after the status rules have run, so the score at the end of a test is what the
        // tally paid.
        game.score = 0;
    }
    // Runs the tally, keeping the shown rows as they stood when the click was awaited.
    void runTally() {
        int frame = 0;
        host.onFrame = [&] {
            // The tally blocks until it is clicked away, so the screen has to be copied from
            // inside the frame hook. whereNow tells when the wait has begun, and the empty check
            // keeps the first copy.
            if (shown_.empty() && std::string(whereNow) == "waitForClick") {
                for (int row = 1; row <= 25; ++row) {
                    std::string text;
                    for (int col = 1; col <= 80; ++col)
                        text += static_cast<char>(glyphOnPage(shownPage(), row, col));
                    shown_.push_back(text);
                }
            }
            // The button goes down and up in turns of three frames. A button held all the time
            // would not do, because the wait asks for a release before a press.
            hostMouseButtons(++frame % 6 < 3 ? 1 : 0);
        };
        levelEndTally();
        // Confirms that the wait was reached and the screen copied before a test reads rows
        // through at().
        ASSERT_EQ(shown_.size(), 25u);
    }
    // The text of row `row` from column `col`, `length` characters.
    std::string at(int row, int col, int length) const {
        // Rows and columns count from 1 as on the screen, the stored strings from 0.
        return shown_[row - 1].substr(col - 1, length);
    }
    std::vector<std::string> shown_;
};

TEST(OverAchieverPoints, FollowThePercentTable) {
    // Up to 90 a percent above 80 pays 100, up to 95 it pays 1000 more, up to 99 it pays 2500
    // more. The step to 100 is worth 4000 and the one to 101 another 1000; 80 and below pay
    // nothing.
    const std::pair<int, int> cases[] = {
        {80, 0},    {81, 100},   {85, 500},   {90, 1000},  {91, 2000},   {93, 4000},   {95, 6000},
        {96, 8500}, {97, 11000}, {98, 13500}, {99, 16000}, {100, 20000}, {101, 21000}, {79, 0}};
    for (const auto& [percent, points] : cases)
        EXPECT_EQ(overAchieverPointsFor(percent), points) << percent;
}

TEST_F(LevelEnd, ATallyAtEightyPercentPaysTheTimeBonusLeft) {
    // With 80 % filled and no balls isolated the other two lines add nothing, so the total equals
    // the time bonus.
    game.bonus = 1230;
    runTally();
    EXPECT_EQ(game.score, 1230);
    EXPECT_EQ(at(9, 15, 11), "TIME BONUS:");
    EXPECT_EQ(at(11, 12, 17), "OVER-ACHIEVER: 0%");
    EXPECT_EQ(at(13, 16, 20), "ISOLATION: 0/0 balls");
    EXPECT_EQ(at(15, 21, 12), "TOTAL BONUS:");
    // Every number ends in column 45, under the last letter of SCORE.
    EXPECT_EQ(at(7, 41, 5), "SCORE");
    EXPECT_EQ(at(9, 41, 5), " 1230");
    EXPECT_EQ(at(15, 41, 5), " 1230");
    EXPECT_EQ(at(23, 25, 20), "Click to continue...");
}

TEST_F(LevelEnd, ANumberOfNCharactersStartsAtColumnFortyFiveMinusN) {
    // The leading blank is not counted; a negative number has none, so its last
    // digit stands one column further left.
    const std::pair<double, const char*> cases[] = {
        {1230, "   1230"}, {1175.5, " 1175.5"}, {0, "      0"}, {-2000, " -2000 "}};
    for (const auto& [value, shown] : cases) {
        clearPage();
        printTallyNumber(9, value);
        std::string text;
        for (int col = 39; col <= 45; ++col) text += static_cast<char>(glyphAt(9, col));
        EXPECT_EQ(text, shown) << value;
    }
}

TEST_F(LevelEnd, AHalfMultiplierPrintsItsHalfAndPaysTheWholePart) {
    game.bonus = 2351;
    multiplier.place = MultiplierPlace::Collected;
    // The value 1 stands for one half: 2351 becomes 1175.5. The total keeps the fraction, while
    // the score gains 1175.
    multiplier.multiplierValue = 1;
    runTally();
    EXPECT_DOUBLE_EQ(tally.totalBonus, 1175.5);
    EXPECT_EQ(game.score, 1175);
    // A collected multiplier turns row 15 into the subtotal and moves the total to row 17; without
    // one the total itself is in row 15.
    EXPECT_EQ(at(15, 21, 12), "   SUBTOTAL:");
    EXPECT_EQ(at(15, 42, 4), "2351");
    // 0xAB is the one-half sign in code page 437.
    EXPECT_EQ(at(16, 44, 2), "x\xab");
    EXPECT_EQ(at(17, 21, 12), "TOTAL BONUS:");
    EXPECT_EQ(at(17, 40, 6), "1175.5");
}

TEST_F(LevelEnd, ATripleMultiplierTriplesTheSubtotal) {
    game.bonus = 1000;
    multiplier.place = MultiplierPlace::Collected;
    // Unlike 1, the value 3 multiplies as it stands: 1000 becomes 3000.
    multiplier.multiplierValue = 3;
    runTally();
    EXPECT_EQ(game.score, 3000);
    EXPECT_EQ(at(15, 42, 4), "1000");
    EXPECT_EQ(at(16, 44, 2), "x3");
    EXPECT_EQ(at(17, 42, 4), "3000");
}

TEST_F(LevelEnd, AnExtraLifeEarnedByTheTallyIsCounted) {
    game.score = 49000;
    game.bonus = 2000;
    // Lets the status rules see 49000 first, so the extra life can come only from the tally
    // passing 50000.
    drawStatusBar(StatusMode::Update, runStatusRules(StatusMode::Update));
    runTally();
    EXPECT_EQ(game.score, 51000);
    EXPECT_EQ(game.lives, 9);
}

TEST_F(LevelEnd, AHeldButtonMustBeReleasedAndPressedAgain) {
    int frame = 0;
    host.onFrame = [&] {
        ++frame;
        // Down until frame 29, up until 39, down again from 40. A wait that took the held button
        // for a click would end before frame 40.
        hostMouseButtons(frame < 30 ? 1 : frame < 40 ? 0 : 1);
    };
    waitForClick(23, 25, 7);
    EXPECT_GE(frame, 40);
}

TEST_F(LevelEnd, EscEndsTheWaitOnlyWithColourZero) {
    struct Case {
        int colour;
        bool endsOnEsc;
    };
    // Esc comes in frame 5 and a click in frame 40, so the frame count at the end tells which of
    // the two ended the wait. The click also keeps the colour 7 case from waiting forever.
    for (const Case c : {Case{0, true}, Case{7, false}}) {
        resetProgram(host);
        int frame = 0;
        host.onFrame = [&] {
            ++frame;
            if (frame == 5) hostTypeCharacter(27);
            if (frame == 40) hostMouseButtons(1);
        };
        waitForClick(23, 25, c.colour);
        EXPECT_EQ(frame < 40, c.endsOnEsc) << c.colour;
    }
}

using Waits = FreshProgram;

TEST_F(Waits, WaitForMusicReturnsAtOnceWhenNothingIsQueued) {
    // With an empty queue the wait must not let even one frame pass.
    const auto frames = frameCount();
    waitForMusic();
    EXPECT_EQ(frameCount(), frames);
    // MB plays in the background, so the tune is still queued when the wait begins. Three quarter
    // notes at the default tempo of 120 last 1.5 s; the check allows 0.05 s less.
    playTune("MB L4 C D E");
    waitForMusic();
    EXPECT_EQ(queuedNotes(), 0);
    EXPECT_GE(host.elapsed(), 1.5 - 0.05);
}

}  // namespace
}  // namespace veldrox
