#pragma once
// The instructions: a small menu over the rules page, a live page for every ball
// kind and the pages of the items.
#include <string_view>

#include "screens/menu.h"

namespace veldrox {

enum class InstructionsChoice { HowToPlay, BallTypes, ItemTypes, Exit };

inline constexpr Menu<InstructionsChoice, 4> kInstructionsMenu{
    "INSTRUCTIONS",
    {},
    {{{"HOW TO PLAY", 3, 3, InstructionsChoice::HowToPlay},
      {"BALL TYPES", 5, 3, InstructionsChoice::BallTypes},
      {"ITEM TYPES", 7, 3, InstructionsChoice::ItemTypes},
      {"EXIT", 11, 3, InstructionsChoice::Exit}}}};

// The instructions menu and its pages, until EXIT is chosen.
void showInstructions();
// The rules and controls, until a left click or Esc; the pause menu opens it too.
void showHowToPlay();
// One page per ball kind with four balls of it moving live; Esc leaves them all.
void showBallTypes();
// Every item kind but the Mirror with its image, then the bonus multiplier.
void showItemTypes();
// "Press Esc to exit." and "Click to continue..." on the bottom row.
void showPagePrompts();
// Prints text word by word into `height` rows of `width` cells from (row, column);
// a word never splits, and what does not fit is left out.
void printWrapped(int row, int column, std::string_view text, int width, int height, int attr);

}  // namespace veldrox
