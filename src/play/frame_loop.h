#pragma once
// One level, frame by frame.
#include <array>
#include <string>

#include "shell/world/world.h"

namespace veldrox {

enum class LevelOutcome { LevelComplete, BonusLevelOver, QuitToMenu, GameOverToMenu };

inline const std::array<std::string, kCheatCount> kCheatCodes = {"QUBLIMPAZO", "ZAPH",
                                                                 "DRESBATOLIX", "WOPLENSKAY", ""};

LevelOutcome playLevel();

// The keyboard part of a frame: popups, this frame's key, the typed codes and F2.
// Answers whether F2 toggled the sound.
bool inputStep();
// Adds the frame's key to the typed codes and switches the flag of a code typed whole.
void matchCheatCodes();
// The key and button filter and the rotation of the gun.
void filterKeysAndButtons();

}  // namespace veldrox
