#pragma once
// The program from start to end: the start-up, the main menu and the level loop.
#include "screens/menu.h"

namespace veldrox {

enum class MainMenuChoice {
    StartGame,
    ControlSetup,
    Instructions,
    Exit,
    Credits,
    Sound,
    CustomLevel
};

// The main menu; its sound entry says whether the sound is on. F5 starts a game.
Menu<MainMenuChoice, 7> mainMenu(bool soundOn);

// Runs the whole program on the installed host; returns the process's exit status.
int runProgram();

void startUp();
// One pass of the main loop: the menu and what its choice leads to. Answers false
// when the program is to end.
bool mainLoopPass();
void programEnd();

}  // namespace veldrox
