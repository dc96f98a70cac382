#pragma once
// The status bar at the right of the playfield (text columns 66-80). Each call also
// applies, at its fixed moments, the rules of what it shows (the extra lives, the
// filled percentage and its points, the unlimited stock, the countdowns of the timed
// effects); those rules live with the rules (play/scoring.h, balls/timed_effects.h).
#include <string_view>

namespace veldrox {

enum class StatusMode {
    Update = 0,      // redraw what changed; every frame
    Full = 1,        // redraw every row and the title, after the screen was cleared
    Multiplier = 2,  // no score or lives rows, but the collected multiplier
    Quiet = 3,       // no score, lives or multiplier rows; the score is always counted
    Score = 4,       // like Update, with the score row always printed
};

void updateStatusBar(StatusMode mode);
// The status bar the moment a wall has taken the multiplier (StatusMode::Multiplier):
// the redraw the frame loop hands down to the walls it builds.
void showCollectedMultiplier();

// Prints the bonus multiplier (x1/2, x2, x3, x4 in their colours; value 0 erases it).
void showMultiplier(int row, int column);

// A box with its inside filled from the left by the percentage that `label` ends in
// ("35%"); pixels of attribute 9 (the label's text) turn black in the filled part.
void drawPercentBar(int x, int y, int height, int width, std::string_view label, int outlineAttr,
                    int fillAttr);

}  // namespace veldrox
