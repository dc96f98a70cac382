#pragma once
// The score pop-ups: up to three numbers shown on the playfield for a few seconds.
#include <array>
#include <string>
#include <string_view>

#include "machine/screen.h"

namespace veldrox {

// Opens a pop-up; with all three open, the one with the least time left gives way.
void showScorePopup(int x, int y, std::string_view text, int colour);
// The digits in the game's 3 x 5 cell font, each cell 2 x 2 pixels, 7 pixels apart.
void drawDigits(std::string_view text, int x, int y, int colour);
// Once a frame: open pop-ups drawn again, expired ones replaced by what lay under them.
void upkeepPopups();
// Frees all three slots at once, leaving their pictures where they are.
void clearPopups();

}  // namespace veldrox
