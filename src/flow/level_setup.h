#pragma once
// A new game and the set-up of every level.
#include <string>

namespace veldrox {

void startNewGame();
void setUpLevel();
void clearPlayfield();
void redrawPlayfield();

// The bonus level that follows a level, 0 when none follows (at most 10).
int bonusLevelAfter(int level);
// The length of a normal level's ball list before the Swarm drones, and its kinds.
int fillBallList(int level);
// The announcement's line about the points for isolated balls.
std::string bonusPointsLine(int bonusLevel);

}  // namespace veldrox
