#pragma once
// The custom-level page: before every level of a custom game the player chooses
// how many balls of each kind it holds and sets three switches.
#include <array>

#include "balls/ball_table.h"
#include "shell/game_state.h"

namespace veldrox {

// The level number of every custom level.
inline constexpr double kCustomLevelNumber = 47;

// Balls of each kind in kind order, Normal to Homing; never below 0 and never
// more than the ball table holds in all. They last until the program ends.
using CustomCounts = std::array<i16, kBallKinds>;
inline CustomCounts customCounts{};

int customBallTotal();

// Runs the page inside the level set-up. Sets the level to 47, then either fills
// the ball list (game.ballCount and balls.kind of those slots) from the counts,
// or, on EXIT, sets game.customCancelled and leaves the ball list alone.
void showCustomLevel();

// All counts back to 0, as at program start.
void resetCustomLevel();

}  // namespace veldrox
