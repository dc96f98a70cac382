#pragma once
// The mouse driver: its reset and its position-and-buttons call.
namespace veldrox {

void mouseDriverReset();
// Position in screen pixels (x 0-639, y 0-349) and button bits (1 left, 2 right).
// Each reading is a poll: it may run a whole frame, and throw WindowClosed, from
// inside its caller (notePoll).
int mouseDriverX();
int mouseDriverY();
int mouseDriverButtons();
// How many times a button has gone down since the program started: two readings
// that agree while a button is held mean it has been held through both.
int mouseDriverPresses();

void resetMouseDriver();

}  // namespace veldrox
