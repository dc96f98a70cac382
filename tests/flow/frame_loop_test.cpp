// The frame loop: typed codes, the key and button filter, the pause screen and game over.
#include "flow/frame_loop.h"

#include <gtest/gtest.h>

#include <functional>

#include "balls/level_start.h"
#include "flow/level_setup.h"
#include "flow/program_reset.h"
#include "machine/clock.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "play/block_table.h"
#include "play/gun_laser.h"
#include "screens/frame_input.h"
#include "support/fresh_program.h"
#include "world/ball_state.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/where.h"

namespace veldrox {
namespace {

// Plays levels with the headless host. A test steers through host.onFrame, which counts frames and
// feeds in keys, clicks or changed state, and playLevel ends with an outcome or, once the window
// is closed, with a WindowClosed exception.
class FrameLoop : public FreshProgram {
  protected:
    // Hands each character straight to the matcher as the key of one frame, so neither the frame
    // loop nor the key filter takes part.
    void typeCode(const std::string& text) {
        for (const char c : text) {
            frameState.frameKey = std::string(1, c);
            matchCheatCodes();
        }
    }
    // Changes to lives, bonus or cheat flags belong after this call. A test that needs another
    // level sets game.level between startNewGame and newLevelReset, as the bonus level test does.
    void startLevelOne() {
        selectPages(1, 0);
        startNewGame();
        newLevelReset();
        setUpLevel();
    }
    // Plays the level for `duration` seconds of the host's clock, then closes the window.
    void playFor(
        double duration, const std::function<void()>& eachFrame = [] {}) {
        // The limit is measured on the host's clock, so time on the pause screen counts too.
        // eachFrame runs before the check and therefore also sees the last frame. The handler
        // refers to locals of this call, so a later playLevel needs a handler of its own.
        const double until = host.elapsed() + duration;
        host.onFrame = [&] {
            eachFrame();
            if (host.elapsed() >= until) hostWindowClosed();
        };
        EXPECT_THROW(playLevel(), WindowClosed);
    }
    // Compares only as many cells as the text has, on the page now shown; what stands after it is
    // not checked.
    bool rowShows(int row, int col, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (glyphOnPage(shownPage(), row, col + static_cast<int>(i)) != text[i]) return false;
        return true;
    }
};

TEST_F(FrameLoop, TypedCodesSwitchTheirFlagsOnAndOff) {
    typeCode("QUBLIMPAZO");
    EXPECT_TRUE(game.cheatFlags[Cheat::CheatKeys]);
    // A completed code leaves the buffer empty, so the next one starts afresh.
    EXPECT_TRUE(frameState.cheatBuffer.empty());
    typeCode("QUBLIMPAZO");
    EXPECT_FALSE(game.cheatFlags[Cheat::CheatKeys]);
    typeCode("DRESBATOLIX");
    typeCode("WOPLENSKAY");
    EXPECT_TRUE(game.cheatFlags[Cheat::UnlimitedLives]);
    EXPECT_TRUE(game.cheatFlags[Cheat::UnlimitedStock]);
    EXPECT_FALSE(game.cheatFlags[Cheat::Nothing]);
}

TEST_F(FrameLoop, AKeyThatFitsNoCodeEmptiesTheBufferAndIsNotTriedAgain) {
    typeCode("QUBX");
    EXPECT_TRUE(frameState.cheatBuffer.empty());
    // "ZZAPH": the second Z ends the first attempt and does not start a new one.
    typeCode("ZZAPH");
    // Had the second Z begun a new attempt, Z, A, P, H would have matched and raised the lives
    // from 8 to 13.
    EXPECT_EQ(game.lives, 8);
    typeCode("QUB");
    EXPECT_EQ(frameState.cheatBuffer, "QUB");
    typeCode("");
    EXPECT_EQ(frameState.cheatBuffer, "QUB");
}

TEST_F(FrameLoop, TheSecondCodeGrantsFiveLivesEveryTime) {
    typeCode("ZAPH");
    // Starting from 8 lives, each typing adds five: 13, then 18. The second typing does not take
    // the first back, as it does with the codes that switch a flag.
    EXPECT_EQ(game.lives, 13);
    typeCode("ZAPH");
    EXPECT_EQ(game.lives, 18);
    EXPECT_FALSE(game.cheatFlags[Cheat::FiveLives]);
}

TEST_F(FrameLoop, KeysAndRightClicksTooSoonAfterTheLastAreDropped) {
    // A key is dropped 0.005 s after the last one and kept after 0.02 s, while a right click is
    // still dropped at 0.1 s and kept at 0.25 s, so clicks need the longer gap. An empty key means
    // none was typed, and keyKept is then not looked at.
    struct Case {
        double since;
        const char* key;
        int buttons;
        bool keyKept;
        int buttonsKept;
    };
    const Case cases[] = {{0.005, "A", 0, false, 0},
                          {0.02, "A", 0, true, 0},
                          {0.1, "", 2, true, 0},
                          {0.25, "", 2, true, 2}};
    for (const auto& c : cases) {
        // Moving the last key time into the past stands in for waiting.
        frameState.keyTime = seconds() - static_cast<float>(c.since);
        frameState.frameKey = c.key;
        pointer.mouseButtons = static_cast<i16>(c.buttons);
        filterKeysAndButtons();
        if (c.key[0] != '\0') {
            EXPECT_EQ(!frameState.frameKey.empty(), c.keyKept) << c.since;
        }
        EXPECT_EQ(pointer.mouseButtons, c.buttonsKept) << c.since;
    }
}

TEST_F(FrameLoop, GameOverStaysUpForFourSecondsThenLeavesForTheMenu) {
    startLevelOne();
    double lostAt = -1;
    host.onFrame = [&] {
        // The negative lostAt lets this happen once, so the four seconds are measured from the
        // frame in which the game was lost.
        if (lostAt < 0 && frameCount() > 30) {
            game.lives = -1;
            lostAt = host.elapsed();
        }
    };
    EXPECT_EQ(playLevel(), LevelOutcome::GameOverToMenu);
    EXPECT_EQ(game.gameOverShown, 1);
    // The tiny allowance covers rounding in the subtraction; the upper bound leaves 0.2 s for the
    // frame in which the wait ends.
    EXPECT_GE(host.elapsed() - lostAt, 4.0 - 1e-9);
    EXPECT_LE(host.elapsed() - lostAt, 4.2);
    EXPECT_TRUE(rowShows(12, 25, "G A M E   O V E R"));
}

TEST_F(FrameLoop, EscEndsTheGameOverAtOnce) {
    startLevelOne();
    host.onFrame = [&] {
        if (frameCount() == 30) game.lives = -1;
        if (frameCount() == 40) hostTypeCharacter(27);
    };
    EXPECT_EQ(playLevel(), LevelOutcome::GameOverToMenu);
    // The game is lost at frame 30 and Esc comes at frame 40, so five frames are allowed for
    // leaving. Without the key the text would stay for its four seconds.
    EXPECT_LE(frameCount(), 45);
}

TEST_F(FrameLoop, ThePauseScreenReturnsToTheGameOrQuitsIt) {
    struct Case {
        int x, y;
        LevelOutcome outcome;
    };
    // RETURN TO GAME at row 4, QUIT      GAME at row 10, both from column 27.
    for (const Case c :
         {Case{230, 47, LevelOutcome::GameOverToMenu}, Case{230, 131, LevelOutcome::QuitToMenu}}) {
        // Each case needs a fresh start because the steps below compare frameCount with fixed
        // numbers, which must come round again.
        resetProgram(host);
        startLevelOne();
        bool paused = false;
        host.onFrame = [&] {
            const long long f = frameCount();
            // Esc opens the pause screen, the text is checked ten frames later, and only then does
            // the pointer move and click. The button is released again before the lost game at
            // frame 60.
            if (f == 20) hostTypeCharacter(27);
            if (f == 30) paused = rowShows(2, 29, "- PAUSED -");
            if (f == 31) hostMouseMoved(c.x, c.y);
            if (f == 35) hostMouseButtons(1);
            if (f == 38) hostMouseButtons(0);
            // Back in the game: end it through a lost game.
            if (f == 60) game.lives = -1;
            // Skips the four seconds of game over. With QUIT the level has already ended through
            // the click.
            if (f == 61) hostTypeCharacter(27);
        };
        EXPECT_EQ(playLevel(), c.outcome);
        EXPECT_TRUE(paused);
    }
}

TEST_F(FrameLoop, ALostFocusOpensThePauseScreenAndNothingResumesByItself) {
    startLevelOne();
    double bonusPaused = 0;
    double ballXPaused = 0;
    bool pausedAtOnce = false;
    bool pausedAtTheEnd = false;
    playFor(3.0, [&] {
        const long long f = frameCount();
        if (f == 20) hostFocusLost();
        // Taken while paused, as the values that must still hold when the window closes.
        if (f == 22) {
            pausedAtOnce = rowShows(2, 29, "- PAUSED -");
            bonusPaused = game.bonus;
            ballXPaused = balls.x[0];
        }
        // Overwritten in every frame, so after playFor it tells the state of the last one.
        pausedAtTheEnd = std::string(whereNow) == "runMenu" && rowShows(2, 29, "- PAUSED -");
    });
    EXPECT_TRUE(pausedAtOnce);
    // Nearly three seconds later the pause screen is still up and nothing has moved.
    EXPECT_TRUE(pausedAtTheEnd);
    // Exact equality is meant: neither the countdown nor the ball may advance by even one step.
    EXPECT_EQ(game.bonus, bonusPaused);
    EXPECT_EQ(balls.x[0], ballXPaused);
}

TEST_F(FrameLoop, AFocusLostOutsidePlayPausesNothingLater) {
    // Three moments when a lost focus has no running play to pause. It must be forgotten, not kept
    // until play starts or resumes.
    enum class When { BeforeTheLevel, WhilePaused, WhileTheGameIsOver };
    for (const When when : {When::BeforeTheLevel, When::WhilePaused, When::WhileTheGameIsOver}) {
        resetProgram(host);
        startLevelOne();
        if (when == When::BeforeTheLevel) hostFocusLost();
        bool pausedOnce = false;
        bool playingAtTheEnd = false;
        playFor(1.5, [&] {
            const long long f = frameCount();
            playingAtTheEnd =
                std::string(whereNow) == "playLevel" && !rowShows(2, 29, "- PAUSED -");
            if (when == When::WhilePaused) {
                // Pauses by key, loses the focus while paused, then clicks back into the game,
                // where no second pause may follow.
                if (f == 20) hostTypeCharacter(27);
                if (f == 25) pausedOnce = rowShows(2, 29, "- PAUSED -");
                if (f == 30) hostFocusLost();
                // RETURN TO GAME, at column 27 of row 4.
                if (f == 31) hostMouseMoved(230, 47);
                if (f == 35) hostMouseButtons(1);
                if (f == 38) hostMouseButtons(0);
            }
            if (when == When::WhileTheGameIsOver) {
                // The game is over at frame 10, loses the focus at 20 and is revived at 40, well
                // before the four seconds would end the level. Eight lives match a new game, so
                // the final check suits all three cases.
                if (f == 10) game.lives = -1;
                if (f == 20) hostFocusLost();
                if (f == 40) game.lives = 8;
            }
        });
        const int whenNumber = static_cast<int>(when);
        // Proves that the WhilePaused case really reached the pause screen, without which the rest
        // would show little.
        EXPECT_EQ(pausedOnce, when == When::WhilePaused) << whenNumber;
        EXPECT_TRUE(playingAtTheEnd) << whenNumber;
        EXPECT_EQ(game.lives, 8) << whenNumber;
    }
}

TEST_F(FrameLoop, TheFirstBallLeavesAtOnceAndTheNextATenthOfASecondLater) {
    startLevelOne();
    std::vector<double> releases;
    int seen = 0;
    host.onFrame = [&] {
        if (game.ballCount > seen) {
            seen = game.ballCount;
            releases.push_back(host.elapsed());
        }
        if (frameCount() == 60) hostWindowClosed();
    };
    const double start = host.elapsed();
    EXPECT_THROW(playLevel(), WindowClosed);
    // Stops the test here if the count is wrong, since the lines below index both entries.
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_LE(releases[0] - start, 0.02);
    // The clock ticks 18.2 times a second, about 0.055 s a tick. The wait of 0.1 s may thus be
    // seen one tick short or two ticks long, between about 0.045 and 0.21 s.
    EXPECT_GE(releases[1] - releases[0], 0.1 - 1.0 / 18.2);
    EXPECT_LE(releases[1] - releases[0], 0.1 + 2.0 / 18.2);
}

TEST_F(FrameLoop, TheFrameThatReachesEightyPercentIsShownBeforeTheLevelEnds) {
    startLevelOne();
    long long presentsBefore = 0;
    host.onFrame = [&] {
        if (frameCount() == 20) {
            // Puts the filled share just past the 80 percent that ends a level. The present count
            // is taken in the same frame, so a higher one at the end means the screen was shown
            // again before playLevel returned.
            field.filledArea = 0.81 * field.fieldArea;
            presentsBefore = host.presentCount();
        }
    };
    EXPECT_EQ(playLevel(), LevelOutcome::LevelComplete);
    EXPECT_EQ(field.filledPercent, 81);
    EXPECT_GT(host.presentCount(), presentsBefore);
}

TEST_F(FrameLoop, TheCheatKeysWorkOnlyWhileTheFirstCodeIsOn) {
    // The values expected with the cheat keys on. Nothing is held at a lower limit: '9' goes from
    // level 1 to 0, '%' takes the score to -10000 and '!' the filled area to -10000.
    struct Case {
        char key;
        double level, lives, score, filledArea;
    };
    // Level 1 with 8 lives, no score and nothing filled; the 6 % that "@" fills
    // pay their fill points.
    const Case cases[] = {{'9', 0, 8, 0, 0},      {'0', 2, 8, 0, 0},      {'#', 1, 7, 0, 0},
                          {'$', 1, 9, 0, 0},      {'%', 1, 8, -10000, 0}, {'^', 1, 8, 10000, 0},
                          {'!', 1, 8, 0, -10000}, {'@', 1, 8, 60, 10000}};
    for (const auto& c : cases) {
        // The run with the flag off shows that the same key then changes nothing.
        for (const int cheatsOn : {0, 1}) {
            resetProgram(host);
            startLevelOne();
            game.cheatFlags[Cheat::CheatKeys] = static_cast<i16>(cheatsOn);
            // The bonus countdown is kept off the score by a bonus that lasts.
            playFor(0.2, [&] {
                if (frameCount() == 5) hostTypeCharacter(static_cast<std::uint8_t>(c.key));
            });
            const bool on = cheatsOn == 1;
            EXPECT_EQ(game.level, on ? c.level : 1) << c.key;
            EXPECT_EQ(game.lives, on ? c.lives : 8) << c.key;
            EXPECT_EQ(game.score, on ? c.score : 0) << c.key;
            EXPECT_EQ(field.filledArea, on ? c.filledArea : 0) << c.key;
        }
    }
}

TEST_F(FrameLoop, TheMultiplierCheatKeyCountsUpAndWrapsFromFourToOne) {
    startLevelOne();
    game.cheatFlags[Cheat::CheatKeys] = 1;
    std::vector<int> values;
    playFor(0.5, [&] {
        // Keys go in at frames 5, 10, 15, 20 and 25, and each value is read five frames after its
        // key, just before the next one. Frame 5 has nothing to read yet. From 2 the readings are
        // 3, 4, 1 and 2.
        if (frameCount() % 5 == 0 && values.size() < 4) {
            if (frameCount() > 5) values.push_back(multiplier.multiplierValue);
            hostTypeCharacter('&');
        }
    });
    // It starts at 2.
    EXPECT_EQ(values, (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(multiplier.place, MultiplierPlace::Collected);
}

TEST_F(FrameLoop, TheBonusFallsByTenEveryQuarterSecondThenTheScoreOutsideBonusLevels) {
    struct Case {
        double bonus;
        int bonusLevel;
        bool bonusFalls, scoreFalls;
    };
    // A bonus of 5 is less than one step of ten, so it stays as it is and the score pays instead,
    // except in a bonus level, where neither falls.
    for (const Case c : {Case{1000, 0, true, false}, Case{5, 0, false, true},
                         Case{5, 1, false, false}, Case{1000, 1, true, false}}) {
        resetProgram(host);
        startLevelOne();
        game.bonus = c.bonus;
        game.bonusLevel = static_cast<i16>(c.bonusLevel);
        // Long enough that a bonus level does not run out of time during the two seconds played.
        game.bonusSeconds = 30;
        game.score = 50000;
        playFor(2.0);
        // The first step comes in the first frame, then one every quarter second
        // (counted in whole clock ticks).
        const double fallen = c.bonusFalls ? c.bonus - game.bonus : 50000 - game.score;
        if (c.bonusFalls || c.scoreFalls) {
            // One step at the start and eight quarter seconds make at most nine steps of ten, or
            // 90. Rounding each wait to whole ticks can lose a step or two, hence the lower bound
            // of 70.
            EXPECT_GE(fallen, 70) << c.bonus << " " << c.bonusLevel;
            EXPECT_LE(fallen, 90) << c.bonus << " " << c.bonusLevel;
        }
        if (!c.bonusFalls) {
            EXPECT_EQ(game.bonus, c.bonus);
        }
        if (!c.scoreFalls) {
            EXPECT_EQ(game.score, 50000);
        }
    }
}

TEST_F(FrameLoop, ABonusLevelEndsWithItsOwnTallyOfIsolatedBalls) {
    startNewGame();
    selectPages(1, 0);
    game.level = 12;
    newLevelReset();
    // The announcement waits for a click.
    host.onFrame = [] { hostMouseButtons(frameCount() % 4 < 2 ? 1 : 0); };
    // The handler above holds the button for two frames and lets go for two, so the announcement
    // gets both a press and a release.
    setUpLevel();
    ASSERT_EQ(game.bonusLevel, 1);
    // One ball, alone in the whole field, and a clock about to run out.
    game.ballTarget = 1;
    game.bonusSeconds = 1;
    game.score = 0;
    std::vector<std::string> rows;
    host.onFrame = [&] {
        // While the level is played the button stays up, so no shot disturbs the single ball.
        if (std::string(whereNow) != "waitForClick") {
            hostMouseButtons(0);
            return;
        }
        // The rows are read on the first frame of the wait, before this handler clicks the tally
        // away. The test for empty is made once, ahead of the loop, so both rows are taken.
        if (rows.empty())
            for (const int row : {12, 14}) {
                std::string text;
                // Screen columns count from 1 and string positions from 0, so substr(25, 16) below
                // covers columns 26 to 41.
                for (int col = 1; col <= 80; ++col)
                    text += static_cast<char>(glyphOnPage(shownPage(), row, col));
                rows.push_back(text);
            }
        hostMouseButtons(frameCount() % 4 < 2 ? 1 : 0);
    };
    EXPECT_EQ(playLevel(), LevelOutcome::BonusLevelOver);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(25, 16), "BONUS LEVEL OVER");
    EXPECT_EQ(rows[1].substr(15, 31), "ISOLATION: 1/1 balls      2500 ");
    // The score was set to 0 before play, so all of it comes from the tally line for one isolated
    // ball out of one.
    EXPECT_EQ(game.score, 2500);
    EXPECT_EQ(game.bonusSeconds, 0);
}

}  // namespace
}  // namespace veldrox
