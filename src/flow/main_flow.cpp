#include "flow/main_flow.h"

#include <optional>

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
#include "world/data_file.h"
#include "world/delay_mouse.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/gun_rules.h"
#include "world/palette_effects.h"
#include "world/play_state.h"
#include "world/sound_effects.h"
#include "world/sprites.h"
#include "world/where.h"

namespace veldrox {
namespace {

// Where the main menu leads once it is left.
enum class MenuOutcome { NewGame, EndProgram };

// The menu passes until a game is started or the program is to end.
MenuOutcome menuPasses() {
    while (true) {
        clearPage();
        drawHighScoreTable(9, 40, -1, "H I G H    S C O R E S");
        const std::optional<MainMenuChoice> choice = runMenu(mainMenu(game.soundOn == 1));
        game.customGame = choice == MainMenuChoice::CustomLevel;
        // Esc ends the program as EXIT does.
        switch (choice.value_or(MainMenuChoice::Exit)) {
            case MainMenuChoice::StartGame:
            case MainMenuChoice::CustomLevel:
                return MenuOutcome::NewGame;
            case MainMenuChoice::Exit:
                return MenuOutcome::EndProgram;
            case MainMenuChoice::Sound:
                game.soundOn = game.soundOn == 0 ? 1 : 0;
                break;
            case MainMenuChoice::ControlSetup:
                showControlSetup();
                break;
            case MainMenuChoice::Instructions:
                showInstructions();
                break;
            case MainMenuChoice::Credits:
                showCredits();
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

Menu<MainMenuChoice, 7> mainMenu(bool soundOn) {
    using enum MainMenuChoice;
    // The title line stays blank: the game's name is an entry, the way to the credits.
    return {"",
            {.escapeCloses = true, .f5ChoosesFirst = true},
            {{{"START GAME", 3, 3, StartGame},
              {"CONTROL SETUP", 5, 3, ControlSetup},
              {"INSTRUCTIONS", 7, 3, Instructions},
              {"EXIT", 25, 3, Exit},
              {"VELDROX", 1, 1, Credits},
              {soundOn ? "SOUND: ON" : "SOUND: OFF", 9, 3, Sound},
              {"CUSTOM LEVEL", 11, 3, CustomLevel}}}};
}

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
    laser.laserSpeed = kLaserBaseSpeed;
    fillColour = FillColour{};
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
    if (menuPasses() == MenuOutcome::EndProgram) return false;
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
