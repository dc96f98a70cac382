#pragma once
// The short waits and the mouse as the game reads them.
#include "world/game_state.h"

namespace veldrox {

inline constexpr int kDelayUnitsPerTick = 54;

// Waits n units of 1/54 tick. The first call ever waits out the current tick and
// one more, then returns, whatever n is.
void delay(int n);
// The same length of time, spent by the next frame after its wait and before it takes
// in input (spendBeforeNextInput); the delay(n) after that frame then does not wait.
void delayBeforeNextInput(int n);
// The driver's reset (0) and its position-and-buttons call (3).
void mouseCall(int function);
// The pointer position (x 0-639, y 0-349) and buttons; mirrored while the Mirror is
// in force.
void readMouse(i16& x, i16& y, i16& buttons);

}  // namespace veldrox
