#pragma once
// A finished laser becomes a wall, widened over the ball-free strips beside it.
#include "shell/game_state.h"

namespace veldrox {

// The wall being completed, inclusive; it starts as the laser's rectangle.
struct NewWall {
    i16 wallLeft = 0;
    i16 wallTop = 0;
    i16 wallRight = 0;
    i16 wallBottom = 0;
};
inline NewWall newWall;

// Once both ends of the laser have stopped this frame: the laser becomes a wall.
void completeWall();

// Each widening grows one side of newWall up to the nearest block facing it, unless
// a ball lies in the strip between.
void widenUpwards();
void widenDownwards();
void widenLeftwards();
void widenRightwards();

}  // namespace veldrox
