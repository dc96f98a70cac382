/*
 * Plays one level frame by frame and tells the caller how it ended. Each pass releases a ball if
 * one is due, takes in the input, moves and draws what is on the playfield, shows the page, and
 * then looks at whether the level is over. The steps share their state through globals such as
 * game, frameState, laser and pointer, so their order matters. The pause screen and the close of a
 * bonus level run inside a pass and hold up the loop until they are done.
 */
#include "flow/frame_loop.h"

#include "balls/ball_drawing.h"
#include "balls/ball_kinds.h"
#include "balls/ball_motion.h"
#include "balls/isolation.h"
#include "balls/popups.h"
#include "balls/status_rules.h"
#include "flow/high_scores.h"
#include "flow/isolation_points.h"
#include "flow/level_end.h"
#include "flow/level_setup.h"
#include "flow/pause_menu.h"
#include "machine/clock.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/test_switches.h"
#include "machine/text.h"
#include "play/block_table.h"
#include "play/fill_rules.h"
#include "play/gun_laser.h"
#include "play/items.h"
#include "play/magnets.h"
#include "play/multiplier.h"
#include "play/walls.h"
#include "screens/control_setup.h"
#include "screens/frame_input.h"
#include "screens/instructions.h"
#include "screens/menu.h"
#include "screens/status_bar.h"
#include "world/ball_state.h"
#include "world/data_file.h"
#include "world/delay_mouse.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/multiplier_values.h"
#include "world/palette_effects.h"
#include "world/play_state.h"
#include "world/sound_effects.h"
#include "world/timed_step.h"
#include "world/where.h"

namespace veldrox {
namespace {

// Adds at most one ball a call until ballCount reaches ballTarget, one second apart on a bonus
// level and a tenth of a second apart otherwise.
void releaseBall() {
    if (game.ballCount >= game.ballTarget) return;
    const float interval = game.bonusLevel > 0 ? 1.0f : 0.1f;
    // The first ball leaves at once, every other one an interval after the last.
    if (game.ballCount == 0)
        frameState.ballReleaseTime = seconds();
    else if (!stepDue(frameState.ballReleaseTime, interval))
        return;
    game.ballCount += 1;
    playEffect(Effect::BallReleased, false);
    // The count has already gone up, so the new ball's index is one less: the fourth ball is
    // placed at 3.
    placeBall(game.ballCount - 1);
}

void endMotionEffects() {
    motion.motionSeconds = -1;
    motion.fastMotion = motion.slowMotion = motion.ballsPaused = false;
    game.mirrorSeconds = 0;
}

void cycleMultiplier() {
    // Steps up by one and wraps from kLastMultiplier to 1: if the last were 5, 4 would give 5 and
    // 5 would give 1.
    multiplier.multiplierValue = static_cast<i16>(multiplier.multiplierValue % kLastMultiplier + 1);
    multiplier.place = MultiplierPlace::Collected;
    const StatusReadings readings = runStatusRules(StatusMode::Multiplier);
    drawStatusBar(StatusMode::Multiplier, readings);
}

void cheatKeys() {
    // The length test also drops an empty key, so the switch can read the first character.
    if (!game.cheatFlags[Cheat::CheatKeys] || frameState.frameKey.size() != 1) return;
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
    for (int slot = 0; slot < kFirstWallSlot; ++slot) drawBlock(slot, false);
    const StatusReadings readings = runStatusRules(StatusMode::Full);
    drawStatusBar(StatusMode::Full, readings);
    drawHighScoreTable(12, 15, -1, "H I G H    S C O R E S");
    setTextColour(8);
    locate(2);
    printCentred("- PAUSED -", 33);
}

PauseChoice pauseScreen() {
    WhereScope where("pauseScreen");
    // Control setup and the instructions come back to a freshly drawn pause screen; only returning
    // to the game or quitting leaves this loop.
    while (true) {
        drawPauseScreen();
        // Esc returns to the game as RETURN TO GAME does.
        const PauseMenuChoice choice = runMenu(kPauseMenu).value_or(PauseMenuChoice::ReturnToGame);
        if (choice == PauseMenuChoice::ReturnToGame) {
            redrawPlayfield();
            // Keeps the click that chose the menu entry from also firing the laser.
            laser.clickArmed = false;
            // The window may have lost the focus while paused; play goes on all the same.
            takeFocusLoss();
            return PauseChoice::Resume;
        }
        if (choice == PauseMenuChoice::ControlSetup) showControlSetup();
        if (choice == PauseMenuChoice::HowToPlay) showHowToPlay();
        if (choice == PauseMenuChoice::QuitGame) return PauseChoice::Quit;
    }
}

bool gameOverStep() {
    // Zero lives is still play; only a count below zero is game over. This test stands before the
    // message is drawn, so the wait is first checked on the frame after gameOverTime is set.
    if (game.lives < 0) {
        if (frameState.frameKey == kKeyEsc ||
            (game.gameOverShown && hasPassed(seconds(), frameState.gameOverTime, 4)))
            return true;
    }
    if (game.lives >= 0) {
        // Lives can come back, as with the '$' cheat. The message is then withdrawn, and a later
        // game over starts its wait anew.
        game.gameOverShown = false;
    } else {
        if (!game.gameOverShown) {
            frameState.gameOverTime = seconds();
            game.gameOverShown = true;
        }
        setTextColour(9);
        locate(12, 25);
        printText("G A M E   O V E R", true);
    }
    return false;
}

void bonusCountdown() {
    if (!stepDue(frameState.bonusTickTime, 0.25f)) return;
    // Each tick takes 10 from the bonus while it holds that much, then from the score, which a
    // bonus level spares. On an ordinary level a bonus of 25 goes to 15, then 5, and the next tick
    // costs score.
    if (game.bonus >= 10) {
        game.bonus -= 10;
    } else if (game.bonusLevel == 0) {
        game.score -= 10;
    }
}

void endBonusLevel() {
    // The clock may have run to -1, so it is set back before the status bar is drawn.
    game.bonusSeconds = 0;
    playEffect(Effect::LevelComplete, true);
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
    // Three isolated balls on bonus level 2 earn six times kBonusIsolatedBallPoints. The total is
    // kept apart from the score only to be printed.
    for (int i = 0; i < isolation.isolatedCount; ++i) {
        game.score += game.bonusLevel * kBonusIsolatedBallPoints;
        total += game.bonusLevel * kBonusIsolatedBallPoints;
    }
    setTextColour(4);
    locate(14, 41);
    printNumber(total, true);
    const StatusReadings readings = runStatusRules(StatusMode::Full);
    drawStatusBar(StatusMode::Full, readings);
    tallyTick();
    waitForClick(23, 25, 7);
}

bool bonusLevelClock() {
    // On an ordinary level the first test answers alone, and the seconds timer is not consulted.
    if (game.bonusLevel == 0 || !stepDue(frameState.bonusSecondTime, 1.0f)) return false;
    game.bonusSeconds -= 1;
    // The level goes on at 0 seconds and ends on the tick that makes it -1. The filled area is
    // looked at only on a tick too, so reaching 99 percent may take up to a second to count.
    if (game.bonusSeconds < 0 || field.filledPercent >= 99) {
        endBonusLevel();
        return true;
    }
    return false;
}

}  // namespace

void filterKeysAndButtons() {
    const float now = seconds();
    // Keys wait 0.01 s after keyTime and button value 2 waits 0.2 s, so holding that button does
    // not turn the gun on every frame: accepted at 5.00, it is dropped at 5.10 and accepted again
    // at 5.21.
    if (now < frameState.keyTime + 0.01f) frameState.frameKey.clear();
    if (now < frameState.keyTime + 0.2f && pointer.mouseButtons == 2) pointer.mouseButtons = 0;
    // If the clock reads earlier than keyTime, keyTime follows it back; otherwise input would be
    // held off until the clock caught up.
    if (!frameState.frameKey.empty() || pointer.mouseButtons == 2 || now < frameState.keyTime)
        frameState.keyTime = now;
}

// One pass of the loop is one frame, its page copy in showDrawingPage. The rules it
// runs poll the clock, the keys and the mouse far fewer than kPollsPerIdleFrame
// times, but every poll may still run a frame from inside a rule (notePoll), and a
// closed window unwinds the loop from wherever that happens.
LevelOutcome playLevel() {
    WhereScope where("playLevel");
    laser.clickArmed = false;
    frameState.ballReleaseTime = seconds();
    frameState.firstFrame = true;
    // A focus lost before the level began pauses nothing.
    takeFocusLoss();
    while (true) {
#ifdef VELDROX_TEST_SWITCHES
        if (testSwitches.extraReadsInFrameLoop) readTheHostOnceMore();
#endif
        releaseBall();
        inputStep();
        cheatKeys();
        // After game over only Esc is kept, for gameOverStep to see. The cheat keys have had their
        // turn by now.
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
        // Turning the gun has used the filtered buttons; this takes a fresh reading for aiming and
        // firing.
        if (game.lives >= 0) readMouse(pointer.gunX, pointer.gunY, pointer.mouseButtons);
        // A press counts only once a pass has found no button down, so one held over from a menu
        // or from before the level cannot fire.
        if (pointer.mouseButtons == 0) laser.clickArmed = true;
        if (!laser.clickArmed) pointer.mouseButtons = 0;
        turboJitter();
        limitGun();
        handleItemKeys();
        freeLaserSlot();
        if (!laser.laserOn && pointer.mouseButtons == 1) fire();
        // Asked again because fire may just have turned the laser on.
        if (laser.laserOn)
            playEffect(magnets.turboArmed ? Effect::TurboLaserCrackle : Effect::LaserCrackle,
                       false);
        eraseBalls();
        laserContactTest();
        eraseItems();
        multiplierStep();
        itemStep();
        growLaser();
        drawLaser();
        // Must come before drawGun: restoreUnderGun relies on what is saved here to take the gun
        // off again after the page is shown.
        captureUnderGun();
        stepBalls(showCollectedMultiplier);
        drawBalls();
        loseLifeIfHit();
        completeWall({drawBalls, showCollectedMultiplier});
        if (game.lives >= 0) drawGun(blinkColour());
        // The first pass draws the whole bar and later ones update it, which is why firstFrame is
        // cleared only at the end of a pass.
        const StatusMode barMode = frameState.firstFrame ? StatusMode::Full : StatusMode::Update;
        const StatusReadings barReadings = runStatusRules(barMode);
        drawStatusBar(barMode, barReadings);
        if (gameOverStep()) return LevelOutcome::GameOverToMenu;
        // The frame's closing delay(1) is spent before its input is taken in, so the
        // next page answers a pointer 1 ms younger.
        delayBeforeNextInput(1);
        showDrawingPage();
        // Set once the page is out, so during the next pass it still holds the value the player
        // last saw.
        multiplier.multiplierShown = multiplier.multiplierValue;
        // Tested after the page is shown, so the fill that clears the level is seen. A bonus level
        // is left to bonusLevelClock.
        if (field.filledPercent >= kClearPercent && game.bonusLevel == 0)
            return LevelOutcome::LevelComplete;
        eraseMagnetOutline();
        restoreUnderGun();
        bonusCountdown();
        if (bonusLevelClock()) return LevelOutcome::BonusLevelOver;
        delay(1);
        frameState.firstFrame = false;
    }
}

}  // namespace veldrox
