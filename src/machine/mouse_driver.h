#pragma once
// The mouse driver as the game calls it: its reset (function 0) and its
// position-and-buttons call (function 3). The power-on state of the mouse is the
// machine's reset (resetMachine), not the driver's.
namespace veldrox {

// Function 0 of the driver: the buttons are forgotten; the pointer stays where the
// host has put it, and the count of presses goes on.
void callMouseDriverReset();
// Position in screen pixels (x 0-639, y 0-349) and button bits (1 left, 2 right).
// Each reading is a poll: it may run a whole frame, and throw WindowClosed, from
// inside its caller (notePoll).
int mouseDriverX();
int mouseDriverY();
int mouseDriverButtons();
// How many times a button has gone down since the program started: two readings
// that agree while a button is held mean it has been held through both.
int mouseDriverPresses();

}  // namespace veldrox
