#pragma once
// The program from start to end: the start-up, the main menu and the level loop.
namespace veldrox {

// Runs the whole program on the installed host; returns the process's exit status.
int runProgram();

void startUp();
// One pass of the main loop: the menu and what its choice leads to. Answers false
// when the program is to end.
bool mainLoopPass();
void programEnd();

}  // namespace veldrox
