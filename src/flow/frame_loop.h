#pragma once
// One level, frame by frame.

namespace veldrox {

enum class LevelOutcome { LevelComplete, BonusLevelOver, QuitToMenu, GameOverToMenu };

LevelOutcome playLevel();

// The key and button filter and the rotation of the gun.
void filterKeysAndButtons();

}  // namespace veldrox
