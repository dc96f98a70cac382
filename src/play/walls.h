#pragma once
// A finished laser becomes a wall, widened over the ball-free strips beside it.
#include "world/play_state.h"

namespace veldrox {

// Once both ends of the laser have stopped this frame: the laser becomes a wall.
void completeWall(const CollectRedraws& redraws = {});

enum class Side { Up, Down, Left, Right };

// Grows one side of newWall up to the nearest block facing it, unless a ball lies
// in the strip between.
void widen(Side side);

}  // namespace veldrox
