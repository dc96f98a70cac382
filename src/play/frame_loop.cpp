/*
 * Runs a level as one loop that goes on until the level is completed, its bonus time ends, the
 * player quits or the game is over. Each pass takes in the key and mouse, turns them into gun,
 * laser and item actions, moves and redraws the pieces on the drawing page, shows that page, then
 * runs the bonus clocks. The steps share the global game state and frameState, whose frameKey is
 * read once a pass and may be emptied by one step before a later one looks at it, so the order of
 * the calls matters.
 */
#include "play/frame_loop.h"

#include "balls/ball_drawing.h"
#include "balls/ball_kinds.h"
#include "balls/ball_motion.h"
#include "balls/ball_table.h"
#include "balls/isolation.h"
#include "balls/popups.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "play/block_table.h"
#include "play/gun_laser.h"
#include "play/items.h"
#include "play/magnets.h"
#include "play/multiplier.h"
#include "play/walls.h"
#include "screens/control_setup.h"
#include "screens/instructions.h"
#include "screens/menu.h"
#include "screens/palette_effects.h"
#include "screens/sound_effects.h"
#include "screens/status_bar.h"
#include "shell/data_file.h"
#include "shell/delay_mouse.h"
#include "shell/high_scores.h"
#include "shell/level_end.h"
#include "shell/level_setup.h"
#include "shell/timed_step.h"
#include "shell/where.h"

namespace veldrox {
namespace {

// Only a-z: codes above 127 are code page 437 glyphs, whatever the C library
// would make of them in its locale.
void upperCase(std::string& key) {
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// Lets out at most one ball a call until ballTarget is reached. The count rises before the ball is
// placed, so the new ball's index is ballCount - 1.
void releaseBall() {
    if (game.ballCount >= game.ballTarget) return;
    const float interval = game.bonusLevel > 0 ? 1.0f : 0.1f;
    // The first ball leaves at once, every other one an interval after the last.
    if (game.ballCount == 0)
        frameState.ballReleaseTime = seconds();
    else if (!stepDue(frameState.ballReleaseTime, interval))
        return;
    game.ballCount += 1;
    playEffect(15, 0);
    placeBall(game.ballCount - 1);
}

void endMotionEffects() {
    motion.motionSeconds = -1;
    motion.fastMotion = motion.slowMotion = motion.ballsPaused = 0;
    // Zero, unlike the -1 above, still lets inputStep call mirrorDrift, which it does for any
    // value from 0 up.
    game.mirrorSeconds = 0;
}

void cycleMultiplier() {
    // Steps 1, 2, 3, 4 and back to 1: 4 % 4 + 1 is 1.
    multiplier.multiplierValue = static_cast<i16>(multiplier.multiplierValue % 4 + 1);
    multiplier.multiplierState = -1;
    updateStatusBar(StatusMode::Multiplier);
}

void cheatKeys() {
    // The size test also keeps the index below off an empty key, which is what a frame without a
    // keypress has.
    if (game.cheatFlags[0] != 1 || frameState.frameKey.size() != 1) return;
    switch (frameState.frameKey[0]) {
        case '1':
            applyItem(TurboBoosterPack);
            break;
        case '2':
            applyItem(MagnetPack);
            break;
        case '3':
            applyItem(FastMotion);
            break;
        case '4':
            applyItem(SlowMotion);
            break;
        case '5':
            applyItem(PauseItem);
            break;
        case '6':
            applyItem(Mirror);
            break;
        case ')':
            endMotionEffects();
            break;
        case '9':
            game.level -= 1;
            break;
        case '0':
            game.level += 1;
            break;
        case '!':
            field.filledArea -= 10000;
            break;
        case '@':
            field.filledArea += 10000;
            break;
        case '#':
            game.lives -= 1;
            break;
        case '$':
            game.lives += 1;
            break;
        case '%':
            game.score -= 10000;
            break;
        case '^':
            game.score += 10000;
            break;
        case '&':
            cycleMultiplier();
            break;
        default:
            break;
    }
}

enum class PauseChoice { Resume, Quit };

void drawPauseScreen() {
    fillBox(0, 0, 639, 349, 0);
    // Uncounted, since drawing the borders again must not add to the filled area.
    for (int slot = 0; slot < kFirstWallSlot; ++slot) drawBlock(slot, 0);
    updateStatusBar(StatusMode::Full);
    drawHighScoreTable(12, 15, -1, "H I G H    S C O R E S");
    setTextColour(8);
    locate(2);
    printCentred("- PAUSED -", 33);
}

// Every pass draws the whole screen again, because the setup and help screens return here. Only
// resuming redraws the playfield; quitting leaves the pause screen up.
PauseChoice pauseScreen() {
    WhereScope where("pauseScreen");
    while (true) {
        drawPauseScreen();
        std::string title = "~\x91";
        const int choice = runMenu(title,
                                   "RETURN TO GAME(27,4)|CONTROL  SETUP(27,6)|HOW  TO   PLAY(27,8)|"
                                   "QUIT      GAME(27,10)");
        if (choice == 0 || choice == -1) {
            redrawPlayfield();
            // The click that picked the menu entry must not fire the laser, so the button has to
            // be seen released first.
            laser.clickArmed = 0;
            // The window may have lost the focus while paused; play goes on all the same.
            takeFocusLoss();
            return PauseChoice::Resume;
        }
        if (choice == 1) showControlSetup();
        if (choice == 2) showHowToPlay();
        if (choice == 3) return PauseChoice::Quit;
    }
}

// Answers true once the game is over and Esc is pressed or 4 seconds have passed since the message
// first appeared. The message is printed again on each frame until then.
bool gameOverStep() {
    if (game.lives < 0) {
        if (frameState.frameKey == kKeyEsc ||
            (game.gameOverShown == 1 && hasPassed(seconds(), frameState.gameOverTime, 4)))
            return true;
    }
    // Lives can come back from below zero through the cheats; the flag is reset so that a later
    // game over gets its full 4 seconds.
    if (game.lives >= 0) {
        game.gameOverShown = 0;
    } else {
        if (game.gameOverShown == 0) {
            frameState.gameOverTime = seconds();
            game.gameOverShown = 1;
        }
        setTextColour(9);
        locate(12, 25);
        printText("G A M E   O V E R", true);
    }
    return false;
}

// Four times a second takes 10 from the bonus, and from the score once less than 10 is left. A
// bonus of 25 goes to 15 and 5, stays at 5, and from then on the score loses 10 a tick, except on
// a bonus level.
void bonusCountdown() {
    if (!stepDue(frameState.bonusTickTime, 0.25f)) return;
    if (game.bonus >= 10) {
        game.bonus -= 10;
    } else if (game.bonusLevel == 0) {
        game.score -= 10;
    }
}

void endBonusLevel() {
    game.bonusSeconds = 0;
    playEffect(2, 1);
    delay(1000);
    waitForMusic();
    clearPopups();
    clearPlayfield();
    setTextColour(9);
    locate(12, 26);
    printText("BONUS LEVEL OVER", true);
    countIsolatedBalls();
    setTextColour(7);
    locate(14, 16);
    printText("ISOLATION:");
    setTextColour(10);
    printText(isolationText());
    double total = 0;
    // Each isolated ball earns 2500 times the bonus level: 3 balls on bonus level 2 give 15000.
    for (int i = 0; i < isolatedCount; ++i) {
        game.score += game.bonusLevel * 2500.0;
        total += game.bonusLevel * 2500.0;
    }
    setTextColour(4);
    locate(14, 41);
    printNumber(total, true);
    updateStatusBar(StatusMode::Full);
    tallyTick();
    waitForClick(23, 25, 7);
}

bool bonusLevelClock() {
    // Off a bonus level stepDue is not even called. The fill is tested only on these ticks, so
    // reaching 99 percent may end the level up to a second later.
    if (game.bonusLevel == 0 || !stepDue(frameState.bonusSecondTime, 1.0f)) return false;
    game.bonusSeconds -= 1;
    // Ends below zero, not at it: a count of 30 lasts 31 ticks.
    if (game.bonusSeconds < 0 || field.filledPercent >= 99) {
        endBonusLevel();
        return true;
    }
    return false;
}

}  // namespace

// Keeps the keys typed so far only while they begin some code. "QU" is kept, but a following "X"
// fits nothing and empties the buffer, and so does a code typed whole.
void matchCheatCodes() {
    frameState.cheatBuffer += frameState.frameKey;
    bool kept = false;
    for (int i = 0; i < kCheatCount; ++i) {
        const std::string& code = kCheatCodes[i];
        if (frameState.cheatBuffer == code) {
            game.cheatFlags[i] = game.cheatFlags[i] == 1 ? 0 : 1;
            playEffect(game.cheatFlags[i] == 1 ? 16 : 14, 1);
            break;
        }
        if (code.compare(0, frameState.cheatBuffer.size(), frameState.cheatBuffer) == 0 &&
            frameState.cheatBuffer.size() <= code.size()) {
            kept = true;
            break;
        }
    }
    if (!kept) frameState.cheatBuffer.clear();
    // This flag works once per typing: it is switched off again as the lives are given.
    if (game.cheatFlags[1] == 1) {
        game.cheatFlags[1] = 0;
        game.lives += 5;
    }
}

bool inputStep() {
    if (game.mirrorSeconds >= 0) mirrorDrift();
    upkeepPopups();
    frameState.frameKey = readKey();
    // The codes are stored in capitals, so this must come before they are matched.
    upperCase(frameState.frameKey);
    matchCheatCodes();
    if (frameState.frameKey == kKeyF2) {
        game.soundOn = game.soundOn == 0 ? 1 : 0;
        updateStatusBar(StatusMode::Update);
        return true;
    }
    return false;
}

void filterKeysAndButtons() {
    const float now = seconds();
    if (now < frameState.keyTime + 0.01f) frameState.frameKey.clear();
    // The right button is held back longer than keys, so holding it down turns the gun about five
    // times a second instead of on every frame.
    if (now < frameState.keyTime + 0.2f && pointer.mouseButtons == 2) pointer.mouseButtons = 0;
    // A clock that has jumped back would otherwise block input until it caught up with keyTime;
    // taking the new time ends that after one frame.
    if (!frameState.frameKey.empty() || pointer.mouseButtons == 2 || now < frameState.keyTime)
        frameState.keyTime = now;
}

LevelOutcome playLevel() {
    WhereScope where("playLevel");
    laser.clickArmed = 0;
    frameState.ballReleaseTime = seconds();
    frameState.firstFrame = true;
    // A focus lost before the level began pauses nothing.
    takeFocusLoss();
    while (true) {
        releaseBall();
        inputStep();
        cheatKeys();
        // Comes after cheatKeys, so a cheat can still raise the lives, while after game over only
        // Esc reaches the steps below.
        if (game.lives < 0 && frameState.frameKey != kKeyEsc) frameState.frameKey.clear();
        filterKeysAndButtons();
        const char rotateKey[2] = {controlKeys[0], '\0'};
        if (frameState.frameKey == rotateKey || pointer.mouseButtons == 2)
            game.gunOrientation = game.gunOrientation == kHorizontal ? kVertical : kHorizontal;
        // A window that loses the focus opens the pause screen as Esc does; once the
        // game is over there is nothing to pause and the loss is forgotten.
        const bool focusLost = takeFocusLoss();
        if ((frameState.frameKey == kKeyEsc || focusLost) && game.lives >= 0) {
            if (pauseScreen() == PauseChoice::Quit) return LevelOutcome::QuitToMenu;
        }
        if (game.lives >= 0) readMouse(pointer.gunY, pointer.gunX, pointer.mouseButtons);
        // Arms the laser once the button is seen up; until then a press carried over from a menu
        // is wiped on the next line.
        if (pointer.mouseButtons == 0) laser.clickArmed = 1;
        if (laser.clickArmed == 0) pointer.mouseButtons = 0;
        turboJitter();
        limitGun();
        handleItemKeys();
        freeLaserSlot();
        // A new shot needs the previous laser to be finished.
        if (laser.laserOn == 0 && pointer.mouseButtons == 1) fire();
        if (laser.laserOn == 1) playEffect(magnets.turboArmed == 1 ? -2 : -1, 0);
        eraseBalls();
        laserContactTest();
        eraseItems();
        multiplierStep();
        itemStep();
        growLaser();
        drawLaser();
        // Must come before drawGun, so that restoreUnderGun has a picture without the gun to put
        // back after the page is shown.
        captureUnderGun();
        stepBalls();
        drawBalls();
        loseLifeIfHit();
        completeWall();
        if (game.lives >= 0) drawGun(blinkColour());
        updateStatusBar(frameState.firstFrame ? StatusMode::Full : StatusMode::Update);
        if (gameOverStep()) return LevelOutcome::GameOverToMenu;
        showDrawingPage();
        multiplier.multiplierShown = multiplier.multiplierValue;
        // Tested after the page is shown, so the player sees the wall that completed the level.
        // Bonus levels pass 80 percent and are ended by bonusLevelClock instead.
        if (field.filledPercent >= 80 && game.bonusLevel == 0) return LevelOutcome::LevelComplete;
        eraseMagnetOutline();
        restoreUnderGun();
        bonusCountdown();
        if (bonusLevelClock()) return LevelOutcome::BonusLevelOver;
        delay(1);
        frameState.firstFrame = false;
    }
}

}  // namespace veldrox
