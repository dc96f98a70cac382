#pragma once
// The end of a level: the tally.
#include <string>

#include "world/game_state.h"

namespace veldrox {

// Points for the share filled beyond kClearPercent.
i16 overAchieverPointsFor(int filledPercent);
// The subtotal after the bonus multiplier, when one was collected.
double applyMultiplier(double subtotal);

void levelEndTally();
void tallyTick();
// Prints a number of the tally's column: a number of n characters (without the
// leading blank) starts at column 45 - n, so a positive one ends in column 45.
void printTallyNumber(int row, double value);
// The isolated balls of the level out of its balls, as both tallies show them.
std::string isolationText();

}  // namespace veldrox
