#pragma once
// The status bar at the right of the playfield (text columns 66-80). Every redraw
// comes after the rules it shows have run (runStatusRules, balls/status_rules.h),
// and draws from what they returned and from the world, which it only reads: it
// writes only its record of what it shows (world.statusBarShown) and, through the
// Mirror's icon, the Mirror sprite's animation.
#include <string_view>

#include "balls/status_rules.h"

namespace veldrox {

// Redraws the bar in `mode` from the readings of the rules step just run in that mode.
void drawStatusBar(StatusMode mode, const StatusReadings& readings);
// The status bar the moment a wall has taken the multiplier (StatusMode::Multiplier),
// its rules and then its drawing: the redraw the frame loop hands down to the walls
// it builds.
void showCollectedMultiplier();

// Prints the bonus multiplier (x1/2, x2, x3, x4 in their colours; value 0 erases it).
void showMultiplier(int row, int column);

// A box with its inside filled from the left by the percentage that `label` ends in
// ("35%"); pixels of attribute 9 (the label's text) turn black in the filled part.
void drawPercentBar(int x, int y, int height, int width, std::string_view label, int outlineAttr,
                    int fillAttr);

}  // namespace veldrox
