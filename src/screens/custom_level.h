#pragma once
// The custom-level page: before every level of a custom game the player chooses
// how many balls of each kind it holds and sets three switches.
#include <array>

#include "world/world.h"

namespace veldrox {

// The level number of every custom level.
inline constexpr double kCustomLevelNumber = 47;

int customBallTotal();

// Runs the page inside the level set-up. Sets the level to 47, then either fills
// the ball list (game.ballCount and balls.kind of those slots) from the counts,
// or, on EXIT, sets game.customCancelled and leaves the ball list alone.
void showCustomLevel();

}  // namespace veldrox
