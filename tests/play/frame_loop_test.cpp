// The frame loop: typed codes, the key and button filter, the pause screen and game over.
#include "play/frame_loop.h"

#include <gtest/gtest.h>

#include "balls/ball_table.h"
#include "platform/clock.h"
#include "platform/input_events.h"
#include "platform/machine.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "play/block_table.h"
#include "play/gun_laser.h"
#include "shell/game_state.h"
#include "shell/level_setup.h"
#include "support/fresh_program.h"

namespace veldrox {
namespace {

class FrameLoop : public FreshProgram {
  protected:
    // Sets frameKey and calls the matcher directly, one character at a time, so neither the
    // keyboard queue nor the key filter takes part.
    void typeCode(const std::string& text) {
        for (const char c : text) {
            frameState.frameKey = std::string(1, c);
            matchCheatCodes();
        }
    }
    // Tests that call playLevel run this first, since playLevel plays a level that is already set
    // up.
    void startLevelOne() {
        selectPages(1, 0);
        startNewGame();
        newLevelReset();
        setUpLevel();
    }
    // Reads the glyphs from the shown page, so text that is drawn but not yet shown does not
    // count.
    bool rowShows(int row, int col, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (glyphOnPage(shownPage(), row, col + static_cast<int>(i)) != text[i]) return false;
        return true;
    }
};

TEST_F(FrameLoop, TypedCodesSwitchTheirFlagsOnAndOff) {
    // A completed code flips its flag and empties the buffer, so typing it again starts clean and
    // flips the flag back.
    typeCode("QUBLIMPAZO");
    EXPECT_EQ(game.cheatFlags[0], 1);
    EXPECT_TRUE(frameState.cheatBuffer.empty());
    typeCode("QUBLIMPAZO");
    EXPECT_EQ(game.cheatFlags[0], 0);
    typeCode("DRESBATOLIX");
    typeCode("WOPLENSKAY");
    EXPECT_EQ(game.cheatFlags[2], 1);
    EXPECT_EQ(game.cheatFlags[3], 1);
    EXPECT_EQ(game.cheatFlags[4], 0);
}

TEST_F(FrameLoop, AKeyThatFitsNoCodeEmptiesTheBufferAndIsNotTriedAgain) {
    typeCode("QUBX");
    EXPECT_TRUE(frameState.cheatBuffer.empty());
    // "ZZAPH": the second Z ends the first attempt and does not start a new one.
    typeCode("ZZAPH");
    // The lives are still at their starting 8: after the second Z the buffer is empty, and the A,
    // P and H left over begin no code.
    EXPECT_EQ(game.lives, 8);
    typeCode("QUB");
    EXPECT_EQ(frameState.cheatBuffer, "QUB");
    typeCode("");
    EXPECT_EQ(frameState.cheatBuffer, "QUB");
}

TEST_F(FrameLoop, TheSecondCodeGrantsFiveLivesEveryTime) {
    // This code adds to the lives, 8 to 13 to 18, and leaves its flag at 0, so a second entry has
    // nothing to switch off.
    typeCode("ZAPH");
    EXPECT_EQ(game.lives, 13);
    typeCode("ZAPH");
    EXPECT_EQ(game.lives, 18);
    EXPECT_EQ(game.cheatFlags[1], 0);
}

TEST_F(FrameLoop, KeysAndRightClicksTooSoonAfterTheLastAreDropped) {
    struct Case {
        double since;
        const char* key;
        int buttons;
        bool keyKept;
        int buttonsKept;
    };
    // Keys and right clicks have different waits: a key is dropped after 0.005 s and kept after
    // 0.02 s, a right click is dropped after 0.1 s and kept after 0.25 s. For the clicks keyKept
    // is not looked at, as there is no key.
    const Case cases[] = {{0.005, "A", 0, false, 0},
                          {0.02, "A", 0, true, 0},
                          {0.1, "", 2, true, 0},
                          {0.25, "", 2, true, 2}};
    for (const auto& c : cases) {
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
    // The game is lost once, after frame 30, and the time is noted; the check on lostAt keeps
    // later frames from moving it.
    host.onFrame = [&] {
        if (lostAt < 0 && frameCount() > 30) {
            game.lives = -1;
            lostAt = host.elapsed();
        }
    };
    EXPECT_EQ(playLevel(), LevelOutcome::GameOverToMenu);
    EXPECT_EQ(game.gameOverShown, 1);
    EXPECT_GE(host.elapsed() - lostAt, 4.0);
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
    // Esc comes at frame 40, so the loop has five frames in which to leave.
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
        // The steps below go by frame number, so the second case needs the count to start again.
        resetProgram(host);
        startLevelOne();
        bool paused = false;
        host.onFrame = [&] {
            const long long f = frameCount();
            // Esc opens the pause screen, which has ten frames to appear before it is read. The
            // pointer is then moved, and the button goes down and up a few frames apart so that
            // the loop sees a whole click. With rows 14 pixels high, y 47 falls in row 4 and y 131
            // in row 10.
            if (f == 20) hostTypeCharacter(27);
            if (f == 30) paused = rowShows(2, 29, "- PAUSED -");
            if (f == 31) hostMouseMoved(c.x, c.y);
            if (f == 35) hostMouseButtons(1);
            if (f == 38) hostMouseButtons(0);
            // Back in the game: end it through a lost game.
            if (f == 60) game.lives = -1;
            // Esc cuts the game over short, so the case need not sit through its four seconds.
            if (f == 61) hostTypeCharacter(27);
        };
        EXPECT_EQ(playLevel(), c.outcome);
        EXPECT_TRUE(paused);
    }
}

TEST_F(FrameLoop, TheFirstBallLeavesAtOnceAndTheNextATenthOfASecondLater) {
    startLevelOne();
    std::vector<double> releases;
    int seen = 0;
    host.onFrame = [&] {
        // A release is noticed as a rise in ballCount, so its time is that of the first frame
        // showing the new ball.
        if (game.ballCount > seen) {
            seen = game.ballCount;
            releases.push_back(host.elapsed());
        }
        if (frameCount() == 60) hostWindowClosed();
    };
    const double start = host.elapsed();
    // Closing the window at frame 60 leaves the loop through an exception, since the level would
    // otherwise play on.
    EXPECT_THROW(playLevel(), WindowClosed);
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_LE(releases[0] - start, 0.02);
    // The gap may be off by a tick or two of 1/18.2 s, about 0.055 s, so anything from roughly
    // 0.045 to 0.21 s passes.
    EXPECT_GE(releases[1] - releases[0], 0.1 - 1.0 / 18.2);
    EXPECT_LE(releases[1] - releases[0], 0.1 + 2.0 / 18.2);
}

TEST_F(FrameLoop, TheFrameThatReachesEightyPercentIsShownBeforeTheLevelEnds) {
    startLevelOne();
    long long presentsBefore = 0;
    host.onFrame = [&] {
        if (frameCount() == 20) {
            // Setting the area to 81 percent stands in for building walls, and the present count
            // taken here must have grown by the time playLevel returns.
            field.filledArea = 0.81 * field.fieldArea;
            presentsBefore = host.presentCount();
        }
    };
    EXPECT_EQ(playLevel(), LevelOutcome::LevelComplete);
    EXPECT_EQ(field.filledPercent, 81);
    EXPECT_GT(host.presentCount(), presentsBefore);
}

}  // namespace
}  // namespace veldrox
