#pragma once
// Whether a ball is shut in on its own between the walls around it.
#include "base/pixel_box.h"

namespace veldrox {

// An inclusive rectangle; a side no wall bounds stays at -10000 (left, top) or
// 10000 (right, bottom).
using FreeArea = PixelBox;

// The rectangle between the nearest walls straight left, right, above and below ball i.
FreeArea findFreeArea(int i);
// True when no other ball lies wholly inside ball i's free area.
bool isBallIsolated(int i);
// Counts the balls in play that are isolated into isolation.isolatedCount.
void countIsolatedBalls();

}  // namespace veldrox
