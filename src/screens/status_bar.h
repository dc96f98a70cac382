#pragma once
// The status bar at the right of the playfield (text columns 66-80). Drawing it
// also applies the rules that follow from what it shows: the filled percentage,
// the fill points, the extra lives and the ends of the timed item effects.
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

// Prints the bonus multiplier (x1/2, x2, x3, x4 in their colours; value 0 erases it).
void showMultiplier(int row, int column);

// A box with its inside filled from the left by the percentage that `label` ends in
// ("35%"); pixels of attribute 9 (the label's text) turn black in the filled part.
void drawPercentBar(int x, int y, int height, int width, std::string_view label, int outlineAttr,
                    int fillAttr);

// Extra lives are counted from `score` on, as if the bar showed it: a new game
// counts from its own score, not from the one the last game ended with.
void countExtraLivesFrom(double score);

// Forgets everything shown, as at program start; the next call redraws what differs.
void resetStatusBar();

}  // namespace veldrox
