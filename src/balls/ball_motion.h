#pragma once
// The ball engine: one frame of every ball's motion, its bounces and the magnet's push.
#include <array>

#include "shell/game_state.h"

namespace veldrox {

// The working values of one ball's turn; every turn starts them at 0.
// A contact is 0 for nothing, -(slot + 1) for a block slot, j + 1 for ball j.
struct BallTurn {
    int contactX = 0;
    int contactY = 0;
    // 0, or the magnet state (1 or 2) whose field pushed the ball this frame.
    int magnetAxis = 0;
    // A Homing ball lunged at the laser this frame: a 0 it got in line with the
    // laser stays 0, so that it moves straight at it.
    bool lunged = false;
};

// What the engine keeps between frames besides the shared tables.
struct BallEngineState {
    // The top-left corners of the first and the second magnet image.
    std::array<i16, 2> magnetImageX{}, magnetImageY{};
    // The magnet state at the end of the previous frame.
    i16 previousMagnetState = 0;
};
inline BallEngineState ballEngine;

void resetBallMotion();

// One engine frame: the magnet's countdown, end and images, then every ball's turn.
void stepBalls();
// Ball i has run into ball j: the two swap speed magnitudes, each keeping its signs.
void exchangeSpeeds(int i, int j);
// The two magnet images drawn (erase 0) or blanked (erase 1) while a magnet is active.
void drawMagnets(int erase);

}  // namespace veldrox
