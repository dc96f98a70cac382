#pragma once
// The ball engine: one frame of every ball's motion, its bounces and the magnet's push.
#include <array>

#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {

// The working values of one ball's turn; every turn starts them at 0.
// A contact is 0 for nothing, -(slot + 1) for a block slot, j + 1 for ball j.
struct BallTurn {
    int contactX = 0;
    int contactY = 0;
    // Idle, or the pushing magnet whose field pushed the ball this frame.
    MagnetMode magnetAxis = MagnetMode::Idle;
    // A Homing ball lunged at the laser this frame: a 0 it got in line with the
    // laser stays 0, so that it moves straight at it.
    bool lunged = false;
};

// One engine frame: the magnet's countdown, end and images, then every ball's turn.
// A multiplier a Nuke's wall takes is shown through showMultiplier.
void stepBalls(Redraw showMultiplier = nullptr);
// Ball i has run into ball j: the two swap speed magnitudes, each keeping its signs.
void exchangeSpeeds(int i, int j);
// The two magnet images drawn, or blanked when `erase`, while a magnet is active.
void drawMagnets(bool erase);

}  // namespace veldrox
