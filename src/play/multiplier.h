#pragma once
// The bonus multiplier: once a normal level it shows up on a free spot for a few
// seconds, cycling through 2, 3, 4 and one half; a wall built over it takes the
// number showing, which the level's end bonus is multiplied by.
#include "world/play_state.h"

namespace veldrox {

inline constexpr int kMultiplierWidth = 11;
inline constexpr int kMultiplierHeight = 9;

// One frame: the clock, the appearance, the cycling and the expiry. Nothing in a
// bonus level or with items switched off.
void multiplierStep();
// The multiplier at (x, y), its number moving on when its period is due.
void drawMultiplier(int x, int y);
// A wall took it: the value on the screen is kept and shown on the status bar.
void collectMultiplier(Redraw showOnStatusBar = nullptr);
// Collects the multiplier when it is on the field and the rectangle overlaps it;
// true when it did.
bool collectMultiplierUnder(int x1, int y1, int x2, int y2, Redraw showOnStatusBar = nullptr);

}  // namespace veldrox
