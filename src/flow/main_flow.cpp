#include "flow/main_flow.h"

#include <string>

#include "balls/level_start.h"
#include "flow/frame_loop.h"
#include "flow/high_scores.h"
#include "flow/level_end.h"
#include "flow/level_setup.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "play/block_table.h"
#include "play/gun_laser.h"
#include "screens/control_setup.h"
#include "screens/credits.h"
#include "screens/instructions.h"
#include "screens/menu.h"
#include "world/data_file.h"
#include "world/delay_mouse.h"
#include "world/palette_effects.h"
#include "world/sound_effects.h"
#include "world/sprites.h"
#include "world/where.h"
#include "world/world.h"

namespace veldrox {
namespace {

enum MainMenuItem {
    StartGame = 0,
    ControlSetup = 1,
    Instructions = 2,
    Exit = 3,
    Credits = 4,
    SoundItem = 5,
    CustomLevel = 6,
    EscPressed = -1,
};

std::string mainMenuString() {
    return std::string(
               "(3,3)START GAME|(3,5)CONTROL SETUP|(3,7)INSTRUCTIONS|(3,25)EXIT|(1,1)VELDROX|"
               "(3,9)SOUND: ") +
           (game.soundOn == 1 ? "ON" : "OFF") + "|(3,11)CUSTOM LEVEL";
}

// The menu passes until a game is started; answers the item that started it, or
// EscPressed / Exit to end the program.
int menuPasses() {
    while (true) {
        clearPage();
        drawHighScoreTable(9, 40, -1, "H I G H    S C O R E S");
        std::string title = "~";
        const int choice = runMenu(title, mainMenuString());
        game.customGame = choice == CustomLevel;
        switch (choice) {
            case StartGame:
            case CustomLevel:
            case Exit:
            case EscPressed:
                return choice;
            case SoundItem:
                game.soundOn = game.soundOn == 0 ? 1 : 0;
                break;
            case ControlSetup:
                showControlSetup();
                break;
            case Instructions:
                showInstructions();
                break;
            case Credits:
                showCredits();
                break;
            default:
                break;
        }
    }
}

void levelLoop() {
    while (true) {
        clearPage();
        newLevelReset();
        setUpLevel();
        if (game.customCancelled) {
            game.customCancelled = false;
            return;
        }
        switch (playLevel()) {
            case LevelOutcome::LevelComplete:
                levelEndTally();
                break;
            case LevelOutcome::BonusLevelOver:
                break;
            case LevelOutcome::GameOverToMenu:
            case LevelOutcome::QuitToMenu:
                return;
        }
    }
}

}  // namespace

void startUp() {
    delay(0);
    // The mouse needs no routine of its own here: the driver is reached directly.
    randomize(seconds());
    selectPages(1, 0);
    clearPage();
    mouseCall(0);
    mouseCall(3);
    game.soundOn = 1;
    if (!fileExists(dataFilePath())) writeDefaultDataFile();
    loadDataFile();
    buildSprites();
    clearBlockTable();
    setPlayfield(FieldMode::Play);
    computeFieldArea();
    laser.laserSpeed = 5;
    fillColour = FillColour{1, 40, 5, 8};
    laser.laserHitBall = -1;
    delay(1000);
    playEffect(Effect::StartUpComplete, false);
}

bool mainLoopPass() {
    restorePalette();
    game.mirrorSeconds = -1;
    if (game.gameOverShown) {
        highScoreEntry();
        game.gameOverShown = false;
    }
    clearPage();
    const int choice = menuPasses();
    if (choice == Exit || choice == EscPressed) return false;
    startNewGame();
    levelLoop();
    return true;
}

void programEnd() {
    saveDataFile();
    clearPage();
    showDrawingPage();
}

int runProgram() {
    try {
        startUp();
        while (mainLoopPass()) {
        }
        programEnd();
    } catch (const WindowClosed&) {
        // Closing the window ends the program as EXIT does; closed before the file
        // was read, the table in memory is not the player's and the file stays.
        if (dataFileLoaded()) saveDataFile();
    }
    return 0;
}

}  // namespace veldrox
