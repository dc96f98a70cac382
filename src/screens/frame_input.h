#pragma once
// The keyboard part of every frame, in play and on the pages, and the waits for a
// click or for the music that tallies and pages share.
#include <array>
#include <string>

#include "world/game_state.h"

namespace veldrox {

inline const std::array<std::string, kCheatCount> kCheatCodes = {"QUBLIMPAZO", "ZAPH",
                                                                 "DRESBATOLIX", "WOPLENSKAY", ""};

// The keyboard part of a frame: popups, this frame's key, the typed codes and F2.
// Answers whether F2 toggled the sound.
bool inputStep();
// Adds the frame's key to the typed codes and switches the flag of a code typed whole.
void matchCheatCodes();
// Prints "Click to continue..." and runs frames until a left click (or Esc when
// colour is 0).
void waitForClick(int row, int column, int colour);
// Runs frames until the music queue is empty.
void waitForMusic();

}  // namespace veldrox
