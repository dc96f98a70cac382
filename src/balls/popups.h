#pragma once
// The score pop-ups: up to three numbers shown on the playfield for a few seconds.
#include <array>
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "shell/game_state.h"

namespace veldrox {

inline constexpr int kPopupSlots = 3;

struct PopupSlot {
    std::string text;  // the digits shown; "" = free (six digits at most: no allocation)
    i16 x = 0, y = 0;
    i16 colour = 0;
    i16 secondsLeft = 0;
    Image background;  // what lay under the pop-up when it opened
    Image picture;     // the pop-up as drawn
};

struct PopupTable {
    std::array<PopupSlot, kPopupSlots> slots;
    float popupTick = 0;  // seconds at the last countdown step
};
inline PopupTable popups;

void resetPopups();

// Opens a pop-up; with all three open, the one with the least time left gives way.
void showScorePopup(int x, int y, std::string_view text, int colour);
// The digits in the game's 3 x 5 cell font, each cell 2 x 2 pixels, 7 pixels apart.
void drawDigits(std::string_view text, int x, int y, int colour);
// Once a frame: open pop-ups drawn again, expired ones replaced by what lay under them.
void upkeepPopups();
// Frees all three slots at once, leaving their pictures where they are.
void clearPopups();

}  // namespace veldrox
