#pragma once
// The menu over the paused game. Its texts are padded to one width, so that the
// highlighted entries line up.
#include "screens/menu.h"

namespace veldrox {

enum class PauseMenuChoice { ReturnToGame, ControlSetup, HowToPlay, QuitGame };

inline constexpr Menu<PauseMenuChoice, 4> kPauseMenu{
    "",
    {.escapeCloses = true, .f2TogglesSound = true},
    {{{"RETURN TO GAME", 4, 27, PauseMenuChoice::ReturnToGame},
      {"CONTROL  SETUP", 6, 27, PauseMenuChoice::ControlSetup},
      {"HOW  TO   PLAY", 8, 27, PauseMenuChoice::HowToPlay},
      {"QUIT      GAME", 10, 27, PauseMenuChoice::QuitGame}}}};

}  // namespace veldrox
